/*
 * Runs a two-digit countdown by watching which lamp of the background light on the same object is
 * active. Start finds that light and prepares the digit materials; each Update passes the active
 * lamp's colour to CountdownStep, which either counts down or restarts and recolours. The light is
 * never told about the countdown, so the two stay in step only if their durations match.
 */
#include "subject3/TrafficLightsState.h"

#include <cmath>
#include <string>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "subject3/S3TrafficLight.h"

namespace {

engine::Color ColourOf(BackgroundTrafficLight::LampType type) {
  switch (type) {
    case BackgroundTrafficLight::LampType::Green:
      return engine::Color::kGreen;
    case BackgroundTrafficLight::LampType::Yellow:
      return engine::Color::kYellow;
    case BackgroundTrafficLight::LampType::Red:
      return engine::Color::kRed;
  }
  // Reached only by a value outside the three enumerators.
  return engine::Color::kRed;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // A text of nothing but whitespace has no first character to keep, and substr would throw on
  // npos.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

void TrafficLightsState::Start() {
  // Looked up on the same object; without a light there, Update returns at once.
  tLight = engine::Ref<BackgroundTrafficLight>(Owner().GetComponent<BackgroundTrafficLight>());
  // Assumes green. If another lamp is lit, the first Update sees a change of colour and restarts
  // with that colour's time.
  m_Time = greenTime;
  m_CurrentType = LampType::Green;
  m_LastType = LampType::Green;
  for (auto* list : {&mr_Single, &mr_Tens}) {
    for (const engine::Ref<engine::MeshRenderer>& renderer : *list) {
      if (!renderer) continue;
      std::shared_ptr<engine::Material> material = renderer->GetMaterial();
      if (!material) {
        // A renderer without a material gets its own, because later steps skip renderers that have
        // none.
        material = std::make_shared<engine::Material>();
        renderer->SetMaterial(material);
      }
      material->SetColor("_Color", engine::Color::kGreen);
      material->SetTexture("_MainTex", mr_Tex);
    }
  }
}

void TrafficLightsState::Recolour(const engine::Color& colour) {
  for (auto* list : {&mr_Single, &mr_Tens}) {
    for (const engine::Ref<engine::MeshRenderer>& renderer : *list) {
      if (!renderer) continue;
      if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
        material->SetColor("_Color", colour);
    }
  }
}

void TrafficLightsState::CountdownStep(float delta_s) {
  // The frame of a change only restarts, so yellow begins at exactly 5 and shows 05.
  if (m_CurrentType == m_LastType) {
    m_Time -= delta_s;
  } else {
    switch (m_CurrentType) {
      case LampType::Green:
        m_Time = greenTime;
        break;
      case LampType::Yellow:
        m_Time = yellowTime;
        break;
      case LampType::Red:
        m_Time = redTime;
        break;
    }
    Recolour(ColourOf(m_CurrentType));
  }
  // Rounds up: 24.3 becomes 25, shown as 2 and 5. From 0 down to just above -1 it gives 0, and the
  // last digits stay.
  const int n = static_cast<int>(std::ceil(m_Time));
  if (n == 0) return;
  for (const engine::Ref<engine::MeshRenderer>& renderer : mr_Single) {
    if (!renderer) continue;
    if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
      S3TrafficLight::SetImgLight(*material, n % 10);
  }
  for (const engine::Ref<engine::MeshRenderer>& renderer : mr_Tens) {
    if (!renderer) continue;
    if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
      S3TrafficLight::SetImgLight(*material, n / 10);
  }
}

void TrafficLightsState::Update() {
  const BackgroundTrafficLight* light = tLight.Get();
  if (light == nullptr) return;
  const float delta = engine::Time::DeltaTime();
  for (const BackgroundTrafficLight::Lamp& lamp : light->lamps) {
    const engine::SceneObject* object = lamp.lamp.Get();
    // With no lamp active nothing is stepped, so the time and the three flags keep their last
    // values.
    if (object == nullptr || !object->ActiveSelf()) continue;
    m_CurrentType = lamp.type;
    const std::string name = Trimmed(BackgroundTrafficLight::TypeName(lamp.type));
    lightGreen = name == "Green";
    lightYellow = name == "Yellow";
    lightRed = name == "Red";
    CountdownStep(delta);
    m_LastType = m_CurrentType;
  }
}

void TrafficLightsState::RemapReferences(const engine::CloneMap& map) {
  // The digits and the light must belong to the copy; the texture is shared and needs no
  // remapping.
  for (auto& renderer : mr_Single) map.Remap(renderer);
  for (auto& renderer : mr_Tens) map.Remap(renderer);
  map.Remap(tLight);
}
