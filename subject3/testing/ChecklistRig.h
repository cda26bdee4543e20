#pragma once

// Test support for the checklist panel: the session rig with the panel made from its
// template and a judging logic that receives the rows' failures.

#include <memory>
#include <string>

#include "persistence/teaching/TeachingEnums.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Image.h"
#include "scene/RuntimeEditor.h"
#include "subject3/NormalConfig.h"
#include "subject3/S3MissionComp.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionNormal.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/TaskListS3.h"
#include "subject3/testing/S3CoreRig.h"

namespace checklisttest {

class ChecklistRig : public s3core::SessionRig {
 protected:
  ~ChecklistRig() override { RuntimeEditor::scene_data.reset(); }

  /// The panel from its template; exam with or without the school's exam tips.
  void Open(bool exam = false, bool exam_show_tip = false) {
    editor->subject_mode = exam ? SubjectMode::Exam : SubjectMode::Practice;
    RuntimeEditor::scene_data = std::make_shared<GlobalData>(true);
    RuntimeEditor::scene_data->school3_data.exam_show_tip = exam_show_tip;
    TaskListS3::RegisterTemplates();
    engine::SceneObject& object =
        engine::SceneObject::Instantiate(*engine::Templates::Get(TaskListS3::TemplateKey()));
    panel = object.GetComponent<TaskListS3>();
    world_.Step();
    list = panel->m_PracticeUI.Get();
    normal = panel->normal.Get();
    runtime->DrivingLogic = std::make_unique<Subject3RTLogic>(list, normal);
    logic = runtime->DrivingLogic.get();
  }

  /// Rows with their active flags; each row's marks are 10 and its error text "错误i".
  static S3MissionInfo Info(std::initializer_list<bool> active) {
    S3MissionInfo info;
    int i = 0;
    for (const bool on : active) {
      info.Add("项目" + std::to_string(i), on, 10, "错误" + std::to_string(i), 0, 0);
      ++i;
    }
    return info;
  }

  /// One played frame, then the checklist's update, as the judging logic runs it.
  void Frame() {
    world_.Step();
    list->Run();
  }

  S3MissionComp& RowAt(int index) { return *list->m_MissionList.at(static_cast<std::size_t>(index)); }
  static bool Checked(const S3MissionComp& row) {
    return row.m_CheckMark && row.m_CheckMark->Owner().ActiveSelf();
  }
  static bool Crossed(const S3MissionComp& row) { return row.IsFailed(); }
  static float Y(const S3MissionComp& row) { return row.GetTransform().LocalPosition().y; }

  TaskListS3* panel = nullptr;
  S3MissionSwitcher* list = nullptr;
  S3MissionNormal* normal = nullptr;
  Subject3RTLogic* logic = nullptr;
};

}  // namespace checklisttest
