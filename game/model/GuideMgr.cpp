#include "game/model/GuideMgr.h"

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/model/ModelHooks.h"

namespace reaper {

void GuideMgr::Init() {
  m_isGuide = LocalSave::GetBool(IS_GUIDE, true);
  const GuideType saved = LocalSave::GetEnum<GuideType>(CUR_GUIDE, "StartGuide");
  m_curGuide = saved;
  m_isMergeGuide = LocalSave::GetBool(IS_MERGE_GUIDE, true);
  SetCurGuideType(ResumeStep(saved));
  if (m_isGuide && m_curGuide == GuideType::FinishGuide) {
    // The last step and the end flag are written together, so this store was
    // damaged; a tutorial held at its last step would gate the player's input
    // and the flying offers for good.
    Log::Warning("GuideMgr: the tutorial is at FinishGuide but still marked running; it is over");
    SetIsGuide(false);
  }
  InitMsg();
}

GuideType GuideMgr::ResumeStep(GuideType step) {
  switch (step) {
    case GuideType::StartGuide:
    case GuideType::ClickHouseUnlock:
      return GuideType::StartGuide;
    case GuideType::ClickHouseBuild:
      return GuideType::ClickHouseBuild;
    case GuideType::LookAtGrave:
    case GuideType::ClickGrave:
    case GuideType::ClickUnlockGrave:
      return GuideType::LookAtGrave;
    case GuideType::ClickUpgrade:
    case GuideType::UpgradeHire:
      return GuideType::ClickUpgrade;
    case GuideType::LookAtDeath:
    case GuideType::LookAtGhost:
    case GuideType::LookAtGround:
    case GuideType::ClickPeople:
      return GuideType::LookAtDeath;
    case GuideType::FinishGuide:
      return GuideType::FinishGuide;
  }
  // A number outside the steps (a hand-edited save): start the tutorial over.
  Log::Warning("GuideMgr: saved step " + std::to_string(static_cast<int>(step)) +
               " is no tutorial step; starting from StartGuide");
  return GuideType::StartGuide;
}

void GuideMgr::InitMsg() {
  Send::RegisterMsg(SendType::StartBattle, this, &GuideMgr::StartBattle);
  Send::RegisterMsg(SendType::NextGuide, this, &GuideMgr::NextGuide);
}

void GuideMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::StartBattle, this, &GuideMgr::StartBattle);
  Send::UnregisterMsg(SendType::NextGuide, this, &GuideMgr::NextGuide);
}

void GuideMgr::SetIsGuide(bool value) {
  m_isGuide = value;
  LocalSave::SetBool(IS_GUIDE, value);
}

void GuideMgr::SetCurGuideType(GuideType step) {
  m_curGuide = step;
  LocalSave::SetEnum(CUR_GUIDE, step);
}

void GuideMgr::SetIsMergeGuide(bool value) {
  m_isMergeGuide = value;
  LocalSave::SetBool(IS_MERGE_GUIDE, value);
}

void GuideMgr::NextGuide(MsgArgs) {
  if (m_curGuide >= GuideType::FinishGuide) {
    // The senders test the step first; one arriving after the end changes nothing.
    Log::Warning("GuideMgr: NextGuide after the tutorial finished; ignored");
    return;
  }
  SetCurGuideType(static_cast<GuideType>(static_cast<int>(m_curGuide) + 1));
  if (m_curGuide == GuideType::FinishGuide) {
    SetIsGuide(false);
    SaveRequest::Now(SaveReason::TutorialEnd);
  }
  Send::SendMsg(SendType::SetGuide, Send::Empty());
  if (!m_isGuide && ModelHooks::closeGuideWindow) ModelHooks::closeGuideWindow();
}

void GuideMgr::StartBattle(MsgArgs) {
  if (m_isGuide) Send::SendMsg(SendType::SetGuide, Send::Empty());
}

}  // namespace reaper
