/*
 * Shows a developer the state of one subject item in five text fields that Awake finds by child
 * name. Init must come first for an item: it makes the object active, and OnUpdate, MissionSuccess
 * and MissionFailed return at once while it is inactive. OnUpdate then refreshes the distance and
 * engine speed, and one of the two result calls fills the error lines and colours the text. A text
 * that was not found is passed over, so a partial layout still works.
 */
#include "subject3/S3DegugError.h"

#include <cstddef>

#include "app/framework/ExtendManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "subject3/S3MissionComp.h"
#include "subject3/S3MissionNormal.h"
#include "vehicle/CarStateInfo.h"

namespace {

// std::to_string gives six decimals, so 12.5 arrives as "12.500000" and becomes "12.5". Zeros go
// before the point: 30 becomes "30." and then "30". The zeros of a whole number such as 30 are
// kept because the search stops at the point.
std::string Number(float value) {
  std::string text = std::to_string(value);
  // Shortest form: no trailing zeros, no lone decimal point.
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

void S3DegugError::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_MissionTitle);
  map.Remap(m_RunDistance);
  map.Remap(m_ErrorText1);
  map.Remap(m_ErrorText2);
  map.Remap(m_DebugMessage);
}

void S3DegugError::Awake() {
  engine::Transform& root = GetTransform();
  m_MissionTitle = ExtendManager::FindChindComponentByName<engine::Text>(root, "MissionTitle");
  m_RunDistance = ExtendManager::FindChindComponentByName<engine::Text>(root, "RunDistance");
  m_ErrorText1 = ExtendManager::FindChindComponentByName<engine::Text>(root, "ErrorText1");
  m_ErrorText2 = ExtendManager::FindChindComponentByName<engine::Text>(root, "ErrorText2");
  m_DebugMessage = ExtendManager::FindChindComponentByName<engine::Text>(root, "DebugMessage");
  SetText(m_DebugMessage, {});
}

bool S3DegugError::Shown() const {
  return Owner().ActiveSelf();
}

void S3DegugError::Colour(const engine::Color& colour) {
  for (const auto* text : {&m_MissionTitle, &m_RunDistance, &m_ErrorText1, &m_ErrorText2}) {
    if (*text) (*text)->SetColor(colour);
  }
}

void S3DegugError::Init(const std::string& name, float maxDistance, const NormalConfig& config) {
  static_cast<void>(config);
  Owner().SetActive(true);
  Colour(engine::Color::kWhite);
  SetText(m_RunDistance, {});
  SetText(m_ErrorText1, {});
  SetText(m_ErrorText2, {});
  SetText(m_MissionTitle, name + "：项目距离 " + Number(maxDistance) + " 米");
}

void S3DegugError::ShowMessage(const std::string& message) {
  SetText(m_DebugMessage, message);
}

// Clears both error lines, so a result stays readable until the next update, while its colour
// stays until Init. The engine speed also replaces any text set by ShowMessage; without a car it
// reads 0.
void S3DegugError::OnUpdate(float distance) {
  if (!Shown()) return;
  SetText(m_RunDistance, "当前距离：" + Number(distance) + " 米");
  SetText(m_ErrorText1, {});
  SetText(m_ErrorText2, {});
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  const int rpm = car != nullptr ? static_cast<int>(car->StateRPM()) : 0;
  SetText(m_DebugMessage, "发动机转速 =  " + std::to_string(rpm));
}

void S3DegugError::MissionSuccess(const std::string& message) {
  static_cast<void>(message);
  if (!Shown()) return;
  SetText(m_ErrorText1, "常规失败项：无");
  SetText(m_ErrorText2, "通用失败项：无");
  Colour(engine::Color::kGreen);
}

void S3DegugError::MissionFailed(const std::string& message, const std::vector<float>& curState,
                                 const S3MissionNormal* tipNormal) {
  static_cast<void>(message);
  if (!Shown()) return;
  constexpr float kPassed = 9999.0f;
  std::string first = "常规失败项：";
  for (std::size_t i = 0; i < curState.size(); ++i) {
    // The comparison is exact: any value other than 9999 is listed, whether still open or failed.
    // For {9999, -1, 0, 9999} the line ends in " id=1 id=2".
    if (curState[i] != kPassed) first += " id=" + std::to_string(i);
  }
  std::string second = "通用失败项：";
  if (tipNormal != nullptr) {
    for (std::size_t i = 0; i < tipNormal->m_MissionList.size(); ++i) {
      const S3MissionComp* row = tipNormal->m_MissionList[i].Get();
      // The id is the row's position in the list, not the error kind: kinds 19 and 14 reported in
      // that order read as id=0 and id=1.
      if (row != nullptr && row->IsFailed()) second += " id=" + std::to_string(i);
    }
  }
  SetText(m_ErrorText1, first);
  SetText(m_ErrorText2, second);
  Colour(engine::Color::kRed);
}
