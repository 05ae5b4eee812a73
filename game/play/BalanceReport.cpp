/*
 * Records a play run's economy as two CSV files and a chart. Open comes first, because it prepares
 * the files and restores the reached milestones and the next sample time that AfterFrame then
 * works from. AfterFrame looks for new milestones and writes samples, while OnGoldChange adds up
 * rises in gold between samples. Finish draws its chart from the CSV rather than from memory, so a
 * run continued after a restart is plotted whole.
 */
#include "game/play/BalanceReport.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/EnumNames.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "game/play/LineChart.h"

namespace reaper {
namespace {

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

// Six significant digits, with an exponent for large values: 1234567 becomes 1.23457e+06, which
// Finish can still read back as a double.
std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

bool BalanceReport::Open(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    error = "cannot create the report folder " + dir_.string() + ": " + ec.message();
    return false;
  }
  const auto milestones = dir_ / "milestones.csv";
  const auto economy = dir_ / "economy.csv";
  // A run that starts from the beginning writes new files; a restart goes on with them.
  if (nextSample_ <= 0.0) {
    std::ofstream(milestones, std::ios::trunc) << "seconds,milestone,gold\n";
    std::ofstream(economy, std::ios::trunc) << "seconds,gold,income_per_second,earned_per_second\n";
  } else {
    // Go on after the last sample the sessions before wrote.
    std::ifstream samples(economy);
    std::string row;
    std::getline(samples, row);
    while (std::getline(samples, row)) {
      std::istringstream fields(row);
      double t = 0.0;
      // Reading stops at the first comma, and each row overwrites the one before, so the last row
      // decides. With no rows, nextSample_ stays as it was.
      if (fields >> t) nextSample_ = t + kSampleSeconds;
    }
    std::ifstream in(milestones);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      const auto a = line.find(',');
      const auto b = line.rfind(',');
      // The name lies between the first and last comma: "12.5,world 1 complete,340" gives "world 1
      // complete". A row with fewer than two commas is skipped.
      if (a != std::string::npos && b > a) reached_.insert(line.substr(a + 1, b - a - 1));
    }
  }
  // Opening for append tests that both files can be written without touching the rows already
  // there.
  for (const auto& file : {milestones, economy}) {
    std::ofstream probe(file, std::ios::app);
    if (!probe) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

void BalanceReport::Reach(const std::string& milestone, double playSeconds, double gold) {
  // AfterFrame reports the same milestones again and again; the set lets only the first report
  // through, including across restarts.
  if (!reached_.insert(milestone).second) return;
  std::ofstream(dir_ / "milestones.csv", std::ios::app)
      << Seconds(playSeconds) << ',' << milestone << ',' << Number(gold) << '\n';
  Log::Info("report: " + milestone + " at " + Seconds(playSeconds) + " s");
}

BalanceReport::~BalanceReport() {
  // The bus may already be gone at shutdown, and there is nothing to unregister if no frame got as
  // far as listening.
  if (listening_ && Send::HasInstance()) Send::UnregisterMsg(SendType::GoldChange, this, &BalanceReport::OnGoldChange);
}

void BalanceReport::OnGoldChange(MsgArgs) {
  const double gold = CurrencyMgr::Instance().Gold();
  // Spending lowers the reference but not the sum: gold going 100, 150, 30, 40 counts as 50 + 10 =
  // 60 earned.
  if (gold > lastGold_) earned_ += gold - lastGold_;
  lastGold_ = gold;
}

void BalanceReport::AfterFrame(double playSeconds) {
  if (!CurrencyMgr::HasInstance() || !WorldMgr::HasInstance() || !WorldMgr::Instance().CurWorld()) return;
  const double gold = CurrencyMgr::Instance().Gold();
  if (!listening_) {
    // From the first frame the managers exist: what the store held is no earning.
    listening_ = true;
    lastGold_ = gold;
    lastSampleAt_ = playSeconds;
    Send::RegisterMsg(SendType::GoldChange, this, &BalanceReport::OnGoldChange);
  }
  if (playSeconds >= nextMilestoneCheck_) {
    nextMilestoneCheck_ = playSeconds + 0.5;
    if (GuideMgr::HasInstance() && !GuideMgr::Instance().IsGuide()) Reach("tutorial finished", playSeconds, gold);
    for (const auto& [id, world] : WorldMgr::Instance().WorldDic()) {
      const std::string w = "world " + std::to_string(id) + " ";
      for (const auto& g : world->graveInfo->InfoList()) {
        if (g->GetUnlockState() != UnlockState::Unlock) continue;
        const std::string grave = w + "grave " + std::to_string(g->curIndex + 1);
        Reach(grave + " unlocked", playSeconds, gold);
        // Every level up to the current one is reported, so levels gained between two checks each
        // still get a row.
        for (int p = 1; p <= g->GetPrestigeLv(); ++p)
          Reach(grave + " prestige " + std::to_string(p), playSeconds, gold);
      }
      bool complete = true;
      for (const auto& h : world->houseInfo->InfoList()) {
        if (h->GetState() == UnlockState::Unlock)
          Reach(w + "house " + std::to_string(h->curIndex + 1) + " complete", playSeconds, gold);
        else
          complete = false;
      }
      // Houses alone do not complete a world; one grave not yet unlocked clears the flag.
      for (const auto& g : world->graveInfo->InfoList()) complete &= g->GetUnlockState() == UnlockState::Unlock;
      if (complete) Reach(w + "complete", playSeconds, gold);
      // The travel times: when the gate first took the player into each world.
      if (id > 1 && WorldMgr::Instance().IsOpened(id)) Reach(w + "opened", playSeconds, gold);
    }
    if (UpgradeMgr::HasInstance())
      for (const auto& [id, list] : UpgradeMgr::Instance().InfoDic())
        for (const auto& u : list)
          for (int l = 1; l <= u->GetLevel(); ++l)
            Reach("world " + std::to_string(id) + " upgrade " + EnumToName(u->refUpgrade.UpgradeType) + " level " +
                      std::to_string(l),
                  playSeconds, gold);
  }
  if (playSeconds + 1e-9 >= nextSample_) {
    // Stepping from the due time, not from the current frame, keeps late frames from shifting the
    // later samples.
    nextSample_ += kSampleSeconds;
    // The rate uses the time that really passed. It is zero when the first sample falls on the
    // frame that began listening, hence the check before dividing.
    const double span = playSeconds - lastSampleAt_;
    std::ofstream(dir_ / "economy.csv", std::ios::app)
        << Seconds(playSeconds) << ',' << Number(gold) << ',' << Number(WorldMgr::Instance().SecondIncome) << ','
        << Number(span > 0.0 ? earned_ / span : 0.0) << '\n';
    earned_ = 0.0;
    lastSampleAt_ = playSeconds;
  }
}

bool BalanceReport::Finish(std::string& error) {
  std::ifstream in(dir_ / "economy.csv");
  std::string line;
  std::getline(in, line);
  std::vector<LineChart::Point> points;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double t = 0, gold = 0, income = 0;  // the earned column after it is left for the CSV
    char c1 = 0, c2 = 0;
    // The two chars swallow the commas: "120.0,500,12.5,8" becomes the point 2 minutes, 12.5
    // income. Rows that do not parse are left out.
    if (fields >> t >> c1 >> gold >> c2 >> income) points.push_back({t / 60.0, income});
  }
  LineChart chart;
  chart.title = "INCOME PER SECOND";
  chart.xLabel = "MINUTES OF PLAY";
  chart.logScale = true;
  return chart.Write(points, dir_ / "income.png", error);
}

}  // namespace reaper
