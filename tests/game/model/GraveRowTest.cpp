#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/base/Random.h"
#include "engine/store/PrefStore.h"
#include "game/model/GraveInfo.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

struct CreateWatcher {
  std::vector<int> created;
  void OnCreate(int index) { created.push_back(index); }
};

class GraveRowTest : public ModelFixture {
 protected:
  // Buys the first `n` slots the way the messages would.
  void Buy(GraveInfo& row, int n) {
    // Slots go in rising order because each success puts the following slot on sale. The state is
    // set first, since UnlockGraveSuccess is called for a slot that already counts as bought.
    for (int i = 0; i < n; ++i) {
      row.At(i)->SetUnlockState(UnlockState::Unlock);
      row.UnlockGraveSuccess(i);
    }
  }
  // Writes the waiting counts directly, without any ghosts. Slots past the end of the list keep
  // the count they had.
  static void SetWaiting(GraveInfo& row, std::vector<int> counts) {
    for (std::size_t i = 0; i < counts.size(); ++i) row.At(static_cast<int>(i))->offsetCount = counts[i];
  }
};

TEST_F(GraveRowTest, NothingBoughtMeansNoSlotAndNoIncome) {
  GraveInfo row(1);
  EXPECT_EQ(row.GetLeastGraveIndex(), -1);
  EXPECT_EQ(row.GetMostGraveIndex(), -1);
  EXPECT_DOUBLE_EQ(row.RefreshIncome(), 0.0);
  EXPECT_EQ(row.GetNextUnlock(), 0);
}

TEST_F(GraveRowTest, OneSlotIsChosenWithoutADraw) {
  GraveInfo row(1);
  Buy(row, 1);
  // A copy taken before the lookups. If either lookup drew a number, the global generator would be
  // ahead of this copy and the next values would differ.
  Random before = Random::Global();
  EXPECT_EQ(row.GetLeastGraveIndex(), 0);
  EXPECT_EQ(row.GetMostGraveIndex(), 0);
  EXPECT_EQ(Random::Global().NextU32(), before.NextU32());  // the generator did not move
}

TEST_F(GraveRowTest, TiesAreDrawnAtRandomAmongAllTiedSlots) {
  GraveInfo row(1);
  Buy(row, 3);
  SetWaiting(row, {3, 1, 1});
  int seen[3] = {0, 0, 0};
  // An even split gives about 200 each with a standard deviation of 10, so the limit of 140 lies
  // six deviations below. The fixture's fixed seed makes the counts repeatable.
  for (int i = 0; i < 400; ++i) ++seen[row.GetLeastGraveIndex()];
  EXPECT_EQ(seen[0], 0);
  EXPECT_GT(seen[1], 140);  // about half each; a lowest-index rule would give 400/0
  EXPECT_GT(seen[2], 140);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(row.GetMostGraveIndex(), 0);

  SetWaiting(row, {0, 2, 2});
  int most[3] = {0, 0, 0};
  for (int i = 0; i < 400; ++i) ++most[row.GetMostGraveIndex()];
  EXPECT_EQ(most[0], 0);
  EXPECT_GT(most[1], 140);
  EXPECT_GT(most[2], 140);
}

TEST_F(GraveRowTest, OnlyBoughtSlotsAreConsidered) {
  GraveInfo row(1);
  Buy(row, 2);
  // Slot 2 has the lowest count, so a lookup that ignored the state would return 2 here instead of
  // 0.
  SetWaiting(row, {4, 5, 0});  // slot 2 is for sale, not working: never chosen
  EXPECT_EQ(row.GetLeastGraveIndex(), 0);
  EXPECT_EQ(row.GetMostGraveIndex(), 1);
}

TEST_F(GraveRowTest, BuyingPromotesTheNextSlotAndAnnouncesTheBoughtOne) {
  GraveInfo row(1);
  CreateWatcher w;
  row.createGrave.Add(&w, &CreateWatcher::OnCreate);
  Buy(row, 4);
  EXPECT_EQ(w.created, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(row.At(4)->GetUnlockState(), UnlockState::WaitLock);
  EXPECT_EQ(row.GetNextUnlock(), 4);
  EXPECT_EQ(row.GetUnlockCount(), 4);
  // The four incomes add up to 44440, and the row reports half of that, 22220.
  EXPECT_DOUBLE_EQ(row.RefreshIncome(), (40 + 400 + 4000 + 40000) / 2.0);

  GraveInfo full(2);
  Buy(full, 10);
  EXPECT_EQ(full.GetNextUnlock(), -1);  // slot 9 bought: nothing left for sale
  EXPECT_EQ(full.GetUnlockCount(), 10);
}

TEST_F(GraveRowTest, ASlotThatDoesNotWorkNeverGetsAGhost) {
  // Slot 1 bought while slot 0 is still for sale (the load puts a saved row
  // like this back in order; in memory it can still be set): only slot 1 works.
  GraveInfo row(1);
  row.At(1)->SetUnlockState(UnlockState::Unlock);
  EXPECT_EQ(row.GetLeastGraveIndex(), 1);
  EXPECT_EQ(row.GetMostGraveIndex(), 1);
  row.At(0)->SetUnlockState(UnlockState::Unlock);
  row.UnlockGraveSuccess(0);  // buying slot 0 does not put the bought slot 1 back on sale
  EXPECT_EQ(row.At(1)->GetUnlockState(), UnlockState::Unlock);
  row.At(0)->SetUnlockState(UnlockState::WaitLock);
  row.At(3)->SetUnlockState(UnlockState::Unlock);
  SetWaiting(row, {0, 2, 0, 2});
  for (int i = 0; i < 20; ++i) {
    const int least = row.GetLeastGraveIndex();
    EXPECT_TRUE(least == 1 || least == 3) << least;
  }
}

// A saved row out of buying order (a damaged store) played and earned with
// graves nobody bought in between: the load puts it back in order, keeping
// every slot reached and every level.
TEST_F(GraveRowTest, ASavedRowOutOfBuyingOrderIsPutBackInOrder) {
  struct Case {
    int world;
    const char* saved;  // U bought, W for sale, L locked; slot 0 first
    const char* loaded;
    bool warned;
  };
  const Case cases[] = {
      {1, "ULLLLLLULL", "UUUUUUUUWL", true},  // slot 7 bought while 1 to 6 are locked
      {1, "UULLLLLLLL", "UUWLLLLLLL", true},  // nothing for sale after the last bought slot
      {1, "LLLLLLLLLU", "UUUUUUUUUU", true},  {1, "WLLLWLLLLL", "WLLLLLLLLL", true},  // two slots for sale
      {2, "LUWLLLLLLL", "UUWLLLLLLL", true},                                          // every world's row
      {1, "UWLLLLLLLL", "UWLLLLLLLL", false}, {1, "UUUUUUUUUU", "UUUUUUUUUU", false},
      {1, "LLLLLLLLLL", "WLLLLLLLLL", false},  // a fresh row: the first slot goes on sale
  };
  const auto letter = [](UnlockState s) {
    return s == UnlockState::Unlock ? 'U' : s == UnlockState::WaitLock ? 'W' : 'L';
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    PrefStore::Current().OpenInMemory();
    const auto key = [&](int i, const char* what) {
      return "Grave_" + std::to_string(c.world) + "_" + std::to_string(i) + "_" + what;
    };
    for (int i = 0; i < GraveInfo::MAX_GRAVE; ++i) {
      const char l = c.saved[i];
      PrefStore::Current().SetString(key(i, "UNLOCK_STATE"), l == 'U' ? "Unlock" : l == 'W' ? "WaitLock" : "Lock");
      PrefStore::Current().SetInt(key(i, "LEVEL"), i + 2);
    }
    LogCapture log;
    GraveInfo row(c.world);
    std::string loaded, stored;
    for (int i = 0; i < GraveInfo::MAX_GRAVE; ++i) {
      loaded += letter(row.At(i)->GetUnlockState());
      stored += PrefStore::Current().GetString(key(i, "UNLOCK_STATE")).substr(0, 1);
      EXPECT_EQ(row.At(i)->GetLevel(), i + 2) << i;
    }
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(stored, loaded);  // the mended row is what the next save writes
    EXPECT_EQ(log.Count("GraveInfo: the saved grave row of world " + std::to_string(c.world)), c.warned ? 1 : 0)
        << log.Dump();
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

TEST_F(GraveRowTest, IndicesOutsideTheRowAreRefusedNotFree) {
  GraveInfo row(1);
  LogCapture log;
  // A refused index costs more than any gold a player could hold; a price of 0 would let the
  // purchase through.
  EXPECT_GT(row.GetUnlockCostByIndex(10), 1e300);
  EXPECT_GT(row.GetUpgradeCost(-2, 1), 1e300);
  row.AddOffsetCount(12, 1);
  FakeGhost g;
  row.AddGraveWait(-1, &g);
  // One error for each refused call: indices 10, -2, 12 and -1. The ghost was never told to wait
  // anywhere.
  EXPECT_EQ(log.ErrorCount(), 4);
  EXPECT_TRUE(g.places.empty());
}

}  // namespace
}  // namespace reaper::test
