/*
 * Describes to the bundle loader how each JSON field of a LightsController1 is read and stored.
 * Register builds the description once through ControllerFields, which pairs field names with
 * reader functions; a reader returns false when its value cannot be used. The lamp entries have a
 * reader of their own, while the light sources and sounds share one reader per kind, driven by
 * tables of member pointers.
 */
#include "vehicle/lamps/LampBundleFields.h"

#include <array>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/ComponentFields.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/lamps/LightsController1.h"

namespace {

using engine::FieldContext;
using engine::Json;

/// [entry, ...] by the entry's index, null for an entry without a lamp; each entry
/// {"renderer": {"object": path}, "color": colour, "uvOn": [4], "uvOff": [4]}.
bool ReadStates(LightsController1& lamps, const Json& value, const FieldContext& context) {
  // A shorter array is accepted and leaves the remaining entries at their defaults; a longer one
  // has no slots to go to and is refused.
  if (!value.is_array() || value.size() > LightsController1::kEntryCount) return false;
  // Filled locally and moved in at the end, so a bad entry halfway through leaves the controller's
  // current states untouched.
  std::vector<LightsController::LightsState> states(LightsController1::kEntryCount);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& entry = value[i];
    // The slot keeps its default state, and later entries keep their index.
    if (entry.is_null()) continue;
    if (!entry.is_object()) return false;
    LightsController::LightsState& state = states[i];
    // Each key is optional, but one that is present must be readable. A renderer path to an object
    // without a MeshRenderer therefore fails the whole list.
    if (const auto found = entry.find("renderer"); found != entry.end()) {
      engine::SceneObject* object = context.Object(*found);
      engine::MeshRenderer* renderer =
          object != nullptr ? object->GetComponent<engine::MeshRenderer>() : nullptr;
      if (renderer == nullptr) return false;
      state.renderer = renderer;
    }
    if (const auto found = entry.find("color");
        found != entry.end() && !engine::BundleJson::Read(*found, state.color))
      return false;
    if (const auto found = entry.find("uvOn");
        found != entry.end() && !engine::BundleJson::Read(*found, state.uvOn))
      return false;
    if (const auto found = entry.find("uvOff");
        found != entry.end() && !engine::BundleJson::Read(*found, state.uvOff))
      return false;
  }
  // Replaces the whole list, so it holds kEntryCount entries afterwards however short the array
  // was.
  lamps.lights_states = std::move(states);
  return true;
}

engine::ComponentFields ControllerFields() {
  engine::ComponentFields fields = engine::ComponentFields::Of<LightsController1>("LightsController1");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  fields.Custom<LightsController1>("lights_states", ReadStates);
  fields.Custom<LightsController1>("flashHz",
                                   [](LightsController1& lamps, const Json& value, const FieldContext&) {
                                     float rate = 0.0f;
                                     // Written as a negated comparison so that NaN is refused
                                     // along with zero and negative rates.
                                     if (!engine::BundleJson::Read(value, rate) || !(rate > 0.0f))
                                       return false;
                                     lamps.flashHz = rate;
                                     return true;
                                   });
  fields.Custom<LightsController1>("light_intensity",
                                   [](LightsController1& lamps, const Json& value, const FieldContext&) {
                                     return engine::BundleJson::Read(value, lamps.light_intensity);
                                   });
  using LightLink = engine::Ref<engine::Light> LightsController::*;
  // Each row pairs a JSON key with the member it fills, so a further light source needs only a row
  // and the array size.
  for (const auto& field : std::array<std::pair<const char*, LightLink>, 4>{{
           {"farLightLeft", &LightsController::farLightLeft},
           {"farLightRight", &LightsController::farLightRight},
           {"nearLightLeft", &LightsController::nearLightLeft},
           {"nearLightRight", &LightsController::nearLightRight},
       }}) {
    const char* const name = field.first;
    // The reader runs long after this loop has ended, so it captures the member pointer by value
    // rather than the row.
    const auto member = field.second;
    fields.Custom<LightsController1>(
        name, [member](LightsController1& lamps, const Json& value, const FieldContext& context) {
          engine::SceneObject* object = context.Object(value);
          engine::Light* light = object != nullptr ? object->GetComponent<engine::Light>() : nullptr;
          // A path that leads to no object and an object without a Light fail alike, and the link
          // keeps its previous value.
          if (light == nullptr) return false;
          // The pointer names a member of LightsController, which also applies to the derived
          // LightsController1.
          lamps.*member = light;
          return true;
        });
  }
  using ClipField = LightsController::Clip LightsController::*;
  // The same scheme for the sounds, with an asset looked up in place of a scene object.
  for (const auto& field : std::array<std::pair<const char*, ClipField>, 6>{{
           {"turnLightsClip", &LightsController::turnLightsClip},
           {"safetyBeltOnClip", &LightsController::safetyBeltOnClip},
           {"safetyBeltOffClip", &LightsController::safetyBeltOffClip},
           {"safeCautionClip", &LightsController::safeCautionClip},
           {"handBrakeUpClip", &LightsController::handBrakeUpClip},
           {"handBrakeDownClip", &LightsController::handBrakeDownClip},
       }}) {
    const char* const name = field.first;
    const auto member = field.second;
    fields.Custom<LightsController1>(
        name, [member](LightsController1& lamps, const Json& value, const FieldContext& context) {
          LightsController::Clip clip = context.Asset<engine::AudioClip>(value);
          // An unresolved clip is refused before the assignment, so the earlier one stays in
          // place.
          if (!clip) return false;
          lamps.*member = std::move(clip);
          return true;
        });
  }
  return fields;
}

}  // namespace

void LampBundleFields::Register() {
  // The lookup makes repeated calls do nothing after the first.
  if (engine::BundleComponentRegistry::Find("LightsController1") == nullptr)
    engine::BundleComponentRegistry::Register(ControllerFields());
}
