/*
 * Describes to the bundle loader how JSON values are written into MirrorAlign and InvertCamera.
 * MirrorAlignFields builds one table, with a custom reader for each field that is not a plain
 * setter. Register builds the InvertCamera table in place and looks a name up before adding it.
 */
#include "vehicle/cameras/CameraBundleFields.h"

#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/ComponentFields.h"
#include "vehicle/cameras/InvertCamera.h"
#include "vehicle/cameras/MirrorAlign.h"

namespace {

using engine::FieldContext;
using engine::Json;

engine::ComponentFields MirrorAlignFields() {
  engine::ComponentFields fields = engine::ComponentFields::Of<MirrorAlign>("MirrorAlign");
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  // {"object": path}: the object turned while the camera renders; null clears it.
  fields.Custom<MirrorAlign>("Target",
                             [](MirrorAlign& align, const Json& value, const FieldContext& context) {
                               if (value.is_null()) {
                                 align.Target = {};
                                 return true;
                               }
                               // A path that finds no object makes the reader return false and
                               // leaves Target as it was, unlike an explicit null, which clears
                               // it.
                               engine::SceneObject* object = context.Object(value);
                               if (object == nullptr) return false;
                               align.Target = &object->GetTransform();
                               return true;
                             });
  fields.Custom<MirrorAlign>("alignAngle", [](MirrorAlign& align, const Json& value, const FieldContext&) {
    return engine::BundleJson::Read(value, align.alignAngle);
  });
  return fields;
}

}  // namespace

void CameraBundleFields::Register() {
  if (engine::BundleComponentRegistry::Find("MirrorAlign") == nullptr)
    engine::BundleComponentRegistry::Register(MirrorAlignFields());
  // The two names are tested separately, so one that is already registered does not keep the other
  // from being added.
  if (engine::BundleComponentRegistry::Find("InvertCamera") == nullptr) {
    engine::ComponentFields invert = engine::ComponentFields::Of<InvertCamera>("InvertCamera");
    invert.Value("enabled", &engine::Behaviour::SetEnabled);
    engine::BundleComponentRegistry::Register(std::move(invert));
  }
}
