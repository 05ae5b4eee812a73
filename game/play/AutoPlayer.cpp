#include "game/play/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/EnumNames.h"
#include "game/model/ADMgr.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "game/services/AdManager.h"

namespace reaper {
namespace {

std::string Point(Vec2 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}

std::string GraveObject(int index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "grave_%02d", index + 1);
  return buf;
}

TargetPattern View(const std::vector<std::string>& parts) {
  TargetPattern out;
  for (const auto& p : parts) out.push_back(p);
  return out;
}

std::string StepName(int step) { return EnumToName(static_cast<GuideType>(step)); }

}  // namespace

AutoPlayer::AutoPlayer(std::uint64_t seed, double playedBefore, AutoplayProfile profile)
    : random_(seed ^ 0x5eedf00dull),
      profile_(profile),
      nextThink_(playedBefore + 1.0),
      nextPersonTap_(playedBefore + 5.0) {}

bool AutoPlayer::WillWatchAd() const { return profile_ != AutoplayProfile::NoAds && AdManager::IsRewardADReady(); }

void AutoPlayer::Tap(Vec2 at, const std::string& what, const std::string& why, double now) {
  gesture_ = Gesture::TapAt(at);
  stepAction_ = "tap " + what;
  char when[32];
  std::snprintf(when, sizeof when, "%.2f", now);
  Log::Info("autoplay: at " + std::string(when) + " s tap " + what + " at " + Point(at) + " (" + why + ")");
}

std::optional<std::string> AutoPlayer::WhatIsAt(const Scene& scene, Vec2 at) const {
  (void)scene;
  if (Graphic* g = UiEventSystem::PickGraphic(at)) {
    if (Button* b = UiEventSystem::ButtonFor(g)) return TapTargets::PathOf(b->GetGameObject());
    return std::nullopt;  // a panel or picture: it takes the tap and does nothing
  }
  if (const Camera* camera = Camera::Main()) {
    RaycastHit hit;
    const unsigned mask = Layers::Mask(Layers::NameToLayer("ClickTrigger"));
    if (Physics::Raycast(camera->ScreenPointToRay(at), camera->FarClipPlane(), mask, hit))
      return TapTargets::PathOf(hit.collider->GetGameObject());
  }
  return std::nullopt;
}

void AutoPlayer::WatchTutorial(double now) {
  if (!GuideMgr::HasInstance()) return;
  const GuideMgr& guide = GuideMgr::Instance();
  const int step = static_cast<int>(guide.CurGuideType());
  if (step_ < 0) {
    step_ = step;
    stepSince_ = now;
    if (!guide.IsGuide()) tutorialOver_ = true;
    return;
  }
  if (step != step_) {
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", now - stepSince_);
    const std::string how = stepAction_.empty() ? "a wait of " + std::string(took) + " s" : stepAction_;
    Log::Info("autoplay: tutorial step " + StepName(step_) + " ended by " + how + " after " + took + " s; now " +
              StepName(step));
    step_ = step;
    stepSince_ = now;
    stepAction_.clear();
    loggedWait_ = false;
  }
  if (!guide.IsGuide() && !tutorialOver_) {
    tutorialOver_ = true;
    Log::Info("autoplay: tutorial finished; playing on");
  }
}

void AutoPlayer::PlayTutorial(const Scene& scene, double now) {
  // The pointer is the guide window's "Root/Guide"; hidden while the step only shows something.
  const GameObject* pointer = TapTargets::FindObject(scene, {"Root", "Guide"});
  const RectTransform* rect = pointer ? pointer->GetComponent<RectTransform>() : nullptr;
  const auto at = rect ? TapTargets::PivotOnScreen(*rect) : std::nullopt;
  if (!at) {
    if (!loggedWait_) {
      Log::Info("autoplay: wait, nothing to tap during " + StepName(step_));
      loggedWait_ = true;
    }
    return;
  }
  const auto what = WhatIsAt(scene, *at);
  if (!what) {
    // The pointer shows where the button will be (a build still running):
    // a person waits for it rather than tapping the panel behind.
    if (!loggedWait_) {
      Log::Info("autoplay: wait, the pointer at " + StepName(step_) + " shows nothing to tap yet");
      loggedWait_ = true;
    }
    return;
  }
  loggedWait_ = false;
  Tap(*at, *what, "the guide pointer at " + StepName(step_), now);
  nextThink_ = now + 1.0;  // the step's answer (a panel, a camera move) takes a moment
}

namespace {

// The `nth` target on screen that matches, buttons first.
std::optional<TapTarget> FindNth(const Scene& scene, const TargetPattern& pattern, int nth) {
  int seen = 0;
  for (auto& t : TapTargets::Buttons(scene))
    if (TapTargets::Matches(*t.object, pattern) && seen++ == nth) return t;
  for (auto& t : TapTargets::WorldTargets(scene))
    if (TapTargets::Matches(*t.object, pattern) && seen++ == nth) return t;
  return std::nullopt;
}

}  // namespace

bool AutoPlayer::RunPlan(const Scene& scene, double now) {
  if (!plan_) return false;
  auto nthOf = [&](std::size_t step) { return step < plan_->nth.size() ? plan_->nth[step] : 0; };
  std::optional<TapTarget> target;
  // A panel or window already open from before: its button is tapped without
  // tapping what opens it (which would close it again).
  // Only the first step opens something; later ones must each be tapped.
  if (planStep_ == 0 && plan_->steps.size() > 1) {
    target = FindNth(scene, View(plan_->steps[1]), nthOf(1));
    if (target) planStep_ = 1;
  }
  if (!target) target = FindNth(scene, View(plan_->steps[planStep_]), nthOf(planStep_));
  // Out of view: a person drags the world, or pinches it wider, until it shows.
  const auto world = target ? std::nullopt : TapTargets::WorldPoint(scene, View(plan_->steps[planStep_]));
  const bool outOfReach = world.has_value();
  if (world && planGestures_ < kMaxPlanGestures && WalkTowards(scene, world->first, world->second, now)) {
    // A drag or pinch closes the panels over the world: a later step's
    // button went with its panel, so the plan opens it again, now nearer.
    planStep_ = 0;
    planStepSince_ = now;
    return true;
  }
  if (!target) {
    if (now - planStepSince_ > kGiveUpSeconds) {
      std::string want;
      for (const auto& p : plan_->steps[planStep_]) want += (want.empty() ? "" : " .. ") + p;
      Log::Info("autoplay: gave up on " + plan_->what + ": no " + want + " on screen" +
                (outOfReach ? ", and no drag or pinch brings it nearer" : ""));
      // What no gesture brings on screen stays out of reach until the view's bounds grow.
      resting_[plan_->what] = now + (outOfReach ? kOutOfReachRestSeconds : kRestSeconds);
      plan_.reset();
      return false;
    }
    return true;  // the panel or window may still be opening
  }
  Tap(target->screen, target->name, plan_->what, now);
  ++planStep_;
  planStepSince_ = now;
  walkingTo_.clear();
  if (planStep_ >= plan_->steps.size()) plan_.reset();
  return true;
}

bool AutoPlayer::WalkTowards(const Scene& scene, const std::string& path, Vec3 world, double now) {
  if (path != walkingTo_) {
    walker_.Reset();
    walkingTo_ = path;
  }
  std::string how;
  auto gesture = walker_.Next(scene, world, how);
  if (!gesture) return false;
  gesture_ = std::move(*gesture);
  ++planGestures_;
  char when[32];
  std::snprintf(when, sizeof when, "%.2f", now);
  Log::Info("autoplay: at " + std::string(when) + " s " + how + " towards " + path);
  return true;
}

bool AutoPlayer::Resting(const std::string& what, double now) const {
  const auto rest = resting_.find(what);
  return rest != resting_.end() && now < rest->second;
}

void AutoPlayer::ChoosePlan(const Scene& scene, double now) {
  // Rewards first: an open reward window, an offer flying over the HUD.
  // Without an advertisement to watch, a window whose reward needs one is
  // closed (closing the time-away window still pays its plain sum).
  const bool watch = WillWatchAd();
  if (auto t = TapTargets::Find(scene, {"btnCollect"})) {
    if (watch) {
      Tap(t->screen, t->name, "take the reward through its advertisement", now);
      return;
    }
    if (auto close = TapTargets::Find(scene, {"Root", "BG", "btnClose"})) {
      Tap(close->screen, close->name, "close the offer: no advertisement to watch", now);
      return;
    }
  }
  // A gift taken through its advertisement, or for free once that shows;
  // a money bag collected.
  if (watch) {
    if (auto t = TapTargets::Find(scene, {"Win_TipGiftWindow", "btnAD"})) {
      Tap(t->screen, t->name, "take the gift", now);
      return;
    }
  }
  for (const TargetPattern& gift :
       {TargetPattern{"Win_TipGiftWindow", "btnOK"}, TargetPattern{"Win_GoldItemWindow", "btnOK"}}) {
    if (auto t = TapTargets::Find(scene, gift)) {
      Tap(t->screen, t->name, "take the gift", now);
      return;
    }
  }
  // The free button of a gift shows after a moment: wait for it.
  if (!watch && TapTargets::FindObject(scene, {"Win_TipGiftWindow", "btnAD"})) return;
  // Asked for a rating, the player obliges; any other window in the way is closed.
  if (auto t = TapTargets::Find(scene, {"Win_RateWindow", "btnYes"})) {
    Tap(t->screen, t->name, "rate the game", now);
    return;
  }
  if (auto t = TapTargets::Find(scene, {"Root", "btnClose"})) {
    Tap(t->screen, t->name, "close the window in the way", now);
    return;
  }
  if (auto t = watch ? TapTargets::Find(scene, {"FlyReward", "Button"}) : std::nullopt) {
    Tap(t->screen, t->name, "open the flying offer", now);
    return;
  }
  if (auto t = TapTargets::Find(scene, {"Tip", "BtnInformation"})) {
    Tap(t->screen, t->name, "open the gift", now);
    return;
  }
  // The bat's offer: a boost for an advertisement, while none is running.
  if (watch && now >= nextBatTap_ && ADMgr::HasInstance() && !ADMgr::Instance().batInUse()) {
    if (auto t = TapTargets::Find(scene, {"Bat", "Trigger"})) {
      nextBatTap_ = now + 60.0;
      Tap(t->screen, t->name, "take the bat's offer", now);
      return;
    }
  }
  if (!WorldMgr::HasInstance() || !WorldMgr::Instance().CurWorld() || !CurrencyMgr::HasInstance()) return;
  const WorldInfo& world = *WorldMgr::Instance().CurWorld();
  // Houses: finish a build that is over, skip one still running through its advertisement.
  for (const auto& h : world.houseInfo->InfoList()) {
    if (h->GetState() != UnlockState::WaitLock) continue;
    if (!h->ReadyToUnlock() && !watch) continue;  // the build runs its time out
    const char* button = h->ReadyToUnlock() ? "btnComplete" : "btnSkip";
    const std::string what = std::string(h->ReadyToUnlock() ? "complete" : "skip the build of") + " house " +
                             std::to_string(h->curIndex + 1);
    if (auto t = TapTargets::Find(scene, {"uiUnlockBuild", button})) {
      Tap(t->screen, t->name, what, now);
      return;
    }
    if (h->ReadyToUnlock() && !Resting(what, now)) {
      plan_ = Plan{what, {{"AddBuild"}, {"uiUnlockBuild", button}}, {}};
      break;
    }
  }
  if (!plan_) {
    // Through the gate as soon as the next world is open and paid for.
    const WorldMgr& worlds = WorldMgr::Instance();
    const WorldInfo* next = worlds.NextWorld();
    if (next && !worlds.IsOpened(next->refWorld.Index) &&
        worlds.CheckTravel(next->refWorld.Index) == WorldMgr::TravelResult::Done) {
      const std::string what = "travel to world " + std::to_string(next->refWorld.Index);
      if (!Resting(what, now)) plan_ = Plan{what, {{"WorldGate", "btnGate"}, {"Win_WorldGateWindow", "btnTravel"}}, {}};
    }
  }
  if (!plan_) {
    // Prestige through its advertisement as soon as a grave allows one.
    for (const auto& g : world.graveInfo->InfoList()) {
      const std::string what = "prestige grave " + std::to_string(g->curIndex + 1);
      if (watch && g->GetUnlockState() == UnlockState::Unlock && g->CheckCanPrestige() && !Resting(what, now)) {
        const std::string grave = GraveObject(g->curIndex);
        plan_ = Plan{what, {{grave, "btnGrave"}, {grave, "btnReset"}, {"btnCollect"}}, {}};
        break;
      }
    }
  }
  if (!plan_) {
    // The cheapest affordable purchase; but a player saves for the next
    // grave or house (each grave earns ten times the one before), spending
    // meanwhile only what is small beside its price.
    const double gold = CurrencyMgr::Instance().Gold();
    double saveFor = std::numeric_limits<double>::infinity();
    for (const auto& g : world.graveInfo->InfoList())
      if (g->GetUnlockState() == UnlockState::WaitLock &&
          !Resting("unlock grave " + std::to_string(g->curIndex + 1), now))
        saveFor = std::min(saveFor, g->GetUnlockCost());
    for (const auto& h : world.houseInfo->InfoList())
      if (h->GetState() == UnlockState::Lock) {
        if (!Resting("buy house " + std::to_string(h->curIndex + 1), now))
          saveFor = std::min(saveFor, h->GetUnlockCost());
        break;
      }
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](double price, bool can, Plan p, bool grows = false) {
      if (!grows && price > saveFor * kSavingShare) return;
      if (can && price <= gold && price < best && !Resting(p.what, now)) {
        best = price;
        plan_ = std::move(p);
      }
    };
    // Of the graves' level-ups only the one that adds most gain per gold:
    // a level of a later grave adds ten times as much for a few times the price.
    const GraveItemInfo* bestLevel = nullptr;
    double bestGainPerGold = 0.0;
    for (const auto& g : world.graveInfo->InfoList()) {
      const std::string grave = GraveObject(g->curIndex);
      const std::string n = std::to_string(g->curIndex + 1);
      if (g->GetUnlockState() == UnlockState::WaitLock) {
        consider(g->GetUnlockCost(), g->CheckCanUnlock(),
                 Plan{"unlock grave " + n, {{grave, "Add"}, {grave, "btnUnlock"}}, {}}, true);
      } else if (g->GetUnlockState() == UnlockState::Unlock && !g->CheckMax() && g->CheckCanUpgrade() &&
                 !Resting("level up grave " + n + " from " + std::to_string(g->GetLevel()), now)) {
        const double levelGain = g->GetGain() * GraveItemInfo::BASE_LEVEL_GAIN /
                                 (GraveItemInfo::BASE_GAIN + GraveItemInfo::BASE_LEVEL_GAIN * (g->GetLevel() - 1));
        const double perGold = levelGain / std::max(1e-9, g->GetUpgradeCost());
        if (!bestLevel || perGold > bestGainPerGold) {
          bestLevel = g.get();
          bestGainPerGold = perGold;
        }
      }
    }
    if (bestLevel) {
      const std::string grave = GraveObject(bestLevel->curIndex);
      consider(bestLevel->GetUpgradeCost(), true,
               Plan{"level up grave " + std::to_string(bestLevel->curIndex + 1) + " from " +
                        std::to_string(bestLevel->GetLevel()),
                    {{grave, "btnGrave"}, {grave, "btnUpgrade"}},
                    {}});
    }
    for (const auto& h : world.houseInfo->InfoList())
      if (h->GetState() == UnlockState::Lock) {
        consider(
            h->GetUnlockCost(), h->CheckCanUnlock(),
            Plan{"buy house " + std::to_string(h->curIndex + 1), {{"AddBuild"}, {"uiUnlockBuild", "btnUnlock"}}, {}},
            true);
        break;  // bought in order: only the next one is for sale
      }
    if (UpgradeMgr::HasInstance()) {
      int row = 0;
      for (const auto& u : UpgradeMgr::Instance().GetCurList()) {
        if (!u->CheckMax())
          consider(u->GetCost(), u->CheckCanUpgrade(),
                   Plan{"upgrade " + EnumToName(u->refUpgrade.UpgradeType) + " to level " +
                            std::to_string(u->GetLevel() + 1),
                        {{"Bottom", "btnUpgrade"}, {"List", "btnUpgrade"}, {"Root", "btnClose"}},
                        {0, row, 0}});
        ++row;
      }
    }
  }
  if (plan_) {
    Log::Info("autoplay: plan " + plan_->what);
    planStep_ = 0;
    planGestures_ = 0;
    walkingTo_.clear();
    planStepSince_ = now;
    RunPlan(scene, now);
    return;
  }
  if (now >= nextPersonTap_) {
    nextPersonTap_ = now + random_.Range(10.0f, 30.0f);
    auto people = TapTargets::WorldTargets(scene);
    std::vector<TapTarget> persons;
    for (auto& t : people)
      if (TapTargets::Matches(*t.object, {"@PeopleProxy"}) || TapTargets::Matches(*t.object, {"@PeopleProxy", ""}))
        persons.push_back(t);
    if (!persons.empty()) {
      const TapTarget& t = persons[static_cast<std::size_t>(random_.Range(0, static_cast<int>(persons.size())))];
      Tap(t.screen, t.name, "tap a person now and then", now);
    }
  }
}

void AutoPlayer::PlayFreely(const Scene& scene, double now) {
  if (RunPlan(scene, now)) return;
  ChoosePlan(scene, now);
}

void AutoPlayer::AfterFrame(Engine& engine, double now) {
  WatchTutorial(now);
  if (gesture_ && !gesture_->Done()) {
    // One step per frame, so every frame sees the press, each move and the release.
    gesture_->FeedNext();
    if (gesture_->Done()) {
      gesture_.reset();
      // The view glides and the zoom eases a moment after the fingers lift.
      nextThink_ = std::max(nextThink_, now + kSettleSeconds);
    }
    return;
  }
  if (now < nextThink_) return;
  nextThink_ = now + kThinkSeconds;
  const Scene& scene = engine.GetScene();
  if (!GuideMgr::HasInstance()) return;
  // A person watches the advertisement to its end: closing it early grants nothing.
  if (TapTargets::FindObject(scene, {"@AdOverlay"})) {
    if (!watchingAd_) Log::Info("autoplay: watching the advertisement");
    watchingAd_ = true;
    return;
  }
  watchingAd_ = false;
  if (GuideMgr::Instance().IsGuide())
    PlayTutorial(scene, now);
  else
    PlayFreely(scene, now);
}

}  // namespace reaper
