/*
 * Shows a car model's lamp states by writing material properties and switching scene lights and
 * lens flares. Start looks up the lights, flares and sound source, then puts the lamps out through
 * the public setters. The main, fog and caution setters write the same flares, light sources,
 * cluster emission and tell-tales, so the latest call wins. Flashing alone runs over time:
 * setTurnLight picks the sides and restarts the timer, and Update advances it and writes what
 * FlashValue returns.
 */
#include "vehicle/lamps/LightControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace {

const engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const engine::Color kCautionBlue{0.62745f, 0.62745f, 1.0f, 1.0f};
constexpr engine::Color32 kHighBeamBlue{160, 160, 255, 255};

// An unassigned material is skipped, so the setters can run on a model that lacks one.
void SetColor(const std::shared_ptr<engine::Material>& material, const engine::Color& color) {
  if (material) material->SetColor(LightControl::kColor, color);
}

void SetFloat(const std::shared_ptr<engine::Material>& material, const char* name, float value) {
  if (material) material->SetFloat(name, value);
}

}  // namespace

void LightControl::Start() {
  const auto light_of = [this](const char* name) -> engine::Light* {
    engine::Transform* child = GetTransform().FindDescendant(name);
    return child != nullptr ? child->Owner().GetComponent<engine::Light>() : nullptr;
  };
  const auto flare_of = [](const engine::Ref<engine::Light>& light) -> engine::LensFlare* {
    return light ? light->GetComponent<engine::LensFlare>() : nullptr;
  };
  // The lights must be found before the flares, because each flare is read from its light's
  // object. A missing child leaves both references empty, and the setters then pass over them.
  leftNearLight = light_of("NearLightL");
  leftFarLight = light_of("FarLightL");
  rightNearLight = light_of("NearLightR");
  rightFarLight = light_of("FarLightR");
  leftNearLF = flare_of(leftNearLight);
  leftFarLF = flare_of(leftFarLight);
  rightNearLF = flare_of(rightNearLight);
  rightFarLF = flare_of(rightFarLight);
  lightSource = GetComponent<engine::AudioSource>();
  // setTurnLight starts the ticking once per call, so the source has to loop to last as long as
  // the flashing.
  if (lightSource) lightSource->SetLoop(true);
  // These calls come after the lookups because the setters skip empty references; run earlier,
  // they would leave the lights and flares in their scene state.
  setTurnLight(false, false);
  setMainLight(0);
  setClearanceLight(false);
}

void LightControl::setTurnLight(bool left, bool right) {
  // Restarting the clock makes each call begin a new flash, even when the same sides are passed
  // again.
  flashTimer = 0.0f;
  isLeft = left;
  isRight = right;
  // Update no longer writes to a side that is off, so its lamp must be darkened here or it would
  // stay at its last flash level.
  if (!isLeft) SetFloat(turnLeftLight, kFlash, 0.0f);
  if (!isRight) SetFloat(turnRightLight, kFlash, 0.0f);
  engine::AudioSource* ticking = lightSource.Get();
  if (ticking == nullptr) return;
  if (isLeft || isRight) {
    ticking->PlayDelayed(kTickDelay);
  } else {
    ticking->Stop();
  }
}

void LightControl::SetFlares(float near_brightness, float far_brightness) {
  for (const auto* flare : {&leftNearLF, &rightNearLF}) {
    if (engine::LensFlare* live = flare->Get()) live->SetBrightness(near_brightness);
  }
  for (const auto* flare : {&leftFarLF, &rightFarLF}) {
    if (engine::LensFlare* live = flare->Get()) live->SetBrightness(far_brightness);
  }
}

void LightControl::SetSources(bool near_on, bool far_on) {
  for (const auto* light : {&leftNearLight, &rightNearLight}) {
    if (engine::Light* live = light->Get()) live->SetEnabled(near_on);
  }
  for (const auto* light : {&leftFarLight, &rightFarLight}) {
    if (engine::Light* live = light->Get()) live->SetEnabled(far_on);
  }
}

void LightControl::SetEmission(float value) {
  SetFloat(turnLeftLight, kEmission, value);
  SetFloat(turnRightLight, kEmission, value);
}

void LightControl::setMainLight(int status) {
  switch (status) {
    case 0:
      SetFlares(0.0f, 0.0f);
      SetSources(false, false);
      SetEmission(-1.0f);
      SetColor(nearLightSign, kBlack);
      SetColor(farLightSign, kBlack);
      break;
    case 1:
      SetFlares(0.5f, 0.5f);
      SetSources(true, false);
      SetEmission(1.0f);
      SetColor(nearLightSign, kWhite);
      SetColor(farLightSign, kBlack);
      break;
    case 2:
      SetFlares(1.0f, 1.0f);
      SetSources(true, true);
      SetEmission(1.0f);
      SetColor(nearLightSign, kWhite);
      SetColor(farLightSign, kHighBeamBlue);
      break;
    default:
      break;
  }
}

void LightControl::setClearanceLight(bool on) {
  SetFloat(turnLeftLight, kClearance, on ? 1.0f : 0.0f);
  SetFloat(turnRightLight, kClearance, on ? 1.0f : 0.0f);
  SetColor(outlineLightSign, on ? kWhite : kBlack);
}

// Switching fog off also puts out a low or high beam set earlier, since it goes through
// setMainLight(0).
void LightControl::setFogLight(bool on) {
  if (!on) {
    setMainLight(0);
    return;
  }
  SetFlares(0.5f, 0.5f);
  SetSources(true, false);
  SetEmission(1.0f);
  SetColor(nearLightSign, kYellow);
  SetColor(farLightSign, kBlack);
}

// The flags act separately: on = true with faron = false lights the high-beam sources while their
// tell-tale stays black.
void LightControl::setCautionLight(bool on, bool near_on, bool faron) {
  SetFlares(near_on ? 1.0f : 0.0f, on ? 1.0f : 0.0f);
  SetSources(near_on, on);
  SetEmission(on ? 1.0f : -1.0f);
  SetColor(nearLightSign, near_on ? kWhite : kBlack);
  SetColor(farLightSign, faron ? kCautionBlue : kBlack);
}

// With flashRound 0.65 the lamp rises until 0.05 s, holds, falls from 0.325 to 0.375 s, then stays
// dark. At t = 0.35 the value is 1 - 0.025 / 0.05 = 0.5.
bool LightControl::FlashValue(float previous, float t, float& value) const {
  const float fall_start = flashRound / 2.0f;
  const float fall_end = fall_start + kFlashEdge;
  if (t < kFlashEdge) {
    value = t / kFlashEdge;
  } else if (previous < kFlashEdge) {
    // The first frame past the rise writes full brightness, because frames seldom land exactly on
    // the edge.
    value = 1.0f;
  } else if (t >= fall_start && t <= fall_end) {
    value = 1.0f - (t - fall_start) / kFlashEdge;
  } else if (previous <= fall_end && t > fall_end) {
    // Likewise, the first frame past the fall writes exact zero; a step from 0.37 to 0.386 would
    // otherwise leave a faint glow.
    value = 0.0f;
  } else {
    // During the hold and the dark part value is untouched, and the material keeps what was last
    // written.
    return false;
  }
  return true;
}

void LightControl::Update() {
  if (!isLeft && !isRight) return;
  // One clock for both clusters: advancing it per cluster would flash the hazard lamps at
  // twice the rate and out of step.
  const float previous = flashTimer;
  flashTimer += engine::Time::UnscaledDeltaTime();
  float value = 0.0f;
  if (FlashValue(previous, flashTimer, value)) {
    if (isLeft) SetFloat(turnLeftLight, kFlash, value);
    if (isRight) SetFloat(turnRightLight, kFlash, value);
  }
  // The overshoot is dropped, so the next frame starts from previous = 0 and enters the rise
  // again.
  if (flashTimer >= flashRound) flashTimer = 0.0f;
}
