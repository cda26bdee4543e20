/*
 * Builds the checklist panel's template in code and registers it under a key made from the panel's
 * type name. BuildTaskList creates two pools of rows through BuildRow, one for the item checklist
 * and one for the error list, and hands them to the components that the panel refers to. Rows
 * start with empty text and hidden marks, stacked on one spot; the start position is stored beside
 * each pool. When a panel is copied, RemapReferences redirects its two references.
 */
#include "subject3/TaskListS3.h"

#include <string>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "subject3/S3MissionNormal.h"
#include "subject3/S3MissionSwitcher.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

const Color kFrame{0.1f, 0.12f, 0.16f, 0.85f};
constexpr float kRowWidth = 420.0f;
constexpr int kRowFont = 20;

/// One line of a row's text at the row font: the rows stack by their texts' heights, so
/// the frame is one line high and the row's top is its position.
float LineHeight() {
  // The text is measured on a temporary object, destroyed before returning so that it does not end
  // up in the template. A measured height of 0 falls back to 26.
  engine::SceneObject& probe = engine::SceneObject::Create("LineProbe");
  auto& text = probe.AddComponent<engine::Text>();
  text.SetFontSize(kRowFont);
  text.SetText("行");
  const float measured = text.PreferredHeight();
  engine::Object::DestroyImmediate(probe);
  return measured > 0.0f ? measured : 26.0f;
}

S3MissionComp& BuildRow(RectTransform& parent, const std::string& name, bool with_sign, float line) {
  const Vector2 size{kRowWidth, line};
  RectTransform& rect = HudWidgets::Rect(parent, name, {}, size);
  // With the pivot at the top centre, a row's position is its top edge, so a taller text grows
  // downwards without moving the row.
  rect.SetPivot({0.5f, 1.0f});
  auto& row = rect.Owner().AddComponent<S3MissionComp>();
  row.m_Frame = &HudWidgets::Picture(rect, "Frame", {}, {size.x, size.y - 2.0f}, kFrame);
  // Rows built without a sign never get m_Sign set here, which is why it is tested before being
  // hidden below.
  if (with_sign)
    row.m_Sign = &HudWidgets::Picture(rect, "Sign", {-196.0f, 0.0f}, {14.0f, 14.0f}, Color::kYellow);
  engine::Text& text = HudWidgets::Label(rect, "DescText", "", {0.0f, 0.0f}, {360.0f, size.y}, kRowFont);
  text.SetColor(Color::kWhite);
  row.m_DescText = &text;
  row.m_CheckMark = &HudWidgets::Picture(rect, "CheckMark", {196.0f, 0.0f}, {24.0f, 24.0f}, Color::kGreen);
  row.m_FailedMark = &HudWidgets::Picture(rect, "FailedMark", {196.0f, 0.0f}, {24.0f, 24.0f}, Color::kRed);
  if (row.m_Sign) row.m_Sign->Owner().SetActive(false);
  row.m_CheckMark->Owner().SetActive(false);
  row.m_FailedMark->Owner().SetActive(false);
  return row;
}

void BuildTaskList(engine::SceneObject& root) {
  RectTransform& rect = HudWidgets::Stretch(RectTransform::Ensure(root));
  auto& panel = root.AddComponent<TaskListS3>();
  // Measured once and shared, so the rows of both pools have the same height.
  const float line = LineHeight();

  // The item checklist in the left column, between the mirror above and the wheel's scale
  // below; the driving panel's school name and mirror keep the top.
  RectTransform& practice_rect = HudWidgets::Rect(rect, "PracticeUI", {-720.0f, 180.0f}, {440.0f, 280.0f});
  auto& practice = practice_rect.Owner().AddComponent<S3MissionSwitcher>();
  practice.m_MissionTitle =
      &HudWidgets::Label(practice_rect, "MissionTitle", "", {0.0f, 120.0f}, {440.0f, 36.0f}, 24);
  practice.m_MissionTitle->SetColor(Color::kYellow);
  for (int i = 0; i < TaskListS3::kPracticeRows; ++i) {
    S3MissionComp& row = BuildRow(practice_rect, "Mission" + std::to_string(i), true, line);
    row.GetTransform().SetLocalPosition({0.0f, 98.0f, 0.0f});
    practice.m_MissionList.emplace_back(&row);
  }
  practice.m_BeginPos = {0.0f, 98.0f, 0.0f};
  panel.m_PracticeUI = &practice;

  // The whole-course error list grows down from above the engine key, below the indicator
  // buttons and left of the pedals.
  RectTransform& normal_rect = HudWidgets::Rect(rect, "NormalUI", {-15.0f, -80.0f}, {440.0f, 300.0f});
  auto& normal = normal_rect.Owner().AddComponent<S3MissionNormal>();
  for (int i = 0; i < TaskListS3::kNormalRows; ++i) {
    S3MissionComp& row = BuildRow(normal_rect, "Normal" + std::to_string(i), false, line);
    row.GetTransform().SetLocalPosition({0.0f, 90.0f, 0.0f});
    // Error rows start inactive; the checklist rows above are left active and only their marks are
    // hidden.
    row.Owner().SetActive(false);
    normal.m_MissionList.emplace_back(&row);
  }
  normal.m_BeginPos = {0.0f, 90.0f, 0.0f};
  panel.normal = &normal;
}

}  // namespace

TaskListS3::TaskListS3() {
  UILayer = UIPanelLayerRelevs::MaskLayer;
}

void TaskListS3::RemapReferences(const engine::CloneMap& map) {
  // Without this a copied panel would keep pointing at the template's own children instead of
  // those of the copy.
  map.Remap(m_PracticeUI);
  map.Remap(normal);
}

void TaskListS3::IsExam(bool isView) {
  // Does nothing while the reference is empty.
  if (S3MissionSwitcher* practice = m_PracticeUI.Get()) practice->SetActive(isView);
}

std::string TaskListS3::TemplateKey() {
  return std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<TaskListS3>();
}

void TaskListS3::RegisterTemplates() {
  // The key is looked up first, so calling this again registers nothing twice.
  if (!engine::Templates::IsRegistered(TemplateKey()))
    engine::Templates::Register(TemplateKey(), BuildTaskList);
}
