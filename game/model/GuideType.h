/*
 * Numbers the tutorial steps and names them for the save. GuideMgr::NextGuide advances by adding 1
 * to the number, so the values must stay without gaps and FinishGuide must stay highest, since
 * reaching it ends the tutorial.
 */
#pragma once

#include "game/core/EnumNames.h"

namespace reaper {

// The tutorial steps, in order; saved by member name under "CUR_GUIDE".
enum class GuideType : int {
  StartGuide = 0,
  ClickHouseUnlock = 1,
  ClickHouseBuild = 2,
  LookAtGrave = 3,
  ClickGrave = 4,
  ClickUnlockGrave = 5,
  ClickUpgrade = 6,
  UpgradeHire = 7,
  LookAtDeath = 8,
  LookAtGhost = 9,
  LookAtGround = 10,
  ClickPeople = 11,
  FinishGuide = 12,
};

// A step's string is what the save holds, so changing one loses the place of a player stopped
// there.
REAPER_ENUM_NAMES(GuideType, {GuideType::StartGuide, "StartGuide"}, {GuideType::ClickHouseUnlock, "ClickHouseUnlock"},
                  {GuideType::ClickHouseBuild, "ClickHouseBuild"}, {GuideType::LookAtGrave, "LookAtGrave"},
                  {GuideType::ClickGrave, "ClickGrave"}, {GuideType::ClickUnlockGrave, "ClickUnlockGrave"},
                  {GuideType::ClickUpgrade, "ClickUpgrade"}, {GuideType::UpgradeHire, "UpgradeHire"},
                  {GuideType::LookAtDeath, "LookAtDeath"}, {GuideType::LookAtGhost, "LookAtGhost"},
                  {GuideType::LookAtGround, "LookAtGround"}, {GuideType::ClickPeople, "ClickPeople"},
                  {GuideType::FinishGuide, "FinishGuide"});

}  // namespace reaper
