/*
 * Covers the text formats and the chart of the play tools. Store lines are written from one store
 * and read into another, recordings are loaded from files both damaged and sound, and charts are
 * drawn to a bitmap whose pixels are probed. Failures are checked by their message as well as by
 * the return value, since the message has to point at the offending line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/PrefStore.h"
#include "game/play/LineChart.h"
#include "game/play/SessionRecording.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

TEST(PlayFilesTest, StoreLinesFillAStoreBackExactly) {
  PrefStore store;
  store.SetInt("Level", -7);
  store.SetFloat("Left", 0.1f);
  // The smallest normal float, which comes back exactly only if the text form keeps enough digits
  // and its exponent.
  store.SetFloat("Tiny", 1.17549435e-38f);
  // Tabs separate the fields and line breaks the records, so both must be escaped, and the
  // backslash with them.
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

  // In turn: no fields at all, a value that is not a number, an unknown type, and an integer too
  // large for 32 bits. The error must quote the line.
  for (const char* bad : {"no tabs", "Key\tint\tlots", "Key\tdouble\t1", "Key\tint\t99999999999"}) {
    EXPECT_FALSE(FillStore(copy, {bad}, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(PlayFilesTest, DamagedRecordingsNameTheirLine) {
  test::TempDir dir;
  const std::string head = "reaper-row-recording 1\nseed 1\nsize 750 1334\nads \nclock 5\n";
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"", ":1: not a reaper-row recording"},
      {head + "f 1 0.016 5\nquit 5\n", ":6: frames out of order"},
      {head + "f 0 abc 5\nquit 5\n", ":6: frame step \"abc\""},
      {head + "f 0 -1 5\nquit 5\n", ":6: frame step \"-1\""},
      {head + "f 0 0.016 5\ne 0 down 0 1 2\nquit 5\n", ":7: event for a frame already stepped"},
      {head + "e 0 jump\nquit 5\n", ":6: unknown event \"jump\""},
      {head + "e 0 down 0 1\nquit 5\n", ":6: event \"down\" without its values"},
      {head + "h 1 xyz\nquit 5\n", ":6: hash \"xyz\" is not hexadecimal"},
      {head + "size 0 5\nquit 5\n", ":6: size without two sides"},
      {head + "f 0 0.016 5\n", "has no quit line"},
  };
  for (const Case& c : cases) {
    const auto file = dir / "r.rec";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(file, std::ios::trunc) << c.text;
    std::string error;
    EXPECT_FALSE(Recording::Load(file, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n" << error;
  }

  const auto good = dir / "good.rec";
  std::ofstream(good, std::ios::trunc)
      << head
      << "p Gold\tstring\t3\ne 0 down 0 10.5 20.25\nf 0 0.0166666675 7\n"
         "e 1 up 0 10.5 20.25\ne 1 focus 0\nf 1 0.05 9\nh 1 00ff\nquit 9\ns Gold\tstring\t4\n";
  std::string error;
  const auto r = Recording::Load(good, error);
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(r->frames.size(), 2u);
  // Compared exactly, not nearly: the step has to come back as the very float that was written,
  // 1/60.
  EXPECT_EQ(r->frames[0].step, 1.0f / 60.0f);
  EXPECT_EQ(r->frames[1].wall, 9);
  ASSERT_EQ(r->events.size(), 3u);
  EXPECT_EQ(r->events[0].position.y, 20.25f);
  EXPECT_EQ(r->events[2].kind, RecordedEvent::Kind::Focus);
  EXPECT_FALSE(r->events[2].focus);
  ASSERT_EQ(r->hashes.size(), 1u);
  // Hashes are hexadecimal, so 00ff reads as 255.
  EXPECT_EQ(r->hashes[0].value, 0xffu);
  // The p lines hold the store at the start and the s lines the store at the end, each without its
  // prefix.
  EXPECT_EQ(r->startStore, std::vector<std::string>{"Gold\tstring\t3"});
  EXPECT_EQ(r->endStore, std::vector<std::string>{"Gold\tstring\t4"});
}

TEST(PlayFilesTest, ChartTicksReadShort) {
  struct Case {
    double value;
    const char* text;
  };
  // Thousands become K and billions B; 4.5e15 is past the suffixes and falls back to an exponent.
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
  // Scans one column only. The thresholds accept a range of reds, so blending at the line's edge
  // does not hide it.
  for (int dy = -slack; dy <= slack; ++dy) {
    const std::uint8_t* p = b.At(x, y + dy);
    if (p[0] > 150 && p[1] < 80 && p[2] < 80) return true;
  }
  return false;
}

TEST(PlayFilesTest, ALogChartDrawsGrowthByOrdersOfMagnitudeAsAStraightLine) {
  // Income that grows a thousandfold every half: straight on a log axis,
  // hugging the bottom on a linear one.
  const std::vector<LineChart::Point> points = {{0.0, 1.0}, {0.5, 1e3}, {1.0, 1e6}};
  LineChart chart;
  // These margins must agree with the plot area that Draw uses, or the probes miss the line.
  const int left = 90, right = chart.width - 30, top = 50, bottom = chart.height - 60;
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  chart.logScale = true;
  const Bitmap log = chart.Draw(points);
  // 1e3 is three of the six decades from 1 to 1e6, so it sits at half height. The next probe lies
  // halfway between the first point and this one.
  EXPECT_TRUE(LineNear(log, midX, midY, 3));
  EXPECT_TRUE(LineNear(log, (left + midX) / 2, (midY + bottom) / 2, 3));
  chart.logScale = false;
  const Bitmap linear = chart.Draw(points);
  EXPECT_FALSE(LineNear(linear, midX, midY, 3));
  // On a linear axis 1e3 is a thousandth of 1e6, less than a pixel or so above the bottom edge.
  EXPECT_TRUE(LineNear(linear, midX, bottom - 1, 3));
}

}  // namespace
}  // namespace reaper
