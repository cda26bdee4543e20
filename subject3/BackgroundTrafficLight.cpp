/*
 * Runs the light as a countdown. Start lights the configured colour, Update takes each frame's
 * time off the current phase, and SwitchTo is the single step that sets colour, time left and lamp
 * objects together, so the three stay in agreement.
 */
#include "subject3/BackgroundTrafficLight.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

std::string BackgroundTrafficLight::TypeName(LampType type) {
  switch (type) {
    case LampType::Green:
      return "Green";
    case LampType::Yellow:
      return "Yellow";
    case LampType::Red:
      return "Red";
  }
  return "Red";
}

float BackgroundTrafficLight::DurationOf(LampType type) const {
  switch (type) {
    case LampType::Green:
      return greenTime;
    case LampType::Yellow:
      return yellowTime;
    case LampType::Red:
      return redTime;
  }
  return redTime;
}

void BackgroundTrafficLight::SwitchTo(LampType type) {
  current_ = type;
  time_left_ = DurationOf(type);
  for (const Lamp& lamp : lamps) {
    // Several lamps may share a colour and light together; an entry whose object is gone is passed
    // over.
    if (engine::SceneObject* object = lamp.lamp.Get()) object->SetActive(lamp.type == type);
  }
}

void BackgroundTrafficLight::Start() {
  SwitchTo(startType);
}

// Overshoot is not carried over: with 0.01 s left and a 0.03 s frame, the next phase still gets
// its full duration.
void BackgroundTrafficLight::Update() {
  time_left_ -= engine::Time::DeltaTime();
  if (time_left_ > 0.0f) return;
  switch (current_) {
    case LampType::Red:
      SwitchTo(LampType::Green);
      break;
    case LampType::Green:
      SwitchTo(LampType::Yellow);
      break;
    case LampType::Yellow:
      SwitchTo(LampType::Red);
      break;
  }
}

void BackgroundTrafficLight::RemapReferences(const engine::CloneMap& map) {
  for (Lamp& lamp : lamps) map.Remap(lamp.lamp);
}
