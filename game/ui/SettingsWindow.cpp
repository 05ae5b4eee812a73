/*
 * Fills the settings list by pairing named rows of the layout with functions that read and change
 * a setting, so a row keeps no copy of the setting itself. InitCtrl finds the controls and builds
 * rows_, InitMsg then hooks each button that was found to its Row, and OnPreOpen resets the view
 * and redraws. A tap runs Row::OnClick, which acts by the row's kind and then has the window show
 * every row again. The statistics rows and the scope choice share statScope_ and statWorlds_.
 */
#include "game/ui/SettingsWindow.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/NotationSetting.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/Statistics.h"
#include "game/model/WorldMgr.h"
#include "game/services/QualitySetting.h"
#include "game/services/SoundMgr.h"
#include "game/services/TextSizeSetting.h"
#include "game/ui/MainWindow.h"
#include "game/ui/SaveMoveWindows.h"
#include "game/ui/WindowMgr.h"

namespace reaper {
namespace {

constexpr Color kOn{0.31f, 0.76f, 0.23f, 1.0f};
constexpr Color kOff{0.42f, 0.45f, 0.52f, 1.0f};

// "h:mm:ss", the hours through the player's notation like every number.
std::string PlayTime(double seconds) {
  // The fraction of a second is dropped. 3725 seconds give 1 hour, m = 62 % 60 = 2 and s = 5, so
  // the text ends in ":02:05"; only minutes and seconds are padded to two digits.
  const auto total = static_cast<long long>(seconds);
  const long long m = total / 60 % 60, s = total % 60;
  const auto two = [](long long v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return ToolMgr::ACNum(static_cast<double>(total / 3600), false, 3) + ":" + two(m) + ":" + two(s);
}

// Searches depth first: a child's whole subtree is tried before its next sibling, and the first
// match wins, so a row name has to be unique in the list. `t` itself is not tested.
Transform* FindNamed(Transform& t, std::string_view name) {
  for (int i = 0; i < t.ChildCount(); ++i) {
    Transform* child = t.GetChild(i);
    if (child->GetGameObject().Name() == name) return child;
    if (Transform* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void SettingsWindow::BindRows() {
  AddToggle(
      "Music", [] { return SoundMgr::Instance().MusicOn(); }, [](bool on) { SoundMgr::Instance().SetMusicOn(on); });
  AddToggle(
      "Sound", [] { return SoundMgr::Instance().SoundOn(); }, [](bool on) { SoundMgr::Instance().SetSoundOn(on); });
  AddToggle(
      "Vibrate", [] { return SoundMgr::Instance().VibrateOn(); },
      [](bool on) { SoundMgr::Instance().SetVibrateOn(on); });
  AddToggle(
      "Awake", [] { return SoundMgr::Instance().WakeLockOn(); },
      [](bool on) { SoundMgr::Instance().SetWakeLockOn(on); });
  // The caption's index is cast straight to the enum and back, here and for Notation, so the
  // captions must stand in the order of the enum's values.
  AddChoice(
      "Quality",
      {QualitySetting::Caption(WorldQuality::Auto), QualitySetting::Caption(WorldQuality::High),
       QualitySetting::Caption(WorldQuality::Low)},
      [] { return static_cast<int>(QualitySetting::Current()); },
      [](int i) { QualitySetting::Set(static_cast<WorldQuality>(i)); });
  AddChoice(
      "Notation",
      {NotationSetting::Caption(Notation::Short), NotationSetting::Caption(Notation::Scientific),
       NotationSetting::Caption(Notation::Engineering)},
      [] { return static_cast<int>(NotationSetting::Current()); },
      [](int i) {
        // Set comes before GoldChange, so that the balance is written in the new notation.
        NotationSetting::Set(static_cast<Notation>(i));
        // The balance on the HUD is written again at once; the other numbers follow at their next change.
        if (MainWindow* hud = MainWindow::Instance()) hud->GoldChange(Send::Empty());
      });
  AddChoice(
      "TextSize",
      {TextSizeSetting::Caption(TextSizeSetting::kNormal), TextSizeSetting::Caption(TextSizeSetting::kLarge)},
      [] { return TextSizeSetting::Current(); }, [](int i) { TextSizeSetting::Set(i); });

  // The progress as one line of text, to take to another device, and back.
  AddButton("Export", [] { WindowMgr::Instance().OpenWindow<ExportSaveWindow>(); });
  AddButton("Import", [] { WindowMgr::Instance().OpenWindow<ImportSaveWindow>(); });

  // The statistics of one world or of all: the scope is this window's, not stored.
  std::vector<std::string> scopes{"All worlds"};
  // Both lists grow in the same pass, which keeps world i at scopes[i + 1] and statWorlds_[i].
  // They are a snapshot: a world added to WorldDic later has no entry until BindRows runs again.
  statWorlds_.clear();
  for (const auto& [id, world] : WorldMgr::Instance().WorldDic()) {
    scopes.push_back(world->refWorld.Name);
    statWorlds_.push_back(id);
  }
  AddChoice(
      "StatScope", std::move(scopes), [this] { return statScope_; }, [this](int i) { statScope_ = i; });
  // Looks the scope up at each call, so the figures follow the choice without being bound again.
  // Scope 0 gives the total and scope 2 reads statWorlds_[1]; a scope outside the list falls back
  // to the total. The lambda captures `this`, so the rows must not outlive the window.
  const auto counts = [this] {
    const Statistics& stats = Statistics::Instance();
    return statScope_ > 0 && statScope_ <= static_cast<int>(statWorlds_.size())
               ? stats.ForWorld(statWorlds_[static_cast<std::size_t>(statScope_ - 1)])
               : stats.Total();
  };
  const auto count = [](std::int64_t n) { return ToolMgr::ACNum(static_cast<double>(n), false, 3); };
  AddStat("StatTime", [counts] { return PlayTime(counts().playSeconds); });
  AddStat("StatGold", [counts] { return ToolMgr::ACNum(counts().goldEarned, false, 3); });
  AddStat("StatGhosts", [counts, count] { return count(counts().ghostsBuried); });
  AddStat("StatReaped", [counts, count] { return count(counts().peopleReaped); });
  AddStat("StatPrestiges", [counts, count] { return count(counts().prestiges); });
  AddStat("StatRewardAds", [counts, count] { return count(counts().rewardedAds); });
  AddStat("StatInterAds", [counts, count] { return count(counts().interstitialAds); });
  AddStat("StatIncome", [counts] { return ToolMgr::ACNum(counts().bestIncome, false, 3) + "/s"; });
  BindLanguages();
}

// Makes one row per offered language from a template instead of binding rows laid out beforehand.
// If the list, the scene or the template is missing, it logs and returns, and the rows bound
// before it keep working.
void SettingsWindow::BindLanguages() {
  Transform* row = FindRow("Language");
  Transform* list = row ? row->Find("list") : nullptr;
  Scene* scene = Scene::Active();
  const auto source = LocalAssetMgr::Instance().Load_UITemplate(kLanguageTemplate);
  if (!list || !scene || !source) {
    Log::Error("SettingsWindow: no rowLanguage/list or ui/Prefab/" + std::string(kLanguageTemplate) +
               "; the language cannot be changed here");
    return;
  }
  for (std::int32_t language : LanguageMgr::Instance().OfferedLanguages()) {
    GameObject* item = scene->Instantiate(*source, list);
    if (!item) break;
    // The name carries the language's number, so RowButton finds language 3 as "lang3".
    item->SetName("lang" + std::to_string(language));
    auto r = std::make_unique<Row>();
    r->owner = this;
    r->kind = Kind::Language;
    r->name = item->Name();
    r->language = language;
    r->button = item->GetComponent<Button>();
    // Each language by its own name, never translated: a player lost in a
    // language they cannot read still finds theirs.
    r->caption = Util::GetChildControl<Text>(item, "txtName");
    if (r->caption) r->caption->SetText(LanguageMgr::Instance().DisplayName(language));
    rows_.push_back(std::move(r));
  }
}

void SettingsWindow::InitCtrl() {
  GameObject* go = &GetGameObject();
  btnClose = Util::GetChildControl<Button>(go, "Root/BG/btnClose");
  scroll_ = Util::GetChildControl<ScrollRect>(go, kScrollPath);
  // Destroys the Row objects whose raw pointers InitMsg gives to the buttons, so listeners that
  // are still attached must be removed with ClearMsg first.
  rows_.clear();
  BindRows();
}

// A missing list is logged in the same way as a missing row.
Transform* SettingsWindow::FindRow(std::string_view name) const {
  Transform* list = GetTransform().Find(kListPath);
  Transform* row = list ? FindNamed(*list, "row" + std::string(name)) : nullptr;
  if (!row) Log::Error("SettingsWindow: the layout has no row \"row" + std::string(name) + "\"");
  return row;
}

// Returns nullptr both for an unknown name and for a row that has no button, such as a statistic.
Button* SettingsWindow::RowButton(std::string_view name) const {
  for (const auto& r : rows_)
    if (r->name == name) return r->button;
  return nullptr;
}

// Binds by naming rule: "Music" takes btnMusic and btnMusic/txtMusic below rowMusic, while the
// statistic "StatGold" has no button and takes txtStatGold directly. If the layout lacks the row,
// a Row is still added with null controls, so the Add methods can always fill in their functions.
SettingsWindow::Row* SettingsWindow::NewRow(std::string_view name, Kind kind) {
  auto row = std::make_unique<Row>();
  row->owner = this;
  row->kind = kind;
  row->name = name;
  if (Transform* t = FindRow(name)) {
    const std::string n(name);
    if (kind != Kind::Stat) row->button = Util::GetChildControl<Button>(&t->GetGameObject(), "btn" + n);
    row->caption =
        Util::GetChildControl<Text>(&t->GetGameObject(), kind == Kind::Stat ? "txt" + n : "btn" + n + "/txt" + n);
  }
  rows_.push_back(std::move(row));
  // The pointer stays valid while rows_ grows, because the vector moves the unique_ptrs and not
  // the Rows. The listeners rely on this too.
  return rows_.back().get();
}

// Each Add method sets just the functions its kind uses. OnClick and Show call them without a
// test, and calling an empty std::function throws, so a new kind needs its own case in both.
void SettingsWindow::AddToggle(std::string_view name, std::function<bool()> get, std::function<void(bool)> set) {
  Row* r = NewRow(name, Kind::Toggle);
  r->isOn = std::move(get);
  r->setOn = std::move(set);
}

void SettingsWindow::AddChoice(std::string_view name, std::vector<std::string> captions, std::function<int()> get,
                               std::function<void(int)> set) {
  Row* r = NewRow(name, Kind::Choice);
  r->captions = std::move(captions);
  r->current = std::move(get);
  r->choose = std::move(set);
}

void SettingsWindow::AddButton(std::string_view name, std::function<void()> onClick) {
  NewRow(name, Kind::Button)->action = std::move(onClick);
}

void SettingsWindow::AddStat(std::string_view name, std::function<std::string()> value) {
  NewRow(name, Kind::Stat)->value = std::move(value);
}

void SettingsWindow::Row::OnClick() {
  switch (kind) {
    case Kind::Toggle:
      setOn(!isOn());
      break;
    case Kind::Choice: {
      if (captions.empty()) break;
      const int n = static_cast<int>(captions.size());
      const int i = current();
      // Steps on and wraps: with three captions, 0 goes to 1 and 2 goes back to 0. An index out of
      // range chooses 0, the caption Show already displays for it, so that tap stores what the
      // player sees.
      choose(i >= 0 && i < n ? (i + 1) % n : 0);
      break;
    }
    case Kind::Button:
      action();
      break;
    case Kind::Language:
      // Every label listening relabels itself now, this window's too.
      if (LanguageMgr::Instance().CurLang() != language) LanguageMgr::Instance().SetCurLang(language);
      break;
    case Kind::Stat:
      break;
  }
  // Runs for every kind, since one tap can change other rows: a new scope changes all the figures,
  // and a new language moves the green mark from one button to another.
  owner->Refresh();
}

void SettingsWindow::Row::Show() const {
  switch (kind) {
    case Kind::Toggle: {
      const bool on = isOn();
      Util::SetText(caption, on ? "On" : "Off");
      // The colour goes on the Image of the button's own object; a button without one shows its
      // state by the caption alone.
      if (button)
        if (auto* image = button->GetGameObject().GetComponent<Image>()) image->SetColor(on ? kOn : kOff);
      break;
    }
    case Kind::Choice: {
      if (captions.empty()) break;
      const int i = current();
      // The same range test as in OnClick keeps a stray stored value from reading past the
      // captions.
      Util::SetText(caption, captions[i >= 0 && i < static_cast<int>(captions.size()) ? i : 0]);
      break;
    }
    case Kind::Button:
      break;
    case Kind::Stat:
      // The figure is worked out here at each call and not cached, so it is as fresh as the last
      // Refresh and does not tick while the window stays open.
      if (caption) caption->SetText(value());
      break;
    case Kind::Language:
      if (button)
        if (auto* image = button->GetGameObject().GetComponent<Image>())
          image->SetColor(LanguageMgr::Instance().CurLang() == language ? kOn : kOff);
      break;
  }
}

void SettingsWindow::OnPreOpen() {
  // Each opening starts at the top of the list, the statistics of all worlds.
  if (scroll_) scroll_->SetOffset(0.0f);
  // Has to come before Refresh, because the scope caption and all the figures read statScope_
  // there.
  statScope_ = 0;
  Refresh();
}

// Needs the rows from InitCtrl. The listener is the Row and not the window, which is how one
// OnClick serves every button.
void SettingsWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &SettingsWindow::OnCloseClick);
  for (const auto& r : rows_)
    if (r->button) r->button->AddListener(r.get(), &Row::OnClick);
}

// Mirrors InitMsg with the same Row pointers, so rows_ must not be rebuilt between the two calls.
void SettingsWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &SettingsWindow::OnCloseClick);
  for (const auto& r : rows_)
    if (r->button) r->button->RemoveListener(r.get(), &Row::OnClick);
}

void SettingsWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<SettingsWindow>(); }

void SettingsWindow::Refresh() {
  for (const auto& r : rows_) r->Show();
}

}  // namespace reaper
