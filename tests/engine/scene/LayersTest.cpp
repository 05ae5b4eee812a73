/*
 * Checks that built-in layer names keep fixed numbers, unknown names get new ones from 8 up, and
 * layer numbers out of range give an empty mask.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

TEST(LayersTest, NamesMapToFixedOrNewLayersAndAnEmptyNameToDefault) {
  test::LogCapture log;
  // Registered before the table is built, so its row tests a repeated lookup.
  const int first = Layers::NameToLayer("LayersTestFirst");
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {
      {"Default", 0}, {"TransparentFX", 1},       {"Ignore Raycast", 2}, {"Water", 4},
      {"UI", 5},      {"LayersTestFirst", first},  // asked again: the same number
      {"", 0},                                     // not one of the unnamed slots 3, 6 or 7
  };
  for (const Case& c : cases) EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << "\"" << c.name << "\"";
  EXPECT_GE(first, 8);
  EXPECT_EQ(Layers::LayerToName(first), "LayersTestFirst");
  EXPECT_TRUE(log.Contains("empty layer name"));
  // A mask has 32 bits, and shifting by 32 or -1 would be undefined behaviour.
  EXPECT_EQ(Layers::Mask(32), 0u);
  EXPECT_EQ(Layers::Mask(-1), 0u);
}

}  // namespace
}  // namespace reaper
