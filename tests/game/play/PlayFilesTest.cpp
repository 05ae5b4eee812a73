/*
 * Takes the text formats of play sessions and the chart through their edge cases. Store lines are
 * poured into a second store, hand-written recordings go through Recording::Load, and a recorder
 * attached to a real engine writes a file that is loaded again. Refused input must give an error
 * that points at the bad line, since the tests search the message for it. The chart tests check
 * the short tick labels and look for the red line in the drawn pixels.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/store/PrefStore.h"
#include "game/play/LineChart.h"
#include "game/play/SessionRecording.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

TEST(PlayFilesTest, StoreLinesFillAStoreBackExactly) {
  PrefStore store;
  store.SetInt("Level", -7);
  // 0.1 has no exact binary form, so the exact comparison below holds only if the line carries
  // enough digits to give the same float back.
  store.SetFloat("Left", 0.1f);
  store.SetFloat("Tiny", 1.17549435e-38f);
  // A tab parts the fields of a store line, so a tab inside a key or value has to be escaped, and
  // with it the newline and the backslash.
  store.SetString("Odd\tkey", "tab\there\nline\\slash");
  store.SetString("Empty", "");
  PrefStore copy;
  copy.SetInt("Stale", 1);  // a key the lines do not name goes
  std::string error;
  ASSERT_TRUE(FillStore(copy, StoreLines(store), error)) << error;
  EXPECT_EQ(copy.DumpSorted(), store.DumpSorted());
  EXPECT_EQ(copy.GetFloat("Left"), 0.1f);
  EXPECT_EQ(copy.GetString("Odd\tkey"), "tab\there\nline\\slash");
  EXPECT_FALSE(copy.HasKey("Stale"));

  // In order: no fields at all, a value that is not a number, a type the format does not have, and
  // a number too large for a 32-bit int. The error has to quote the whole line.
  for (const char* bad : {"no tabs", "Key\tint\tlots", "Key\tdouble\t1", "Key\tint\t99999999999"}) {
    EXPECT_FALSE(FillStore(copy, {bad}, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(PlayFilesTest, DamagedRecordingsNameTheirLine) {
  test::TempDir dir;
  const std::string head = "reaper-row-recording 2\nseed 1\nsize 750 1334\nads \nclock 5\n";
  // A frame line holds the frame's number, its step in seconds and the wall clock.
  const std::string frame = "f 0 0.016 5\n";
  struct Case {
    std::string text;
    const char* says;
  };
  // The quit line holds the clock and the number of frames, so "quit 5 1" fits a text with one
  // frame line and "quit 5 0" one with none. Keeping that count right leaves the intended fault as
  // the one to be reported. The expected words are only a part of the message.
  const Case cases[] = {
      {"", ":1: not a reaper-row recording"},
      {"reaper-row-recording 1\nseed 1\nquit 5\n", ":1: a recording of another format"},
      {head + "f 1 0.016 5\nquit 5 1\n", ":6: frames out of order"},
      {head + "f 0 abc 5\nquit 5 1\n", ":6: frame step \"abc\""},
      {head + "f 0 -1 5\nquit 5 1\n", ":6: frame step \"-1\""},
      {head + frame + "e 0 down 0 1 2\nquit 5 1\n", ":7: event for a frame already stepped"},
      {head + "e 3 focus 0\ne 2 focus 1\nquit 5 0\n", ":7: event for an earlier frame than the one before it"},
      {head + "e 0 jump\nquit 5 0\n", ":6: unknown event \"jump\""},
      {head + "e 0 down 0 1\nquit 5 0\n", ":6: event \"down\" without its values"},
      {head + "e 0 focus 2\nquit 5 0\n", ":6: event \"focus\" without its values"},
      {head + "e 0 down 0 1 2 3\nquit 5 0\n", ":6: event \"down\" without its values"},
      {head + "h 1 xyz\nquit 5 0\n", ":6: hash \"xyz\" is not hexadecimal"},
      {head + "h 2 00ff\nh 1 00ff\nquit 5 0\n", ":7: hash of game second 1 out of order"},
      {head + "size 0 5\nquit 5 0\n", ":6: size \"0 5\" is not two sides from 240 to 8192"},
      {head + "size 750 15\nquit 5 0\n", ":6: size \"750 15\""},
      {head + "size 9000 1334\nquit 5 0\n", ":6: size \"9000 1334\""},
      // Whole numbers are decimal digits only: a stream read "1e5" as 1 and
      // wrapped "-1" round to the largest seed.
      {head + "clock 1e5\nquit 5 0\n", ":6: clock \"1e5\" is not a whole number"},
      {head + "clock 0x10\nquit 5 0\n", ":6: clock \"0x10\""},
      {head + "seed -1\nquit 5 0\n", ":6: seed \"-1\" is not a whole number"},
      {head + "seed 1.5\nquit 5 0\n", ":6: seed \"1.5\""},
      {head + "seed 99999999999999999999\nquit 5 0\n", ":6: seed \"99999999999999999999\""},
      {head + "f 0x1 0.016 5\nquit 5 1\n", ":6: frame line \"0x1 0.016 5\""},
      {head + "f 0 0.016 5e3\nquit 5 1\n", ":6: frame line \"0 0.016 5e3\""},
      {head + "e 0 resize 750 1e3\nquit 5 0\n", ":6: event \"resize\" without its values"},
      {head + "quit 5\n", ":6: quit \"5\" is not the clock"},
      {head + "quit 5 0\n" + frame, ":7: \"f\" line after the quit line"},
      {head + frame, "has no quit line"},
      // The last frame is gone, the quit line still counts it.
      {head + frame + "quit 5 2\n",
       ":7: the recording's frames stop after frame 1 (game second 0), but the run quit "
       "after 2 frames: its last frames were cut"},
  };
  for (const Case& c : cases) {
    const auto file = dir / "r.rec";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Load opens the file. Truncating removes the longer text an earlier case may have left.
    std::ofstream(file, std::ios::trunc) << c.text;
    std::string error;
    EXPECT_FALSE(Recording::Load(file, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n" << error;
  }

  const auto good = dir / "good.rec";
  // The events of a frame stand before its "f" line, because an event for a frame already stepped
  // is refused. The "s" lines may follow the quit line, where an "f" line may not.
  std::ofstream(good, std::ios::trunc)
      << head
      << "p Gold\tstring\t3\ne 0 down 0 10.5 20.25\nf 0 0.0166666675 7\n"
         "e 1 up 0 10.5 -2.5e-05\ne 1 focus 0\nf 1 0.05 -9\nh 1 00ff\nquit 9 2\ns Gold\tstring\t4\n";
  std::string error;
  const auto r = Recording::Load(good, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->bootClock, 5);
  EXPECT_EQ(r->quitClock, 9);
  ASSERT_EQ(r->frames.size(), 2u);
  // Nine significant digits are enough to bring any float back exactly, so this compares for
  // equality.
  EXPECT_EQ(r->frames[0].step, 1.0f / 60.0f);
  EXPECT_EQ(r->frames[1].wall, -9) << "a clock before 1970 is still a clock";
  ASSERT_EQ(r->events.size(), 3u);
  EXPECT_EQ(r->events[0].position.y, 20.25f);
  EXPECT_EQ(r->events[1].position.y, -2.5e-05f);
  EXPECT_EQ(r->events[2].kind, RecordedEvent::Kind::Focus);
  EXPECT_FALSE(r->events[2].focus);
  ASSERT_EQ(r->hashes.size(), 1u);
  // The hash is read as hexadecimal: 00ff is 255.
  EXPECT_EQ(r->hashes[0].value, 0xffu);
  EXPECT_EQ(r->startStore, std::vector<std::string>{"Gold\tstring\t3"});
  EXPECT_EQ(r->endStore, std::vector<std::string>{"Gold\tstring\t4"});
}

// The backend changes the focus in the middle of its events: a window that
// loses and wins back the focus between two frames (a notification, a quick
// switch away) must be written down twice, in its place among the taps.
TEST(PlayFilesTest, TheRecorderNotesEveryFocusChangeInItsPlaceAmongTheInputEvents) {
  test::TempDir dir;
  const auto file = dir / "focus.rec";
  {
    // This block ends before the file is loaded, so the recorder and the engine are gone by then.
    Engine engine;
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, error)) << error;
    recorder.WriteHeader(3, 750, 1334, "", 100, {});
    recorder.ListenToFocus(engine);
    // Frame 0 is written down here, so whatever comes next belongs to frame 1, the first one not
    // yet stepped. In the same way the focus loss after BeginFrame(1) is noted for frame 2,
    // although the recording ends with two frames and has no frame 2.
    recorder.BeginFrame(0, Engine::kFixedStep, 100);
    Input::FeedPointerDown(0, {10, 20});
    engine.SetFocus(false);
    engine.SetFocus(true);
    Input::FeedPointerUp(0, {10, 20});
    recorder.BeginFrame(1, Engine::kFixedStep, 200);
    engine.SetFocus(false);
    engine.Step();
    recorder.Finish(300, 2, {});
    engine.SetFocus(true);  // after the end: not part of the recording
  }
  std::string error;
  const auto r = Recording::Load(file, error);
  ASSERT_TRUE(r) << error;
  using Kind = RecordedEvent::Kind;
  struct Seen {
    long long frame;
    Kind kind;
    bool focus;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // The focus flag is compared for focus events only; for taps it is put down as false.
  for (const RecordedEvent& e : r->events) seen.push_back({e.frame, e.kind, e.kind == Kind::Focus && e.focus});
  const std::vector<Seen> expected = {{1, Kind::Down, false},
                                      {1, Kind::Focus, false},
                                      {1, Kind::Focus, true},
                                      {1, Kind::Up, false},
                                      {2, Kind::Focus, false}};
  EXPECT_TRUE(seen == expected) << "events: " << seen.size();
  EXPECT_EQ(r->frames.size(), 2u);
}

TEST(PlayFilesTest, ChartTicksReadShort) {
  struct Case {
    double value;
    const char* text;
  };
  // 999 stays as it is, 1250 is divided by a thousand and gets a K, 3e9 becomes 3B, and 4.5e15 is
  // written with an exponent instead of a letter.
  for (Case c : {Case{0, "0"}, Case{0.25, "0.25"}, Case{999, "999"}, Case{1250, "1.25K"}, Case{3e9, "3B"},
                 Case{4.5e15, "4.5e+15"}}) {
    EXPECT_EQ(LineChart::Short(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace reaper

namespace reaper {
namespace {

// Whether the chart's red line passes within `slack` pixels above or below (x, y).
bool LineNear(const Bitmap& b, int x, int y, int slack) {
  for (int dy = -slack; dy <= slack; ++dy) {
    const std::uint8_t* p = b.At(x, y + dy);
    // Strong red with little green and blue: a grey, black or white pixel cannot pass, so axes and
    // background in those colours are not taken for the line.
    if (p[0] > 150 && p[1] < 80 && p[2] < 80) return true;
  }
  return false;
}

TEST(PlayFilesTest, ALogChartDrawsGrowthByOrdersOfMagnitudeAsAStraightLine) {
  // Income that grows a thousandfold every half: straight on a log axis,
  // hugging the bottom on a linear one.
  const std::vector<LineChart::Point> points = {{0.0, 1.0}, {0.5, 1e3}, {1.0, 1e6}};
  LineChart chart;
  // These margins must match the plot area that Draw uses; if its layout changes, the sampled
  // points miss the line.
  const int left = 90, right = chart.width - 30, top = 50, bottom = chart.height - 60;
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  chart.logScale = true;
  const Bitmap log = chart.Draw(points);
  EXPECT_TRUE(LineNear(log, midX, midY, 3));
  // A quarter of the way along, the value is 10 to the power 1.5, a quarter of the six orders of
  // magnitude, so the line is a quarter of the way up.
  EXPECT_TRUE(LineNear(log, (left + midX) / 2, (midY + bottom) / 2, 3));
  chart.logScale = false;
  const Bitmap linear = chart.Draw(points);
  EXPECT_FALSE(LineNear(linear, midX, midY, 3));
  // On the linear axis the middle point is 1e3 of 1e6, a thousandth of the height, so the line is
  // still at the bottom edge.
  EXPECT_TRUE(LineNear(linear, midX, bottom - 1, 3));
}

}  // namespace
}  // namespace reaper
