// The translations as the player meets them: every text the game shows has a
// row in the language table with a text in every language the settings
// offer, every such text can be drawn by the fonts, and every translated
// label fits its box (shrinking when it must) instead of running over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EnumNames.h"
#include "game/core/LangProxy.h"
#include "game/core/LanguageMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/RefLanguage.h"
#include "game/core/RefTipGift.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"
#include "game/core/SaveLine.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideType.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/services/QualitySetting.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/GuideWindow.h"
#include "game/ui/ResetFloorWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = REAPER_ASSETS_DIR;

// Words need a translation; numbers ("1.25aa", "+3K", "05:00", "x2", "0/1",
// "2.00s") and symbols ("X", "--") read the same everywhere.
bool HasWords(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+\})");
  static const std::regex word("[A-Za-z]{2,}");
  static const std::regex number(R"(^[+x-]?[0-9][0-9.,:/]*\s?[A-Za-z]{0,2}$)");
  const std::string bare = std::regex_replace(text, placeholder, "0");
  if (std::regex_match(bare, number)) return false;
  return std::regex_search(bare, word);
}

// Which keys lack a text in one of the offered languages (empty: none).
std::string Untranslated(const std::string& key) {
  const RefLanguage* row = RefLanguage::cacheMap.Find(key);
  if (!row) return "no row";
  std::string missing;
  for (std::int32_t language : LanguageMgr::Instance().OfferedLanguages())
    if (language != LanguageMgr::kEnglish && row->Column(language).empty())
      missing += " " + LanguageMgr::Instance().DisplayName(language);
  return missing.empty() ? std::string() : "no text in" + missing;
}

// Every label in the scene, shown or not, with the key it shows.
struct Label {
  Text* text;
  std::string key;
  std::string path;
};

std::string PathOf(const GameObject& go) {
  std::string path = go.Name();
  for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

std::vector<Label> Labels(Engine& engine) {
  std::vector<Label> labels;
  for (const auto& root : engine.GetScene().Roots()) {
    std::vector<Text*> texts;
    root->GetComponentsInChildren(texts, true);
    for (Text* t : texts) {
      const LangProxy* proxy = t->GetGameObject().GetComponent<LangProxy>();
      const std::string key = proxy && !proxy->langKey.empty() ? proxy->langKey : t->GetText();
      labels.push_back({t, key, PathOf(t->GetGameObject())});
    }
  }
  return labels;
}

// The language list shows each language by its own name, untranslated.
bool IsLanguageName(const std::string& text) {
  for (const auto& [number, name] : LanguageMgr::Instance().LanguageDic())
    if (name == text) return true;
  return false;
}

std::vector<std::string> WindowNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kAssets / "ui")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("Win_", 0) == 0 && entry.path().extension() == ".json")
      names.push_back(file.substr(4, file.size() - 4 - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Opens every window (the flying offer once per kind) and hands the scene to
// `visit` with each one open.
template <class Visit>
void WithEveryWindowOpen(test::GameHarness& game, Visit visit) {
  visit();
  for (const std::string& name : WindowNames()) {
    if (name == "MainWindow" || name == "GuideWindow") continue;  // open from the start
    if (name == "FlyRewardWindow") {
      for (FlyRewardType type : {FlyRewardType::Coin, FlyRewardType::Boost, FlyRewardType::DoubleGain}) {
        FlyRewardWindow::OpenWindow(type, 100.0);
        game.Step(30);
        visit();
        WindowMgr::Instance().CloseWindow(name);
        game.Step(30);
      }
      continue;
    }
    if (name == "ResetFloorWindow")
      ResetFloorWindow::Instance()->SetData(WorldMgr::Instance().CurWorld()->graveInfo->At(0));
    else
      WindowMgr::Instance().OpenWindow(name);
    game.Step(30);
    visit();
    WindowMgr::Instance().CloseWindow(name);
    game.Step(30);
  }
}

// The keys the code hands to the label setters as literals, found in the
// sources: texts that only show in some state (the house that is ready, a
// switch that is off) are checked without playing into that state.
std::set<std::string> KeysInSources() {
  static const std::regex call(R"((SetText|SetTextFormat|SetWords|SetWordsFormat|ShowTip)\s*\()");
  // Label keys kept as constants are string views ("kThanksKey"); save keys
  // are plain C strings or views named for the store ("kStoreKey", "kWorldKey",
  // a class's own "kKey") and are no texts.
  static const std::regex constant(R"(std::string_view k(?!Store|World|Key\b)\w*(Key|Title)\s*=\s*"([^"]+)\")");
  static const std::regex literal("\"([^\"\\\\]*)\"");
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets.parent_path() / "game")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string source = buffer.str();
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
      const std::size_t begin = static_cast<std::size_t>(it->position() + it->length());
      const std::size_t end = source.find_first_of(";{", begin);
      const std::string args = source.substr(begin, end - begin);
      for (auto l = std::sregex_iterator(args.begin(), args.end(), literal); l != std::sregex_iterator(); ++l)
        keys.insert((*l)[1]);
    }
    for (auto it = std::sregex_iterator(source.begin(), source.end(), constant); it != std::sregex_iterator(); ++it)
      keys.insert((*it)[2]);
  }
  return keys;
}

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(Utf8::Next(text, i));
  return out;
}

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

class LanguagesTest : public ::testing::Test {
 protected:
  // A new game (the tutorial, the first house and grave for sale) or a late
  // one (every grave and house up); with `language`, switched to it once up,
  // as the settings do, so every label there is relabelled on the spot.
  std::unique_ptr<test::GameHarness> Boot(const char* preset, int language = 0) {
    dirs.push_back(std::make_unique<test::TempDir>());
    const fs::path dir = dirs.back()->Path();
    auto game = *preset ? std::make_unique<test::GameHarness>(dir, preset) : std::make_unique<test::GameHarness>(dir);
    if (language) LanguageMgr::Instance().SetCurLang(language);
    game->Step();
    return game;
  }
  std::vector<std::unique_ptr<test::TempDir>> dirs;
};

TEST_F(LanguagesTest, EveryShownTextHasATextInEveryOfferedLanguage) {
  std::set<std::string> failures;
  for (const char* preset : {"", "late"}) {
    auto game = Boot(preset);
    // Offered: English and the six the table holds, nothing else.
    EXPECT_EQ(LanguageMgr::Instance().OfferedLanguages(), (std::vector<std::int32_t>{10, 40, 15, 34, 14, 22, 28}));
    WithEveryWindowOpen(*game, [&] {
      for (const Label& label : Labels(game->GetEngine())) {
        if (!HasWords(label.key) || IsLanguageName(label.key)) continue;
        if (label.key.starts_with(SaveLine::kPrefix)) continue;  // the exported save, not words
        // A label's own key counts shown or not; a text code wrote (or a
        // template's text it will write over) counts once it is on show.
        const LangProxy* proxy = label.text->GetGameObject().GetComponent<LangProxy>();
        const bool fixedKey = proxy && !proxy->isDynamic;
        if (!fixedKey && !label.text->GetGameObject().ActiveInHierarchy()) continue;
        if (const std::string why = Untranslated(label.key); !why.empty())
          failures.insert(label.path + " \"" + label.key + "\": " + why);
        else if (!proxy)
          failures.insert(label.path + " \"" + label.key + "\": no LangProxy, so it stays English");
      }
    });
    // Texts that show only in some states, and the tables' texts.
    std::vector<std::string> keys;
    for (int step = 0; step <= static_cast<int>(GuideType::FinishGuide); ++step)
      keys.emplace_back(GuideWindow::ViewOf(static_cast<GuideType>(step)).caption);
    for (const RefWorld& w : RefWorld::cacheMap) keys.push_back(w.Name);
    for (const RefTipGift& t : RefTipGift::cacheMap) keys.push_back(t.Desc);
    for (const RefUpgrade& u : RefUpgrade::cacheMap) {
      keys.push_back(u.Desc);
      keys.push_back(EnumToName(u.UpgradeType));
    }
    for (WorldQuality q : {WorldQuality::Auto, WorldQuality::High, WorldQuality::Low})
      keys.emplace_back(QualitySetting::Caption(q));
    for (const std::string& key : KeysInSources()) keys.push_back(key);
    for (const std::string& key : keys)
      if (HasWords(key))
        if (const std::string why = Untranslated(key); !why.empty()) failures.insert("\"" + key + "\": " + why);
  }
  std::string list;
  for (const std::string& f : failures) list += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts without translations:" << list;
}

TEST_F(LanguagesTest, TheFontsDrawEveryTextOfEveryOfferedLanguage) {
  auto game = Boot("");
  ASSERT_FALSE(RefLanguage::cacheMap.Empty());
  std::vector<std::string> texts;
  for (std::int32_t language : LanguageMgr::Instance().OfferedLanguages()) {
    texts.push_back(LanguageMgr::Instance().DisplayName(language));
    for (const RefLanguage& row : RefLanguage::cacheMap) texts.push_back(row.Column(language));
  }
  std::set<std::string> failures;
  for (Font* font : {&Font::Default(), &Font::Display()}) {
    for (const std::string& text : texts) {
      for (char32_t c : CodePoints(text)) {
        if (c < 0x20) continue;  // line breaks
        if (!font->Covers(c)) failures.insert("\"" + text + "\" has " + Hex(c) + ", which no face has");
        // Every letter of every language fits the one glyph atlas at once:
        // switching languages in play never runs out of room.
        if (font->GetGlyph(c).missing) failures.insert("\"" + text + "\": " + Hex(c) + " is a box");
      }
    }
    EXPECT_FALSE(font->AtlasFull());
  }
  std::string list;
  for (const std::string& f : failures) list += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << list;
}

TEST_F(LanguagesTest, EveryTranslatedLabelFitsItsBox) {
  // Laid out at the smallest size it may shrink to, every label's text fits.
  std::set<std::string> failures;
  int shrunk = 0;
  for (int language : {40, 15, 34, 14, 22, 28, 10}) {
    for (const char* preset : {"", "late"}) {
      auto game = Boot(preset, language);
      ASSERT_EQ(LanguageMgr::Instance().CurLang(), language);
      WithEveryWindowOpen(*game, [&] {
        for (const Label& label : Labels(game->GetEngine())) {
          Text& t = *label.text;
          if (!HasWords(label.key) || t.GetText().empty() || !t.GetGameObject().ActiveInHierarchy()) continue;
          // Shown in the language switched to, not in the one it was made in.
          if (const LangProxy* proxy = t.GetGameObject().GetComponent<LangProxy>();
              proxy && t.GetGameObject().ActiveInHierarchy()) {
            const std::string expected = proxy->langValue
                                             ? RefLanguage::GetValueParam(proxy->langKey, *proxy->langValue)
                                             : RefLanguage::GetValue(proxy->langKey);
            if (t.GetText() != expected)
              failures.insert(LanguageMgr::Instance().DisplayName(language) + ": " + label.path + " shows \"" +
                              t.GetText() + "\", not \"" + expected + "\"");
          }
          const RectTransform* rt = t.GetGameObject().GetComponent<RectTransform>();
          if (!rt) continue;
          const UiRect box = rt->Rect();
          Font& font = t.GetFace() == Text::Face::Display ? Font::Display() : Font::Default();
          TextLayoutOptions o;
          o.lineSpacing = t.LineSpacing();
          TextLayout layout;
          const int fitted = t.BestFit() ? CanvasRenderer::BestFitSize(font, t.GetText(), o, box.width, box.height,
                                                                       t.MinSize(), t.MaxSize(), layout)
                                         : t.FontSize();
          o.fontSize = static_cast<float>(fitted);
          layout.Build(font, t.GetText(), o, 0, 0, box.width, box.height);
          if (t.BestFit() && fitted < t.MaxSize()) ++shrunk;
          if (layout.ContentWidth() > box.width + 0.5f || layout.ContentHeight() > box.height + 0.5f)
            failures.insert(LanguageMgr::Instance().DisplayName(language) + ": " + label.path + " \"" + t.GetText() +
                            "\" needs " + std::to_string(layout.ContentWidth()) + " x " +
                            std::to_string(layout.ContentHeight()) + " in " + std::to_string(box.width) + " x " +
                            std::to_string(box.height) + (t.BestFit() ? "" : " (and does not shrink)"));
        }
      });
    }
  }
  std::string list;
  for (const std::string& f : failures) list += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " labels run over:" << list;
  EXPECT_GT(shrunk, 0);  // the long languages do need the shrinking
}

class LanguageListTest : public test::UiFixture {};

TEST_F(LanguageListTest, TheSettingsListTheOfferedLanguagesAndATapRelabelsEverythingAtOnce) {
  Press(WindowMgr::Instance().GetWindow("MainWindow"), "Root/btnSettings");
  Run(0.5);
  SettingsWindow* settings = SettingsWindow::Instance();
  ASSERT_TRUE(IsOpen("SettingsWindow"));
  Transform* list = settings->GetTransform().Find("Root/BG/Scroll/Content/secLanguage/rowLanguage/list");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < list->ChildCount(); ++i)
    names.push_back(TextAt(list->GetChild(i)->GetGameObject().GetComponent<RectTransform>(), "txtName"));
  EXPECT_EQ(names,
            (std::vector<std::string>{"English", "简体中文", "Deutsch", "Español", "français", "日本語", "português"}));
  Component* hud = WindowMgr::Instance().GetWindow("MainWindow");
  EXPECT_EQ(TextAt(hud, "Root/Bottom/btnUpgrade/Text"), "Upgrade");

  Press(settings, "Root/BG/Scroll/Content/secLanguage/rowLanguage/list/lang22");
  Run(0.2);
  EXPECT_EQ(LanguageMgr::Instance().CurLang(), 22);
  EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, 0), 22);
  // The window itself, the HUD behind it and the world's panels, at once.
  EXPECT_EQ(TextAt(settings, "Root/BG/Title"), "設定");
  EXPECT_EQ(TextAt(settings, "Root/BG/Scroll/Content/secSound/rowMusic/btnMusic/txtMusic"), "オン");
  EXPECT_EQ(TextAt(hud, "Root/Bottom/btnUpgrade/Text"), "強化");
  // The names stay each in its own language.
  EXPECT_EQ(TextAt(settings, "Root/BG/Scroll/Content/secLanguage/rowLanguage/list/lang10/txtName"), "English");
  const auto colour = [&](const char* item) {
    return Child<Image>(settings, std::string("Root/BG/Scroll/Content/secLanguage/rowLanguage/list/") + item)
        ->GetColor();
  };
  EXPECT_NE(colour("lang22"), colour("lang10"));
  EXPECT_EQ(colour("lang10"), colour("lang40"));

  game->Restart();
  EXPECT_EQ(LanguageMgr::Instance().CurLang(), 22);
  EXPECT_EQ(TextAt(WindowMgr::Instance().GetWindow("MainWindow"), "Root/Bottom/btnUpgrade/Text"), "強化");
}

}  // namespace
}  // namespace reaper
