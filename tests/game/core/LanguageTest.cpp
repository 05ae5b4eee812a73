#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/core/D2TableMgr.h"
#include "game/core/LangProxy.h"
#include "game/core/LanguageMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/RefLanguage.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/core/UtilText.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper {
namespace {

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnv {
 public:
  LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // Copied into a string because setenv may invalidate the pointer getenv returned. An unset
      // variable is kept apart from one that is set but empty.
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set(0, lcAll);
    Set(1, lcMessages);
    Set(2, lang);
  }
  ~LocaleEnv() {
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  // Null removes the variable; the 1 passed to setenv replaces a value that is already there.
  static void Set(int i, const char* v) {
    if (v)
      setenv(kNames[i], v, 1);
    else
      unsetenv(kNames[i]);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefStore::Current().OpenInMemory(); }
  void TearDown() override {
    RefLanguage::cacheMap.Clear();
    SingletonRegistry::DestroyAllForTests();
    PrefStore::Current().OpenInMemory();
  }
  // Fills the cache from a small table: a hint line, the column names, then the rows. Rows may end
  // early, as "Play" does after DE. "Two words" has an empty CN cell, and its DE cell holds a
  // backslash and an n, which a lookup returns as a line break.
  static void LoadLanguages() {
    const ParsedTable t =
        D2TableMgr::LoadTableByText("language",
                                    "hint\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
                                    "Play\t玩\tSpielen\n"
                                    "{0} gold\t{0} 金币\t{0} Gold\n"
                                    "Two words\t\tZwei\\nWörter\n",
                                    2, 3);
    D2TableMgr::LoadByTable<std::string, RefLanguage>(RefLanguage::cacheMap, t);
  }
};

// The encoding after the dot and the modifier after @ do not count, and neither does letter case
// ("KO_kr" gives 23). Chinese depends on the region or script: "zh_SG" is 40, "zh-Hant-HK" is 41,
// and "zh" alone is 6. An empty locale, "C" and "POSIX" give 42.
TEST_F(LanguageTest, LocalesMapOntoSystemLanguageNumbers) {
  struct Case {
    const char* locale;
    int number;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 15}, {"en_US", 10}, {"fr", 14},         {"nl_NL.UTF-8", 9}, {"zh", 6},
      {"zh_CN.UTF-8", 40}, {"zh_TW", 41}, {"zh-Hant-HK", 41}, {"zh_SG", 40},      {"pt_BR", 28},
      {"C", 42},           {"POSIX", 42}, {"", 42},           {"ja_JP@x", 22},    {"KO_kr", 23},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageMgr::SystemLanguageFromLocale(c.locale), c.number) << "\"" << c.locale << "\"";
}

TEST_F(LanguageTest, FirstStartTakesTheDeviceLanguage) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int chosen;
  };
  // The mapped number is not always the chosen one: "nl_NL" maps to 9 and ends as 10, "zh" maps to
  // 6 and ends as 40.
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", 15},  // German
      {nullptr, nullptr, "nl_NL.UTF-8", 10},  // Dutch is not offered: English
      {nullptr, nullptr, "zh", 40},           // plain Chinese reads as simplified
      {"", "ru_RU", "de_DE", 30},             // an empty LC_ALL does not count
      {"it_IT", "ru_RU", "de_DE", 21},        // LC_ALL wins
      {nullptr, nullptr, nullptr, 10},
  };
  for (const Case& c : cases) {
    LocaleEnv env(c.lcAll, c.lcMessages, c.lang);
    // An empty store and new singletons make each round a first start; otherwise the number saved
    // by the round before would win over the locale.
    PrefStore::Current().OpenInMemory();
    SingletonRegistry::DestroyAllForTests();
    test::BusRecorder bus;
    LanguageMgr::Instance().Init();
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), c.chosen) << (c.lang ? c.lang : "(none)");
    EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, -1), c.chosen);
    EXPECT_EQ(bus.Count(SendType::LangChange), 1);
    EXPECT_EQ(LanguageMgr::Instance().LanguageDic().size(), 15u);
  }
}

TEST_F(LanguageTest, TheSavedChoiceWinsUnlessItIsNoLanguage) {
  struct Case {
    int stored;
    const char* device;
    int chosen;
    bool warned;
  };
  const Case cases[] = {
      {22, "de_DE.UTF-8", 22, false},  // chosen once, kept whatever the device says
      {23, "de_DE.UTF-8", 23, false},  // supported without texts: shows English, kept
      {99, "de_DE.UTF-8", 15, true},   // no language: the device's
      {-1, "nl_NL.UTF-8", 10, true},   // ... or English
  };
  for (const Case& c : cases) {
    LocaleEnv env(nullptr, nullptr, c.device);
    PrefStore::Current().OpenInMemory();
    SingletonRegistry::DestroyAllForTests();
    LocalSave::SetInt("CurLanguage", c.stored);
    test::LogCapture log;
    LanguageMgr::Instance().Init();
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), c.chosen) << c.stored;
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", 0), c.chosen) << c.stored;
    EXPECT_EQ(log.Contains(LogLevel::Warning, "the stored language " + std::to_string(c.stored)), c.warned)
        << log.Dump();
  }
}

TEST_F(LanguageTest, LookupsFallBackToTheKey) {
  LanguageMgr::Instance().SetCurLang(15);
  EXPECT_EQ(RefLanguage::GetValue("Play"), "Play");  // table not loaded
  EXPECT_EQ(RefLanguage::GetValue(""), "");
  LoadLanguages();
  EXPECT_EQ(RefLanguage::GetValue("Play"), "Spielen");
  EXPECT_EQ(RefLanguage::GetValue("Two words"), "Zwei\nWörter");
  EXPECT_EQ(RefLanguage::GetValueParam("{0} gold", {"12K"}), "12K Gold");
  EXPECT_EQ(RefLanguage::GetValue("Missing"), "Missing");
  LanguageMgr::Instance().SetCurLang(40);
  EXPECT_EQ(RefLanguage::GetValue("Play"), "玩");
  EXPECT_EQ(RefLanguage::GetValue("Two words"), "Two words");  // empty cell
  LanguageMgr::Instance().SetCurLang(22);
  EXPECT_EQ(RefLanguage::GetValue("Play"), "Play");  // the row stops before its JA column
  LanguageMgr::Instance().SetCurLang(10);
  EXPECT_EQ(RefLanguage::GetValue("Play"), "Play");
}

TEST_F(LanguageTest, OnlyLanguagesWithTextsAreOffered) {
  LanguageMgr::Instance().Init();
  EXPECT_EQ(LanguageMgr::Instance().OfferedLanguages(), std::vector<std::int32_t>{10});  // no table: English only
  LoadLanguages();                                                                       // texts in CN and DE
  EXPECT_EQ(LanguageMgr::Instance().OfferedLanguages(), (std::vector<std::int32_t>{10, 40, 15}));
  EXPECT_EQ(LanguageMgr::Instance().DisplayName(40), "简体中文");
  struct Case {
    const char* code;
    int number;
  };
  for (const Case& c : {Case{"zh", 40}, Case{"zh-TW", 41}, Case{"ja", 22}, Case{"pt_BR", 28}, Case{"nl", 42},
                        Case{"", 42}, Case{"english", 42}})
    EXPECT_EQ(LanguageMgr::FromCode(c.code), c.number) << c.code;
}

TEST_F(LanguageTest, FormatCompositeFillsPlaceholders) {
  // Arguments are picked by index, not by order. Doubled braces stand for literal ones, and a
  // format such as N0 leaves a text argument as it is.
  EXPECT_EQ(Util::FormatComposite("{1} of {0}", {"a", "b"}), "b of a");
  EXPECT_EQ(Util::FormatComposite("{{0}} is {0}", {"x"}), "{0} is x");
  EXPECT_EQ(Util::FormatComposite("{0:N0} coins", {"7"}), "7 coins");
  test::LogCapture log;
  // A placeholder without an argument stays visible in the result and logs an error, while the
  // others are still filled.
  EXPECT_EQ(Util::FormatComposite("{0} and {2}", {"a"}), "a and {2}");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no argument for {2}")) << log.Dump();
}

class LangProxyTest : public LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    engine = std::make_unique<Engine>();
    LanguageMgr::Instance().SetCurLang(10);
  }
  void TearDown() override {
    // The scene goes first, so its labels can leave the bus before the singletons are destroyed.
    engine.reset();
    LanguageTest::TearDown();
  }
  // With active set to false, a proxy added to the label does not start yet, which leaves time to
  // set isDynamic.
  Text* Label(const std::string& text, bool active = true) {
    GameObject* go = engine->GetScene().CreateGameObject("label");
    go->SetActive(active);
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    return t;
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(LangProxyTest, LabelsRenderAgainOnLanguageChange) {
  LoadLanguages();
  Text* label = Label("Play");
  // The proxy takes its key from the text the label already shows, so the text has to be set
  // before the proxy is added.
  LangProxy* proxy = label->GetGameObject().AddComponent<LangProxy>();
  EXPECT_EQ(proxy->langKey, "Play");
  EXPECT_EQ(label->GetText(), "Play");
  LanguageMgr::Instance().SetCurLang(15);
  EXPECT_EQ(label->GetText(), "Spielen");

  Text* priced = Label("");
  // The template is translated first and filled afterwards: "{0} gold" becomes "{0} Gold", then
  // "3K Gold".
  Util::SetTextFormat(priced, "{0} gold", {"3K"});
  EXPECT_EQ(priced->GetText(), "3K Gold");
  // SetText keeps the stored arguments for the next language change.
  LanguageMgr::Instance().SetCurLang(40);
  EXPECT_EQ(priced->GetText(), "3K 金币");
  EXPECT_EQ(label->GetText(), "玩");
}

TEST_F(LangProxyTest, WithoutTheTableLabelsKeepTheirKeys) {
  Text* label = Label("Collect");
  label->GetGameObject().AddComponent<LangProxy>();
  // Longer than a short-string buffer: re-rendering passes the proxy's own key.
  Text* sentence = Label("Tell the other reapers about us");
  sentence->GetGameObject().AddComponent<LangProxy>();
  Text* formatted = Label("");
  Util::SetTextFormat(formatted, "{0} ghosts entered the graves tonight", {"a long argument text here"});
  // Several changes in a row show that a render starts from the stored key and arguments, leaving
  // them intact for the next one.
  for (int lang : {15, 40, 22, 10}) {
    LanguageMgr::Instance().SetCurLang(lang);
    EXPECT_EQ(label->GetText(), "Collect") << lang;
    EXPECT_EQ(sentence->GetText(), "Tell the other reapers about us") << lang;
    EXPECT_EQ(formatted->GetText(), "a long argument text here ghosts entered the graves tonight") << lang;
  }
}

TEST_F(LangProxyTest, DynamicLabelsWaitForCode) {
  LoadLanguages();
  LanguageMgr::Instance().SetCurLang(15);
  Text* label = Label("Play", false);
  LangProxy* proxy = label->GetGameObject().AddComponent<LangProxy>();
  proxy->isDynamic = true;
  label->GetGameObject().SetActive(true);  // created now: nothing rendered
  EXPECT_EQ(label->GetText(), "Play");
  EXPECT_EQ(proxy->langKey, "");
  // Setting the key from code renders at once, without waiting for a language change.
  Util::SetText(label, "Play");
  EXPECT_EQ(label->GetText(), "Spielen");
}

TEST_F(LangProxyTest, DestroyedLabelsLeaveTheBus) {
  // A baseline, since other objects may already listen to this message.
  const std::size_t before = Send::Instance().HandlerCount(SendType::LangChange);
  Text* label = Label("Play");
  Util::SetText(label, "Play");  // attaches the proxy
  ASSERT_NE(label->GetGameObject().GetComponent<LangProxy>(), nullptr);
  EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before + 1);
  // Destroyed at once, so the handler is already gone when the next line counts.
  engine->GetScene().DestroyImmediate(label->GetGameObject());
  EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before);
  LanguageMgr::Instance().SetCurLang(15);  // reaches no freed label (the sanitizer would say)

  GameObject* bare = engine->GetScene().CreateGameObject("no text");
  bare->AddComponent<LangProxy>();  // no widget: registers nothing
  EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before);
  Util::SetText(nullptr, "Play");  // nothing to set
}

}  // namespace
}  // namespace reaper
