/*
 * Describes to the bundle loader how the JSON fields of four light and sign components are read
 * into their members. Each builder returns a ComponentFields table that maps a field name to a
 * reader, and Register passes the tables to the registry. A reader returns false to reject a
 * value, which makes the template fail. Readers of lists fill a local list first and assign it
 * only when each entry has been resolved, so a rejected list leaves the component as it was.
 */
#include "subject3/TrafficLightBundleFields.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/ComponentFields.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "subject3/BackgroundTrafficLight.h"
#include "subject3/S3TrafficLight.h"
#include "subject3/SignsControl.h"
#include "subject3/TrafficLightsState.h"

namespace {

using engine::FieldContext;
using engine::Json;

/// [{"object": path}, ...]: the renderers on those objects of the template.
bool ReadRenderers(std::vector<engine::Ref<engine::MeshRenderer>>& out, const Json& value,
                   const FieldContext& context) {
  // An empty array is accepted and gives an empty list; a value that is not an array is rejected.
  if (!value.is_array()) return false;
  std::vector<engine::Ref<engine::MeshRenderer>> found;
  for (const Json& item : value) {
    engine::SceneObject* object = context.Object(item);
    engine::MeshRenderer* renderer =
        object != nullptr ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    // An object without a MeshRenderer is rejected just like a path that finds no object, so the
    // list never holds an empty reference.
    if (renderer == nullptr) return false;
    found.emplace_back(renderer);
  }
  out = std::move(found);
  return true;
}

// The judged light is read more strictly than the background light: its durations must not be
// negative and its start lamp must be an index into the three lamps.
engine::ComponentFields LightFields() {
  engine::ComponentFields fields = engine::ComponentFields::Of<S3TrafficLight>("S3TrafficLight");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  // [green, red, yellow]: the lamp objects, lit while active.
  fields.Custom<S3TrafficLight>("m_Lights",
                                [](S3TrafficLight& light, const Json& value, const FieldContext& context) {
                                  // The count must match exactly, because a lamp's position in the
                                  // array decides its colour. Two or four entries are rejected.
                                  if (!value.is_array() || value.size() != light.m_Lights.size())
                                    return false;
                                  // Collected apart from the light: if the third path fails, the
                                  // first two lamps have not been overwritten.
                                  std::array<engine::Ref<engine::Transform>, 3> lamps;
                                  for (std::size_t i = 0; i < lamps.size(); ++i) {
                                    engine::SceneObject* object = context.Object(value[i]);
                                    if (object == nullptr) return false;
                                    lamps[i] = &object->GetTransform();
                                  }
                                  light.m_Lights = lamps;
                                  return true;
                                });
  // Makes a reader for one duration member. The member pointer is captured by value, since the
  // returned reader is used after this call has ended. The number is read into a local first, so a
  // rejected -1 leaves the default in place; 0 is accepted.
  const auto seconds = [](float S3TrafficLight::*member) {
    return [member](S3TrafficLight& light, const Json& value, const FieldContext&) {
      float read = 0.0f;
      if (!engine::BundleJson::Read(value, read) || read < 0.0f) return false;
      light.*member = read;
      return true;
    };
  };
  fields.Custom<S3TrafficLight>("greenTime", seconds(&S3TrafficLight::greenTime));
  fields.Custom<S3TrafficLight>("redTime", seconds(&S3TrafficLight::redTime));
  fields.Custom<S3TrafficLight>("yellowTime", seconds(&S3TrafficLight::yellowTime));
  fields.Custom<S3TrafficLight>("start_light",
                                [](S3TrafficLight& light, const Json& value, const FieldContext&) {
                                  int read = 0;
                                  // Only 0, 1 and 2 index the three lamps, so -1 and 3 are both
                                  // rejected here.
                                  if (!engine::BundleJson::Read(value, read) || read < 0 || read > 2)
                                    return false;
                                  light.start_light = read;
                                  return true;
                                });
  fields.Custom<S3TrafficLight>("time_offset",
                                [](S3TrafficLight& light, const Json& value, const FieldContext&) {
                                  // There is no range check: a negative offset is a legal value,
                                  // which the light itself has to limit when it works out its
                                  // first phase.
                                  return engine::BundleJson::Read(value, light.time_offset);
                                });
  fields.Custom<S3TrafficLight>("mr_Single",
                                [](S3TrafficLight& light, const Json& value, const FieldContext& context) {
                                  return ReadRenderers(light.mr_Single, value, context);
                                });
  fields.Custom<S3TrafficLight>("mr_Tens",
                                [](S3TrafficLight& light, const Json& value, const FieldContext& context) {
                                  return ReadRenderers(light.mr_Tens, value, context);
                                });
  fields.Custom<S3TrafficLight>("mr_Mat",
                                [](S3TrafficLight& light, const Json& value, const FieldContext& context) {
                                  // The result is stored before it is tested, so a failed lookup
                                  // leaves mr_Mat null as well as rejecting the field. The texture
                                  // below works the same way.
                                  light.mr_Mat = context.Asset<engine::Material>(value);
                                  return light.mr_Mat != nullptr;
                                });
  fields.Custom<S3TrafficLight>("mr_Tex",
                                [](S3TrafficLight& light, const Json& value, const FieldContext& context) {
                                  light.mr_Tex = context.Asset<engine::Texture2D>(value);
                                  return light.mr_Tex != nullptr;
                                });
  return fields;
}

/// A phase duration in seconds: any number (a phase of 0 or less lasts one frame).
template <class C>
auto Seconds(float C::*member) {
  // Reads straight into the member without a range check, unlike the reader in LightFields. It is
  // a template so that the background light and the countdown can share it.
  return [member](C& component, const Json& value, const FieldContext&) {
    return engine::BundleJson::Read(value, component.*member);
  };
}

// Turns a stored colour name into its enumerator by comparing it with TypeName, so the names are
// spelled in one place. The match is exact: "Green" is found, while "green" and "Blue" give
// nullopt.
std::optional<BackgroundTrafficLight::LampType> LampTypeOf(const Json& value) {
  using Type = BackgroundTrafficLight::LampType;
  // Tested first because get_ref below needs the value to hold a string.
  if (!value.is_string()) return std::nullopt;
  for (const Type type : {Type::Green, Type::Yellow, Type::Red})
    if (value.get_ref<const std::string&>() == BackgroundTrafficLight::TypeName(type)) return type;
  return std::nullopt;
}

engine::ComponentFields BackgroundLightFields() {
  using Light = BackgroundTrafficLight;
  engine::ComponentFields fields = engine::ComponentFields::Of<Light>("BackgroundTrafficLight");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  // [{"lamp": {"object": path}, "type": "Green" | "Yellow" | "Red"}, ...]: the lamps and their
  // colours.
  fields.Custom<Light>("lamps", [](Light& light, const Json& value, const FieldContext& context) {
    if (!value.is_array()) return false;
    std::vector<Light::Lamp> lamps;
    for (const Json& item : value) {
      // Both keys are checked before they are indexed, because looking up an absent key in a const
      // object is not allowed.
      if (!item.is_object() || !item.contains("lamp") || !item.contains("type")) return false;
      engine::SceneObject* object = context.Object(item["lamp"]);
      const std::optional<Light::LampType> type = LampTypeOf(item["type"]);
      // One unresolved lamp or unknown colour rejects the whole list, so a light never runs with
      // part of its lamps.
      if (object == nullptr || !type) return false;
      lamps.push_back({engine::Ref<engine::SceneObject>(object), *type});
    }
    // Replaces the whole list and keeps the template's order, so lamps[0] is the first entry in
    // the file.
    light.lamps = std::move(lamps);
    return true;
  });
  fields.Custom<Light>("greenTime", Seconds(&Light::greenTime));
  fields.Custom<Light>("yellowTime", Seconds(&Light::yellowTime));
  fields.Custom<Light>("redTime", Seconds(&Light::redTime));
  fields.Custom<Light>("startType", [](Light& light, const Json& value, const FieldContext&) {
    // Goes through the same names as the lamps, so the start colour and the lamp colours cannot be
    // spelled differently.
    const std::optional<Light::LampType> type = LampTypeOf(value);
    if (!type) return false;
    light.startType = *type;
    return true;
  });
  return fields;
}

// Only the digits, their texture and the durations are stored. The light that the countdown
// follows is not a field here: the component looks it up on its own object when it starts.
engine::ComponentFields CountdownFields() {
  using Countdown = TrafficLightsState;
  engine::ComponentFields fields = engine::ComponentFields::Of<Countdown>("TrafficLightsState");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  fields.Custom<Countdown>("mr_Single",
                           [](Countdown& countdown, const Json& value, const FieldContext& context) {
                             return ReadRenderers(countdown.mr_Single, value, context);
                           });
  fields.Custom<Countdown>("mr_Tens",
                           [](Countdown& countdown, const Json& value, const FieldContext& context) {
                             return ReadRenderers(countdown.mr_Tens, value, context);
                           });
  fields.Custom<Countdown>("mr_Tex",
                           [](Countdown& countdown, const Json& value, const FieldContext& context) {
                             countdown.mr_Tex = context.Asset<engine::Texture2D>(value);
                             return countdown.mr_Tex != nullptr;
                           });
  fields.Custom<Countdown>("greenTime", Seconds(&Countdown::greenTime));
  fields.Custom<Countdown>("yellowTime", Seconds(&Countdown::yellowTime));
  fields.Custom<Countdown>("redTime", Seconds(&Countdown::redTime));
  return fields;
}

/// The signs are the object's children, found when it starts.
engine::ComponentFields SignsFields() {
  // Only the enabled switch is stored, so adding a sign to a template means adding a child object,
  // not a field.
  engine::ComponentFields fields = engine::ComponentFields::Of<SignsControl>("SignsControl");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  return fields;
}

}  // namespace

void TrafficLightBundleFields::Register() {
  // Each builder runs on every call, because the type name used for the lookup comes from the
  // finished table. If that name is already registered, the new table is dropped and the first one
  // stays. A new component type needs a builder above and an entry in this list.
  for (engine::ComponentFields (*fields)() :
       {&LightFields, &BackgroundLightFields, &CountdownFields, &SignsFields}) {
    engine::ComponentFields made = fields();
    if (engine::BundleComponentRegistry::Find(made.TypeName()) == nullptr)
      engine::BundleComponentRegistry::Register(std::move(made));
  }
}
