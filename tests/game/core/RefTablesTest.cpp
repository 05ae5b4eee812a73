/*
 * Tests how tab-separated text becomes typed records, from small tables written inline to the ones
 * shipped with the game. D2TableMgr splits the text into rows under a line of field names, then
 * fills one record per accepted row through LoadByLine and stores it in a RefMap by key;
 * RefDataMgr does the same for the static cache maps. Many outcomes show up only in the log, so
 * the tests check exact messages as well as values. Those that use the RefDataMgr instance destroy
 * the singletons at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/run/Engine.h"
#include "engine/run/RoutineRunner.h"
#include "engine/scene/Resources.h"
#include "game/core/D2TableMgr.h"
#include "game/core/RefDataMgr.h"
#include "game/core/RefHouse.h"
#include "game/core/RefProduct.h"
#include "game/core/RefTipGift.h"
#include "game/core/RefUnits.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"
#include "game/core/Singleton.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

template <class T>
RefMap<std::int32_t, T> Load(std::string_view text) {
  RefMap<std::int32_t, T> map;
  const ParsedTable parsed = D2TableMgr::LoadTableByText(D2TableMgr::ShortName(T::kClassName), text, 2, 3);
  D2TableMgr::LoadByTable<std::int32_t, T>(map, parsed);
  return map;
}

// Each test gets its own capture, in place before its body runs. Tests with several stages call
// Clear between them so that the counts start again.
class RefTablesTest : public ::testing::Test {
 protected:
  test::LogCapture log;
};

TEST_F(RefTablesTest, CarriageReturnsAndBlankLinesReadTheSameValues) {
  const auto plain = Load<RefHouse>("int\tfloat\nIndex\tUnlockTime\n1\t0.5\n2\t2\n");
  // The same two records with carriage returns, an empty line, a line of only spaces and a tab,
  // and extra line ends. A carriage return left in place would cling to the last field name and
  // the last cell of each row.
  const auto crlf = Load<RefHouse>("int\tfloat\r\nIndex\tUnlockTime\r\n1\t0.5\r\n\r\n \t \r\n2\t2\r\n\n\n");
  ASSERT_EQ(plain.Count(), 2u);
  ASSERT_EQ(crlf.Count(), 2u);
  for (int key : {1, 2}) {
    EXPECT_FLOAT_EQ(crlf.Find(key)->UnlockTime, plain.Find(key)->UnlockTime) << key;
    EXPECT_EQ(crlf.Find(key)->Index, key);
  }
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(RefTablesTest, BlankLinesShiftTheRowCounterInMessages) {
  // No Name column: each record reports its row number, which counts loaded
  // rows from 3 and not file lines (the blank line is file line 4).
  const auto worlds = Load<RefWorld>("hint\nIndex\n1\n\n  \n2\n");
  ASSERT_EQ(worlds.Count(), 2u);  // one field, one cell: valid rows
  EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"RefWorld\"：第3行第Name列数据填写错误: ")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"RefWorld\"：第4行第Name列数据填写错误: ")) << log.Dump();
  EXPECT_FALSE(log.Contains("第5行")) << log.Dump();
}

TEST_F(RefTablesTest, ShortRows) {
  const auto upgrades = Load<RefUpgrade>(
      "hint\nIndex\tUpgradeType\tIcon\tDesc\tMaxLv\n"
      "7\n"                            // a single cell in a table of five fields: skipped
      "1\tSpeed\tIcon_S\n"             // missing cells read as empty text: Desc "", MaxLv 0
      "2\t1\tIcon_N\tNumbered\t4\n");  // a type by its decimal value
  // One cell against five fields counts as an empty row and is dropped with a message. In a table
  // with a single field, as in the test above, such a row is valid.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "这是一个空行,表:upgrade , 行:3")) << log.Dump();
  EXPECT_FALSE(upgrades.Contains(7));
  ASSERT_EQ(upgrades.Count(), 2u);
  const RefUpgrade* speed = upgrades.Find(1);
  EXPECT_EQ(speed->UpgradeType, UpgradeType::Speed);
  EXPECT_EQ(speed->Icon, "Icon_S");
  EXPECT_EQ(speed->Desc, "");
  EXPECT_EQ(speed->MaxLv, 0);
  EXPECT_EQ(upgrades.Find(2)->UpgradeType, UpgradeType::Speed);
  EXPECT_EQ(upgrades.Find(2)->MaxLv, 4);
}

TEST_F(RefTablesTest, ARepeatedFieldNameKeepsTheLaterColumnAndExtraCellsAreIgnored) {
  // Field names are trimmed, so the padded one repeats Name and the column further right wins. The
  // fourth cell has no field above it and is dropped without a message.
  const auto worlds = Load<RefWorld>("h\nIndex\t Name \tName\n1\tFirst\tSecond\textra\n");
  ASSERT_EQ(worlds.Count(), 1u);
  EXPECT_EQ(worlds.Find(1)->Name, "Second");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(RefTablesTest, DuplicateKeys) {
  // The same first cell: the parser keeps the first row and names the file line.
  const auto houses = Load<RefHouse>("hint\nIndex\tUnlockTime\n1\t0.5\n1\t9\n");
  ASSERT_EQ(houses.Count(), 1u);
  EXPECT_FLOAT_EQ(houses.Find(1)->UnlockTime, 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "An item with the same key has already been added. house : 键:1 , 行:4"))
      << log.Dump();

  // Different first cells with the same key: the record map keeps the second.
  log.Clear();
  // The parser compares the first cells as text, so 1 and 01 both pass. Both then read as key 1,
  // and the later row replaces the earlier one. With x on key 0, three rows leave two records.
  const auto again = Load<RefHouse>("hint\nIndex\tUnlockTime\n1\t0.5\n01\t9\nx\t3\n");
  ASSERT_EQ(again.Count(), 2u);
  EXPECT_FLOAT_EQ(again.Find(1)->UnlockTime, 9.0f);
  EXPECT_FLOAT_EQ(again.Find(0)->UnlockTime, 3.0f);  // an unparsable key lands on 0
  // Replacing a record in the map and falling back to key 0 are both silent, unlike the parser's
  // own duplicate check.
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(RefTablesTest, UpgradeTypeIsCaseSensitiveButGetEnumIsNot) {
  const auto upgrades =
      Load<RefUpgrade>("hint\nIndex\tUpgradeType\tIcon\tDesc\tMaxLv\n1\thire\ti\td\t5\n2\tCapacity\ti\td\t9\n");
  // An unknown upgrade type costs the whole row, which is logged and left out, and loading goes on
  // with the next one.
  EXPECT_FALSE(upgrades.Contains(1));
  ASSERT_TRUE(upgrades.Contains(2));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Requested value 'hire' was not found.")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "upgrade表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"))
      << log.Dump();
  // The closing count gives the records kept, one of the two rows here.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<upgrade> end !!! cnt:1")) << log.Dump();

  log.Clear();
  // Gift types are read more leniently: case is ignored, and an unknown or empty cell gives None
  // while the record stays.
  const auto gifts = Load<RefTipGift>("hint\nIndex\tTipGiftType\tDesc\n1\tcash\tA\n2\tGold\tB\n3\t\tC\n");
  ASSERT_EQ(gifts.Count(), 3u);
  EXPECT_EQ(gifts.Find(1)->TipGiftType, TipGiftType::Cash);
  EXPECT_EQ(gifts.Find(2)->TipGiftType, TipGiftType::None);
  EXPECT_EQ(gifts.Find(3)->TipGiftType, TipGiftType::None);
  // Only Gold is reported; the empty cell in row 3 takes the default without a message.
  EXPECT_EQ(log.Count("枚举不存在"), 1) << log.Dump();
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "字段名TipGiftType:填写错误 TipGiftType枚举不存在Gold这个值, 将返回一个默认值"))
      << log.Dump();
}

TEST_F(RefTablesTest, ContentBeforeTheFieldLineStopsTheTable) {
  const auto worlds = Load<RefWorld>("hint\n \t \n1\tA\n2\tB\n");
  EXPECT_EQ(worlds.Count(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: world")) << log.Dump();
  EXPECT_EQ(log.Count("ParseTable fieldCnt null"), 1);
}

TEST_F(RefTablesTest, CellsThatAreNotNumbersReadAsZeroSilently) {
  // The cells cover a word, a decimal comma, padding, and values on both sides of the largest
  // float, about 3.403e38. Only the padded 0.75 and 3.4e38 are read as numbers.
  const auto products = Load<RefProduct>("hint\nLv\tSpeed\n1\tfast\n2\t1,5\n3\t 0.75 \n4\t1e39\n5\t-1e39\n6\t3.4e38\n");
  ASSERT_EQ(products.Count(), 6u);
  EXPECT_FLOAT_EQ(products.Find(1)->Speed, 0.0f);
  EXPECT_FLOAT_EQ(products.Find(2)->Speed, 0.0f);
  EXPECT_FLOAT_EQ(products.Find(3)->Speed, 0.75f);
  EXPECT_EQ(products.Find(4)->Speed, 0.0f);  // beyond a float: not a number, not infinity
  EXPECT_EQ(products.Find(5)->Speed, 0.0f);
  EXPECT_FLOAT_EQ(products.Find(6)->Speed, 3.4e38f);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  // Integers: one sign at most, nothing but digits after it.
  const auto worlds = Load<RefWorld>("hint\nIndex\tName\n+7\tA\n+-8\tB\n2147483648\tC\n-3\tD\n");
  EXPECT_TRUE(worlds.Contains(7));
  EXPECT_TRUE(worlds.Contains(-3));
  ASSERT_TRUE(worlds.Contains(0));  // "+-8" and the overflow land on key 0; the later row stays
  EXPECT_EQ(worlds.Find(0)->Name, "C");
  EXPECT_EQ(worlds.Find(0)->Index, 0);
  // The second sign makes the cell invalid; it must not be skipped to read the rest as -8.
  EXPECT_FALSE(worlds.Contains(-8));
}

TEST_F(RefTablesTest, MissingTablesLeaveEmptyMapsAndLookupsLog) {
  // With an empty directory as root, no table file can be found.
  test::TempDir empty;
  Resources::SetRoot(empty.Path());
  RefDataMgr::Instance().InitBasic();
  // The pending count has to return to zero after failed loads too, because a routine load waits
  // for exactly that.
  EXPECT_EQ(RefDataMgr::pendings, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_RefData from refdata/units")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<units> start ...")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<units> end !!! cnt:0")) << log.Dump();
  // A lookup that misses gives null and logs the key, so callers must check the pointer.
  EXPECT_EQ(RefUnits::GetRef(0), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "error RefUnits key:0"));
  EXPECT_EQ(RefProduct::GetRef(3), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "error RefProduct key:3"));
  EXPECT_EQ(RefTipGift::GetRef(1), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "error RefTipGift key:1"));
  // This lookup returns a plain number, so a missing house gives 0 and only the log tells it from
  // a real zero.
  EXPECT_FLOAT_EQ(RefHouse::GetTimeByIndex(1), 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Not found house index:1"));
  SingletonRegistry::DestroyAllForTests();
}

TEST_F(RefTablesTest, RoutineLoadEndsWhenNothingIsPending) {
  // The root is shared by the whole process, so each test that loads through Resources sets it
  // first.
  Resources::SetRoot(REAPER_ASSETS_DIR);
  Engine engine;
  RoutineRunner runner(&engine);
  // The caches are static and may hold records from an earlier test. Clearing them shows that the
  // loads below do the filling.
  RefHouse::cacheMap.Clear();
  RefWorld::cacheMap.Clear();
  const RoutineHandle done = runner.Start(RefDataMgr::Instance().Co_LoadGeneric(RefHouse::cacheMap));
  EXPECT_FALSE(runner.IsRunning(done));  // the load completes inside its request
  EXPECT_EQ(RefHouse::cacheMap.Count(), 5u);

  // The count is shared by all tables, so a routine waits for other loads as well as its own.
  RefDataMgr::pendings = 1;  // some other table still on its way
  const RoutineHandle waiting = runner.Start(RefDataMgr::Instance().Co_LoadGeneric(RefWorld::cacheMap));
  // The routine's own request has been added and taken off again already, which leaves only the
  // one set by hand.
  EXPECT_EQ(RefDataMgr::pendings, 1);
  engine.Step();
  engine.Step();
  EXPECT_TRUE(runner.IsRunning(waiting));
  RefDataMgr::pendings = 0;
  // The routine sees the zero only when the engine steps, so setting the count is not enough to
  // end it.
  engine.Step();
  EXPECT_FALSE(runner.IsRunning(waiting));
  EXPECT_NE(RefWorld::cacheMap.Find(1), nullptr);
  SingletonRegistry::DestroyAllForTests();
}

// The tables shipped with the game hold what the models rely on.
TEST_F(RefTablesTest, ShippedTablesLoadCleanAndFitTheGame) {
  Resources::SetRoot(REAPER_ASSETS_DIR);
  RefDataMgr::Instance().InitBasic();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  for (const char* name : {"world", "units", "product", "upgrade", "house", "tipgift"})
    EXPECT_TRUE(log.Contains(std::string("LoadTable:<") + name + "> end !!! cnt:")) << name;

  ASSERT_NE(RefWorld::cacheMap.Find(1), nullptr);
  EXPECT_EQ(RefWorld::cacheMap.begin()->Index, 1);  // the first world comes first
  // Products must cover levels 1 to 25 without a gap, since a missing level would give a null
  // record.
  for (int lv = 1; lv <= 25; ++lv) EXPECT_NE(RefProduct::GetRef(lv), nullptr) << "level " << lv;
  for (int house = 1; house <= 5; ++house) EXPECT_GT(RefHouse::GetTimeByIndex(house), 0.0f) << house;
  EXPECT_LE(RefHouse::GetTimeByIndex(1), 1.0f);  // the first house is ready within a minute

  int id = 0;
  // The counter rises with each record, so this checks the order of the rows as well as the
  // absence of gaps.
  for (const RefUnits& u : RefUnits::cacheMap) EXPECT_EQ(u.UnitsID, id++) << u.Part;  // consecutive from 0

  std::set<UpgradeType> types;
  for (const RefUpgrade& u : RefUpgrade::cacheMap) {
    types.insert(u.UpgradeType);
    // Each description needs the {0} placeholder.
    EXPECT_NE(u.Desc.find("{0}"), std::string::npos) << u.Index;
    // Prices come from the grave row of ten: hire needs slot 2 x MaxLv - 1 <= 9,
    // speed and capacity slot MaxLv / 3 <= 9.
    EXPECT_LE(u.MaxLv, u.UpgradeType == UpgradeType::Hire ? 5 : 29) << u.Index;
    EXPECT_GE(u.MaxLv, 1) << u.Index;
  }
  // The upgrade table must hold exactly these three types, whereas the gift table below needs its
  // two and may have more.
  EXPECT_EQ(types, (std::set<UpgradeType>{UpgradeType::Hire, UpgradeType::Speed, UpgradeType::Capacity}));

  std::set<TipGiftType> gifts;
  for (const RefTipGift& g : RefTipGift::cacheMap) gifts.insert(g.TipGiftType);
  EXPECT_TRUE(gifts.count(TipGiftType::Cash));
  EXPECT_TRUE(gifts.count(TipGiftType::GoldProduct));
  SingletonRegistry::DestroyAllForTests();
}

}  // namespace
}  // namespace reaper

namespace reaper {
namespace {

// A record with list columns (no shipped table has one).
struct RefListProbe : RefBase {
  static constexpr std::string_view kClassName = "RefListProbe";
  std::vector<std::int32_t> Ids;
  std::vector<UpgradeType> Types;
  std::string_view GetFirstKeyName() const override { return "Index"; }
  std::string_view ClassName() const override { return kClassName; }
  // The base call comes first because GetList is given only a column name and depends on the row
  // the base has taken in. Returning true keeps the record even when a piece of a list was bad.
  bool LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) override {
    RefBase::LoadByLine(row, lineNumber, failure);
    Ids = GetList<std::int32_t>("Ids");
    Types = GetList<UpgradeType>("Types");
    return true;
  }
};

// A record that reads one column of every kind (no shipped table has a bool).
struct RefReadProbe : RefBase {
  static constexpr std::string_view kClassName = "RefReadProbe";
  // The fields start at values other than zero, so a zero found after loading shows that the
  // column was really read and written.
  bool Flag = true;
  std::string Text = "unset";
  TipGiftType Gift = TipGiftType::Cash;
  std::string_view GetFirstKeyName() const override { return "Index"; }
  std::string_view ClassName() const override { return kClassName; }
  // As in the list probe, the base takes in the row before the getters ask for columns by name.
  // Bad cells fall back to zero values and don't reject the record.
  bool LoadByLine(const TableRow& row, std::int32_t lineNumber, std::string& failure) override {
    RefBase::LoadByLine(row, lineNumber, failure);
    Flag = GetBool("Flag");
    Text = GetString("Text");
    Gift = GetEnum<TipGiftType>("Gift");
    return true;
  }
};

TEST(RefReadTest, BoolsAndMissingColumns) {
  test::LogCapture log;
  RefMap<std::int32_t, RefReadProbe> map;
  D2TableMgr::LoadByTable<std::int32_t, RefReadProbe>(
      map, D2TableMgr::LoadTableByText("readprobe",
                                       "h\nIndex\tFlag\tText\tGift\n1\tTRUE\tA\t2\n2\t fAlse \tB\tcash\n"
                                       "3\tyes\tC\tGoldProduct\n4\t\t\t\n",
                                       2, 3));
  ASSERT_EQ(map.Count(), 4u);
  // Case and padding don't matter for a bool: TRUE and a padded fAlse are both accepted without a
  // message.
  EXPECT_TRUE(map.Find(1)->Flag);
  EXPECT_EQ(map.Find(1)->Gift, TipGiftType::GoldProduct);  // a decimal number is the value
  EXPECT_FALSE(map.Find(2)->Flag);
  EXPECT_EQ(map.Find(2)->Gift, TipGiftType::Cash);
  EXPECT_FALSE(map.Find(3)->Flag);
  // The third record is row 5, as rows count from 3. A word other than true or false reads as
  // false and is reported with its text.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"RefReadProbe\"：第5行第Flag列数据填写错误: yes")) << log.Dump();
  EXPECT_FALSE(map.Find(4)->Flag);  // empty cells: zero values, no message
  EXPECT_EQ(map.Find(4)->Text, "");
  EXPECT_EQ(map.Find(4)->Gift, TipGiftType::None);
  EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();

  // Columns missing from the table: the cell message (empty text), and for
  // the enumeration also its own message; the zero values.
  log.Clear();
  RefMap<std::int32_t, RefReadProbe> bare;
  D2TableMgr::LoadByTable<std::int32_t, RefReadProbe>(bare,
                                                      D2TableMgr::LoadTableByText("readprobe", "h\nIndex\n9\n", 2, 3));
  ASSERT_EQ(bare.Count(), 1u);
  EXPECT_FALSE(bare.Find(9)->Flag);
  EXPECT_EQ(bare.Find(9)->Text, "");
  EXPECT_EQ(bare.Find(9)->Gift, TipGiftType::None);
  for (const char* column : {"Flag", "Text", "Gift"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("表\"RefReadProbe\"：第3行第") + column + "列数据填写错误: "))
        << column << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "字段名Gift:填写错误 TipGiftType枚举不存在这个值, 将返回一个默认值"))
      << log.Dump();
  // One cell message for each of the three columns, plus the extra one for the enumeration. A
  // missing column is reported, while an empty cell in an existing column was silent above.
  EXPECT_EQ(log.ErrorCount(), 4) << log.Dump();
}

TEST(RefListTest, ListsAndValueParsing) {
  test::LogCapture log;
  RefMap<std::int32_t, RefListProbe> map;
  D2TableMgr::LoadByTable<std::int32_t, RefListProbe>(
      map,
      D2TableMgr::LoadTableByText("listprobe", "h\nIndex\tIds\tTypes\n1\t1;2; 3\tHire;capacity\n2\t4;x\t\n", 2, 3));
  ASSERT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.Find(1)->Ids, (std::vector<std::int32_t>{1, 2, 3}));
  // Types inside a list are matched without regard to case, so capacity is accepted here although
  // a lower-case type in the upgrade table rejects its row.
  EXPECT_EQ(map.Find(1)->Types, (std::vector<UpgradeType>{UpgradeType::Hire, UpgradeType::Capacity}));
  EXPECT_EQ(map.Find(2)->Ids, (std::vector<std::int32_t>{4, 0}));  // the bad piece reads as 0
  // An empty cell gives a list with no elements, not a list holding one default value.
  EXPECT_TRUE(map.Find(2)->Types.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseValue type:Int32, value:x, failed: ")) << log.Dump();
  // Besides the message for the bad piece, the whole cell is reported with its row and column.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"RefListProbe\"：第4行第Ids列数据填写错误: 4;x")) << log.Dump();

  log.Clear();
  // This form takes the text and the separator directly, so it needs no record or table row.
  EXPECT_EQ(RefBase::GetList<float>("0.5|2|0", '|'), (std::vector<float>{0.5f, 2.0f, 0.0f}));
  EXPECT_TRUE(RefBase::GetList<float>("", '|').empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "原字符串：为空")) << log.Dump();
  // The bad piece keeps its place as false, so the list stays as long as the text has pieces.
  EXPECT_EQ(RefBase::GetList<bool>("true|nope", '|'), (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "字符串转换失败,原字符串为true|nope")) << log.Dump();
  // 8589934592 is 2 to the power of 33, too large for 32 bits, so this shows that the full width
  // is parsed.
  EXPECT_EQ(RefDataMgr::ParseValue<std::int64_t>(" 8589934592 "), std::optional<std::int64_t>(8589934592));
  EXPECT_EQ(RefDataMgr::ParseValue<std::string>("  padded "), std::optional<std::string>("padded"));
  // Empty text counts as a valid zero, not as a failure.
  EXPECT_EQ(RefDataMgr::ParseValue<std::int32_t>(""), std::optional<std::int32_t>(0));
  // A failed parse gives an empty optional and a log line, which leaves the choice of a default to
  // the caller.
  EXPECT_FALSE(RefDataMgr::ParseValue<float>("1e39").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseValue type:Single, value:1e39, failed: ")) << log.Dump();
  EXPECT_FALSE(RefDataMgr::ParseValue<TipGiftType>("Diamond").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseValue type:TipGiftType, value:Diamond, failed: ")) << log.Dump();
}

}  // namespace
}  // namespace reaper
