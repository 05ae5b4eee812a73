#pragma once

#include <string_view>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"
#include "game/model/GuideType.h"

namespace reaper {

// Tutorial progress: whether it runs and its current step, both saved. Each
// NextGuide advances one step and announces it with SetGuide.
class GuideMgr : public Singleton<GuideMgr> {
 public:
  static constexpr std::string_view IS_GUIDE = "IS_GUIDE";
  static constexpr std::string_view CUR_GUIDE = "CUR_GUIDE";
  static constexpr std::string_view IS_MERGE_GUIDE = "IS_MERGE_GUIDE";

  // Start-up step 14. A tutorial left half-way resumes at the start of its phase.
  void Init();
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();

  // Where a tutorial interrupted at `step` resumes.
  static GuideType ResumeStep(GuideType step);

  bool IsGuide() const { return m_isGuide; }
  void SetIsGuide(bool value);
  GuideType CurGuideType() const { return m_curGuide; }
  void SetCurGuideType(GuideType step);
  bool IsMergeGuide() const { return m_isMergeGuide; }
  void SetIsMergeGuide(bool value);

  // Bus handlers.
  void NextGuide(MsgArgs args);
  void StartBattle(MsgArgs args);

 private:
  bool m_isGuide = true;
  GuideType m_curGuide = GuideType::StartGuide;
  bool m_isMergeGuide = true;
};

}  // namespace reaper
