#pragma once

#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "subject3/OVERTAKE_STATE.h"

class S3MissionNormal;
class S3MissionSwitcher;
namespace engine {
class CloneMap;
}  // namespace engine

/// The Subject 3 checklist panel: the item checklist and the whole-course error list.
class TaskListS3 : public UIPanelBaseView {
 public:
  /// Rows in each pool of the panel template: the checklist holds the longest item's
  /// sub-checks (overtaking) and its completion row.
  static constexpr int kPracticeRows = OVERTAKE_STATE::OVERTAKE_STATE_NUM + 1;
  static constexpr int kNormalRows = 8;

  TaskListS3();
  TaskListS3(const TaskListS3&) = default;

  engine::Ref<S3MissionSwitcher> m_PracticeUI;
  engine::Ref<S3MissionNormal> normal;

  /// Shows (true) or hides (false) the item checklist.
  void IsExam(bool isView);

  /// Registers the panel's template "UIPrefab/TaskListS3" (idempotent).
  static void RegisterTemplates();
  [[nodiscard]] static std::string TemplateKey();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Started() override {}
};
