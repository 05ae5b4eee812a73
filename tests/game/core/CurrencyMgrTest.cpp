#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "engine/store/PrefStore.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Singleton.h"
#include "support/LogCapture.h"
#include "support/game/BusRecorder.h"

namespace reaper {
namespace {

class CurrencyMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefStore::Current().OpenInMemory(); }
  void TearDown() override {
    SingletonRegistry::DestroyAllForTests();
    PrefStore::Current().OpenInMemory();
  }
};

TEST_F(CurrencyMgrTest, EveryWriteIsSavedAndAnnouncedEvenWhenUnchanged) {
  CurrencyMgr& gold = CurrencyMgr::Instance();
  gold.Init();
  EXPECT_EQ(gold.Gold(), 0.0);
  test::BusRecorder bus;
  gold.SetGold(1500.25);
  gold.SetGold(1500.25);
  EXPECT_EQ(bus.Count(SendType::GoldChange), 2);
  ASSERT_EQ(bus.Messages().size(), 2u);
  EXPECT_TRUE(bus.Messages()[0].payload.empty());
  EXPECT_FALSE(bus.Messages()[0].noArray);  // the shared empty payload, not none
  EXPECT_EQ(LocalSave::GetDouble(CurrencyMgr::GOLD, "0"), 1500.25);
}

TEST_F(CurrencyMgrTest, BalanceComesBackFromTheStore) {
  // The key is spelled out here, so a renamed constant, which would lose existing balances, makes
  // this test fail.
  LocalSave::SetDouble("Gold", 123456789.5);
  CurrencyMgr::Instance().Init();
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 123456789.5);
}

TEST_F(CurrencyMgrTest, DamagedStoredBalanceStartsFromZero) {
  struct Case {
    const char* stored;
    const char* says;
  };
  // No purchase goes below 0, so a negative balance is damage too; kept, it
  // would print all its 301 digits on the HUD.
  for (Case c : {Case{"lots", "which is not a number"}, Case{"NaN", "which is not a number"},
                 Case{"1E+999", "which is not a number"}, Case{"-1E+300", "stored gold -1E+300 is negative"},
                 Case{"-0.5", "stored gold -0.5 is negative"}}) {
    SCOPED_TRACE(c.stored);
    SingletonRegistry::DestroyAllForTests();
    LocalSave::SetString("Gold", c.stored);
    test::LogCapture log;
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_EQ(log.Count(c.says), 1) << log.Dump();
  }
}

TEST_F(CurrencyMgrTest, NonFiniteBalancesAreRefused) {
  CurrencyMgr& gold = CurrencyMgr::Instance();
  gold.Init();
  gold.SetGold(42);
  test::BusRecorder bus;
  test::LogCapture log;
  // DBL_MAX * 2 overflows to infinity, so all four values are non-finite and four refusals are
  // logged.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), DBL_MAX * 2}) {
    gold.SetGold(bad);
    EXPECT_EQ(gold.Gold(), 42.0);
  }
  // A refused write sends no message and leaves both the balance in memory and the stored one at
  // 42.
  EXPECT_EQ(bus.Count(SendType::GoldChange), 0);
  EXPECT_EQ(log.Count("CurrencyMgr: refused to set gold"), 4) << log.Dump();
  EXPECT_EQ(LocalSave::GetDouble("Gold", "0"), 42.0);
}

TEST_F(CurrencyMgrTest, TheLargestBalanceSavesAndReloads) {
  CurrencyMgr::Instance().SetGold(DBL_MAX);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), DBL_MAX);
  // Dropping the manager forces the balance to come from the store and not from memory.
  SingletonRegistry::DestroyAllForTests();
  CurrencyMgr::Instance().Init();
  // Saved with 15 significant digits, so it reloads rounded but finite.
  EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()));
  // Compared as a ratio because the rounding error is huge in absolute terms, yet only about 3e-15
  // of the value.
  EXPECT_NEAR(CurrencyMgr::Instance().Gold() / DBL_MAX, 1.0, 1e-14);
  CurrencyMgr::Instance().SetGold(-5);  // nothing forbids a negative balance
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), -5.0);
}

}  // namespace
}  // namespace reaper
