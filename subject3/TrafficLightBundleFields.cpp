#include "subject3/TrafficLightBundleFields.h"

#include <vector>

#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/ComponentFields.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "subject3/S3TrafficLight.h"

namespace {

using engine::FieldContext;
using engine::Json;

/// [{"object": path}, ...]: the renderers on those objects of the template.
bool ReadRenderers(std::vector<engine::Ref<engine::MeshRenderer>>& out, const Json& value,
                   const FieldContext& context) {
  if (!value.is_array()) return false;
  std::vector<engine::Ref<engine::MeshRenderer>> found;
  for (const Json& item : value) {
    engine::SceneObject* object = context.Object(item);
    engine::MeshRenderer* renderer =
        object != nullptr ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer == nullptr) return false;
    found.emplace_back(renderer);
  }
  out = std::move(found);
  return true;
}

engine::ComponentFields LightFields() {
  engine::ComponentFields fields = engine::ComponentFields::Of<S3TrafficLight>("S3TrafficLight");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  // [green, red, yellow]: the lamp objects, lit while active.
  fields.Custom<S3TrafficLight>("m_Lights",
                                [](S3TrafficLight& light, const Json& value, const FieldContext& context) {
                                  if (!value.is_array() || value.size() != light.m_Lights.size())
                                    return false;
                                  std::array<engine::Ref<engine::Transform>, 3> lamps;
                                  for (std::size_t i = 0; i < lamps.size(); ++i) {
                                    engine::SceneObject* object = context.Object(value[i]);
                                    if (object == nullptr) return false;
                                    lamps[i] = &object->GetTransform();
                                  }
                                  light.m_Lights = lamps;
                                  return true;
                                });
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
                                  if (!engine::BundleJson::Read(value, read) || read < 0 || read > 2)
                                    return false;
                                  light.start_light = read;
                                  return true;
                                });
  fields.Custom<S3TrafficLight>("time_offset",
                                [](S3TrafficLight& light, const Json& value, const FieldContext&) {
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

}  // namespace

void TrafficLightBundleFields::Register() {
  if (engine::BundleComponentRegistry::Find("S3TrafficLight") == nullptr)
    engine::BundleComponentRegistry::Register(LightFields());
}
