#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Send.h"
#include "support/game/BusRecorder.h"

namespace reaper {
namespace {

// Handlers that write what they saw into a shared journal and can be told to
// change the bus while they run.
struct Journal {
  std::vector<std::string> calls;
};

struct Handler {
  std::string name;
  Journal* journal = nullptr;
  std::function<void()> during;  // runs inside the dispatch, after noting the call

  void OnGold(MsgArgs) {
    journal->calls.push_back(name);
    if (during) during();
  }
  void OnOther(MsgArgs) { journal->calls.push_back(name + "/other"); }
};

class SendTest : public ::testing::Test {
 protected:
  void TearDown() override { SingletonRegistry::DestroyAllForTests(); }
  void Reg(Handler& h, SendType t = SendType::GoldChange) { Send::RegisterMsg(t, &h, &Handler::OnGold); }
  void Unreg(Handler& h, SendType t = SendType::GoldChange) { Send::UnregisterMsg(t, &h, &Handler::OnGold); }
  void Fire(SendType t = SendType::GoldChange) { Send::SendMsg(t, Send::Empty()); }

  Journal j;
  Handler a{"A", &j}, b{"B", &j}, c{"C", &j};
};

TEST_F(SendTest, HandlersRunInRegistrationOrderAndOnceEvenWhenRegisteredTwice) {
  Reg(a);
  Reg(b);
  Reg(a);  // a fresh delegate for the same receiver and method is the same handler
  Reg(c);
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "B", "C"}));
  Unreg(a);
  j.calls.clear();
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"B", "C"}));
}

TEST_F(SendTest, UnknownKindsAndUnknownHandlersAreHarmless) {
  Unreg(a);                    // kind never had a list
  Fire(SendType::TryInterAD);  // nobody listens
  Reg(a);
  Unreg(b);  // never registered
  Unreg(a);
  Fire();  // list exists but is empty
  EXPECT_TRUE(j.calls.empty());
}

TEST_F(SendTest, SelfUnregistrationSkipsTheNextHandlerForThisDispatchOnly) {
  a.during = [&] { Unreg(a); };
  Reg(a);
  Reg(b);
  Reg(c);
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "C"}));
  j.calls.clear();
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"B", "C"}));
}

TEST_F(SendTest, UnregisteringALaterHandlerMeansItIsNotCalled) {
  a.during = [&] { Unreg(c); };
  Reg(a);
  Reg(b);
  Reg(c);
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SendTest, ShrinkingBelowTheNextIndexEndsTheWalkSafely) {
  // The last handler removes itself and the one before it: the list becomes
  // shorter than the next index, and the walk must stop without reading past it.
  c.during = [&] {
    Unreg(b);
    Unreg(c);
  };
  Reg(a);
  Reg(b);
  Reg(c);
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "B", "C"}));
  a.during = [&] { Unreg(a); };
  j.calls.clear();
  Fire();  // only A is left; it removes itself
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A"}));
  EXPECT_EQ(Send::Instance().HandlerCount(SendType::GoldChange), 0u);
}

TEST_F(SendTest, RegistrationDuringADispatchRunsInTheSameDispatch) {
  a.during = [&] { Reg(c); };
  Reg(a);
  Reg(b);
  Fire();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SendTest, NestedSendsAreDeliveredBeforeTheOuterDispatchGoesOn) {
  a.during = [&] { Send::SendMsg(SendType::SetGuide, Send::Empty()); };
  Reg(a, SendType::StartBattle);
  Send::RegisterMsg(SendType::SetGuide, &b, &Handler::OnOther);
  Reg(c, SendType::StartBattle);
  Fire(SendType::StartBattle);
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "B/other", "C"}));
}

TEST_F(SendTest, OneMethodOnSeveralKindsIsASeparateRegistrationPerKind) {
  Reg(a, SendType::GoldChange);
  Reg(a, SendType::UnlockGrave);
  Reg(a, SendType::UpgradeGrave);
  Unreg(a, SendType::UnlockGrave);
  Fire(SendType::GoldChange);
  Fire(SendType::UnlockGrave);
  Fire(SendType::UpgradeGrave);
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "A"}));
  // Another method of the same receiver is another handler.
  Send::RegisterMsg(SendType::GoldChange, &a, &Handler::OnOther);
  j.calls.clear();
  Fire(SendType::GoldChange);
  EXPECT_EQ(j.calls, (std::vector<std::string>{"A", "A/other"}));
}

TEST_F(SendTest, PayloadsKeepPositionsTypesAndTheNoArrayCase) {
  test::BusRecorder recorder;
  int marker = 0;
  Send::SendMsg(SendType::AddGraveWait, {MsgValue(3), MsgValue(&marker)});
  Send::SendMsg(SendType::DisableAllUI, MsgArgs{});
  Send::SendMsg(SendType::GoldChange, Send::Empty());
  Send::SendMsg(SendType::MinusOfflineTime, {MsgValue(std::int64_t{5000000000})});
  ASSERT_EQ(recorder.Messages().size(), 4u);
  const auto& wait = recorder.Messages()[0];
  EXPECT_EQ(wait.type, SendType::AddGraveWait);
  EXPECT_EQ(wait.payload.at(0).AsInt(), 3);
  EXPECT_EQ(wait.payload.at(1).As<int>(), &marker);
  EXPECT_EQ(wait.payload.at(1).As<float>(), nullptr);  // asked for the wrong type: nothing
  EXPECT_TRUE(recorder.Messages()[1].noArray);
  EXPECT_FALSE(recorder.Messages()[2].noArray);
  EXPECT_TRUE(recorder.Messages()[2].payload.empty());
  EXPECT_EQ(recorder.Messages()[3].payload.at(0).AsLong(), 5000000000);
}

}  // namespace
}  // namespace reaper
