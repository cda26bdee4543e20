/*
 * Runs one light as a countdown over three lamp objects. Update waits two frames, then reads the
 * settings row, darkens the lamps and lights the first; from then on ChangeTime counts m_Time down
 * or switches lamp, and ShowDigits draws what is left. The phase is not stored but read back from
 * which lamp object is active, so whatever switches a lamp also moves the cycle. last_active_light
 * is kept beside it so that a restart can put out the lamp lit last.
 */
#include "subject3/S3TrafficLight.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "persistence/entities/RuntimeEntity.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/Subject3Runtime.h"

namespace {

/// The values a light takes from its settings row.
struct LightRow {
  int start_light = 0;
  int time_offset = 0;
  int green_s = 0;
  int red_s = 0;
  int yellow_s = 0;
};

/// The first row of the session's light group keyed by the light's instance id (and, when
/// given, by the stop line's trigger id); none without a session, group or row.
std::optional<LightRow> FindRow(int light_id, std::optional<int> stop_line_id) {
  Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  if (runtime == nullptr) return std::nullopt;
  const auto group = runtime->GetConfigByName(S3TrafficLight::kSettingsGroup);
  if (!group) return std::nullopt;
  for (std::size_t i = 0; i < group->RowCount(); ++i) {
    const RoadEditUnitInfo* row = group->Row(i);
    // m_DeductMarks carries the light's instance id here and m_ID the stop line's trigger id, so
    // several rows may share a light and the first match wins.
    if (row == nullptr || row->m_DeductMarks != light_id) continue;
    if (stop_line_id && row->m_ID != *stop_line_id) continue;
    // The numbers go in by position, so the members of LightRow must stay in the order start,
    // offset, green, red, yellow.
    return LightRow{row->m_Number1, row->m_Number2, row->m_Number3, row->m_Number4, row->m_Number5};
  }
  return std::nullopt;
}

}  // namespace

S3TrafficLight::S3TrafficLight()
    : color_table{engine::Color::kGreen, engine::Color::kRed, engine::Color::kYellow} {}

void S3TrafficLight::Awake() {
  light_entity = engine::Ref<RuntimeEntity>(Owner().GetComponent<RuntimeEntity>());
}

int S3TrafficLight::InstanceId() const {
  return light_entity ? light_entity->InstanceId : 0;
}

void S3TrafficLight::Start() {}

void S3TrafficLight::Update() {
  // The scene and the session's settings are in place only two frames after creation.
  if (!configured_) {
    // The counter starts at 2: two updates only count, the third configures, and the countdown
    // first moves on the fourth.
    if (start_frames_ > 0) {
      --start_frames_;
      return;
    }
    configured_ = true;
    // The placed-object record may be added after this component.
    if (!light_entity) light_entity = engine::Ref<RuntimeEntity>(Owner().GetComponent<RuntimeEntity>());
    OnLoadLightSetting();
    has_digits = !mr_Single.empty() && !mr_Tens.empty();
    // LitLamp reads the phase from the lamps themselves, so one left active by the scene would be
    // taken for the current phase.
    for (int lamp = 0; lamp < 3; ++lamp) SetLampActive(lamp, false);
    ActiveFirstLight();
    return;
  }
  ChangeTime();
  if (has_digits) ShowDigits(m_Time);
}

bool S3TrafficLight::LampLit(int index) const {
  const engine::Transform* lamp = m_Lights[static_cast<std::size_t>(index)].Get();
  return lamp != nullptr && lamp->Owner().ActiveSelf();
}

void S3TrafficLight::SetLampActive(int index, bool active) {
  if (engine::Transform* lamp = m_Lights[static_cast<std::size_t>(index)].Get())
    lamp->Owner().SetActive(active);
}

int S3TrafficLight::LitLamp() const {
  // Red first: the cycle's own order of precedence when a scene lights two at once.
  for (const int lamp : {kRed, kGreen, kYellow}) {
    if (LampLit(lamp)) return lamp;
  }
  return -1;
}

float S3TrafficLight::DurationOf(int lamp) const {
  switch (lamp) {
    case kGreen:
      return greenTime;
    case kYellow:
      return yellowTime;
    default:
      return redTime;
  }
}

void S3TrafficLight::ApplyRow(int start, int offset, int green_s, int red_s, int yellow_s) {
  start_light = start;
  time_offset = offset;
  greenTime = static_cast<float>(green_s);
  redTime = static_cast<float>(red_s);
  yellowTime = static_cast<float>(yellow_s);
}

void S3TrafficLight::OnLoadLightSetting() {
  const std::optional<LightRow> row = FindRow(InstanceId(), std::nullopt);
  if (row) ApplyRow(row->start_light, row->time_offset, row->green_s, row->red_s, row->yellow_s);
}

void S3TrafficLight::OnSettingDirty(int instance_id) {
  const std::optional<LightRow> row = FindRow(InstanceId(), instance_id);
  if (!row) return;
  ApplyRow(row->start_light, row->time_offset, row->green_s, row->red_s, row->yellow_s);
  ActiveFirstLight();
}

void S3TrafficLight::ActiveFirstLight() {
  // A row outside 0..2 would index past the lamps; such a light starts on red.
  if (start_light < kGreen || start_light > kYellow) start_light = kRed;
  // The last lamp goes out before the new one is lit: both can be the same object, and the reverse
  // order would leave it dark.
  if (engine::Transform* last = last_active_light.Get()) last->Owner().SetActive(false);
  SetLampActive(start_light, true);
  const float duration = DurationOf(start_light);
  // The time left stays between 1 second and the full phase: with 30 s of red an offset of 12
  // leaves 18, 45 leaves 1, and -5 is capped at 30. A duration of 0 still gives 1.
  m_Time = std::min(std::max(duration - static_cast<float>(time_offset), 1.0f), std::max(duration, 1.0f));
  const engine::Color& colour = color_table[static_cast<std::size_t>(start_light)];
  for (auto* list : {&mr_Single, &mr_Tens}) {
    for (const engine::Ref<engine::MeshRenderer>& renderer : *list) {
      if (!renderer) continue;
      // Each renderer gets a material of its own, as units and tens need different texture
      // offsets; a shared one would show the same digit twice.
      auto material =
          mr_Mat ? std::make_shared<engine::Material>(*mr_Mat) : std::make_shared<engine::Material>();
      material->SetColor("_Color", colour);
      material->SetTexture("_MainTex", mr_Tex);
      renderer->SetMaterial(std::move(material));
    }
  }
  last_active_light = m_Lights[static_cast<std::size_t>(start_light)];
}

void S3TrafficLight::RecolourDigits(const engine::Color& colour) {
  for (auto* list : {&mr_Single, &mr_Tens}) {
    for (const engine::Ref<engine::MeshRenderer>& renderer : *list) {
      if (!renderer) continue;
      if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
        material->SetColor("_Color", colour);
    }
  }
}

void S3TrafficLight::ChangeTime() {
  if (m_Time > 0.0f) {
    // Running out and switching fall in different frames: 0.01 s left and a 0.02 s frame give
    // -0.01, and the next call switches. The overshoot is dropped, because the new phase starts at
    // its full duration.
    m_Time -= engine::Time::DeltaTime();
    return;
  }
  const int lit = LitLamp();
  // With every lamp out there is no phase to follow, and the cycle holds until something lights
  // one.
  if (lit < 0) return;
  int next = kGreen;
  switch (lit) {
    case kRed:
      next = kGreen;
      break;
    case kGreen:
      next = kYellow;
      break;
    default:
      next = kRed;
      break;
  }
  m_Time = DurationOf(next);
  SetLampActive(next, true);
  SetLampActive(lit, false);
  last_active_light = m_Lights[static_cast<std::size_t>(next)];
  if (has_digits) RecolourDigits(color_table[static_cast<std::size_t>(next)]);
}

void S3TrafficLight::ShowDigits(float seconds) {
  const int n = static_cast<int>(std::ceil(seconds));
  // At zero nothing is drawn and the digits keep their last number until the next phase starts.
  // For 17.2 s n is 18, drawn as units 8 and tens 1.
  if (n == 0) return;
  for (const engine::Ref<engine::MeshRenderer>& renderer : mr_Single) {
    if (!renderer) continue;
    if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
      SetImgLight(*material, n % 10);
  }
  for (const engine::Ref<engine::MeshRenderer>& renderer : mr_Tens) {
    if (!renderer) continue;
    if (const std::shared_ptr<engine::Material> material = renderer->GetMaterial())
      SetImgLight(*material, n / 10);
  }
}

void S3TrafficLight::SetImgLight(engine::Material& mat, int num) {
  engine::Vector2 offset(0.0f, 0.0f);
  if (num >= 1 && num <= 9) {
    // The atlas is stepped by thirds across and sixths down: 5 gives (2/3, -1/6) and 7 gives (1/3,
    // -2/6), while 0 stays at the origin.
    offset = engine::Vector2(static_cast<float>(num % 3) / 3.0f, -static_cast<float>(num / 3) / 6.0f);
  }
  mat.SetTextureOffset("_MainTex", offset);
}

void S3TrafficLight::RemapReferences(const engine::CloneMap& map) {
  // The defaulted copy constructor copies these references as they stand; without the remap a
  // cloned light would go on switching the lamps of its source.
  for (auto& lamp : m_Lights) map.Remap(lamp);
  for (auto& renderer : mr_Single) map.Remap(renderer);
  for (auto& renderer : mr_Tens) map.Remap(renderer);
  map.Remap(last_active_light);
  map.Remap(light_entity);
}
