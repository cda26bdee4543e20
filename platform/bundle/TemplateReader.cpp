/*
 * Builds a template's object tree from JSON in two passes. The first creates objects and
 * components from the root down and queues an entry for each component it adds; the second goes
 * through the queue and applies the field values with setters from the component's table. The
 * queue points into the JSON, so the description must stay alive and unchanged until the build
 * ends. A failure in either pass ends the build and destroys the root if it still exists.
 */
#include "platform/bundle/TemplateReader.h"

#include <exception>
#include <vector>

#include "platform/base/Log.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/FieldContext.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A component waiting for its fields. Time passes between queueing and use, so both Refs are
// tested again before the component is touched.
struct PendingFields {
  Ref<Component> component;
  Ref<SceneObject> object;
  /// A later entry may replace the transform (a RectTransform); its fields then go to the
  /// object's transform of the moment.
  bool is_transform;
  const ComponentFields* table;
  const Json* description;
  std::string where;
};

// Serves a single build: the object count and the queue are not reset, and the asset name is held
// by reference, so the caller's string must outlive the builder.
class Builder {
 public:
  Builder(const std::string& asset_name, std::size_t max_objects, std::string* reason)
      : asset_name_(asset_name), max_objects_(max_objects), reason_(reason) {}

  [[nodiscard]] std::size_t Objects() const { return objects_; }

  // Keeps the first text, so an exact message from deep in the tree is not replaced by a general
  // one added on the way out. The caller's string must therefore be empty at the start.
  bool Fail(std::string text) {
    if (reason_ != nullptr && reason_->empty()) *reason_ = std::move(text);
    return false;
  }

  // Reads one object's own settings and components, then its children; depth is bounded.
  bool BuildObject(const Json& description, SceneObject& object, std::size_t depth, const std::string& path) {
    if (!description.is_object()) return Fail("object '" + path + "' is not a JSON object");
    if (depth > BundleLimits::kMaxTemplateDepth) return Fail("the object tree is deeper than the limit");
    // The object at hand is counted before both limits are tested, and the root counts as 1: with
    // max_objects_ at 3, the fourth object is refused.
    if (++objects_ > BundleLimits::kMaxTemplateObjects)
      return Fail("the template has more objects than the limit");
    if (objects_ > max_objects_) {
      return Fail("the template's objects do not fit in what is left of the bundle's budget of " +
                  std::to_string(BundleLimits::kMaxDecodedBytes) + " bytes");
    }
    if (const auto tag = description.find("tag"); tag != description.end()) {
      std::string text;
      if (!BundleJson::Read(*tag, text) || text.size() > BundleLimits::kMaxNameLength) {
        return Fail("object '" + path + "' has a bad tag");
      }
      object.SetTag(std::move(text));
    }
    if (const auto layer = description.find("layer"); layer != description.end()) {
      int value = 0;
      // Layers run from 0 to 31; an absent one leaves the object's default, as with tag and
      // active.
      if (!BundleJson::Read(*layer, value) || value < 0 || value > 31)
        return Fail("object '" + path + "' has a bad layer");
      object.SetLayer(value);
    }
    if (const auto active = description.find("active"); active != description.end()) {
      bool value = true;
      if (!BundleJson::Read(*active, value)) return Fail("object '" + path + "' has a bad active flag");
      object.SetActive(value);
    }
    if (const auto components = description.find("components"); components != description.end()) {
      if (!components->is_array() || components->size() > BundleLimits::kMaxComponentsPerObject) {
        return Fail("object '" + path + "' has a bad component list");
      }
      for (const Json& component : *components) {
        if (!AddComponent(component, object, path)) return false;
      }
    }
    if (const auto children = description.find("children"); children != description.end()) {
      if (!children->is_array()) return Fail("object '" + path + "' has a bad child list");
      for (const Json& child : *children) {
        std::string name;
        if (!child.is_object() || !ReadName(child, name))
          return Fail("a child of '" + path + "' has a bad name");
        // The transform is asked for here, after the components were added, so children attach to
        // the one in force even if a component replaced the original.
        SceneObject& created = SceneObject::Create(name, object.GetTransform());
        if (!BuildObject(child, created, depth + 1, path + "/" + name)) return false;
      }
    }
    return true;
  }

  bool AddComponent(const Json& description, SceneObject& object, const std::string& path) {
    if (!description.is_object()) return Fail("a component of '" + path + "' is not a JSON object");
    const auto type = description.find("type");
    if (type == description.end() || !type->is_string())
      return Fail("a component of '" + path + "' has no type");
    const auto& type_name = type->get_ref<const std::string&>();
    const ComponentFields* table = BundleComponentRegistry::Find(type_name);
    // An unknown type costs only a warning. Nothing is queued for it, so its fields are passed
    // over too and the rest of the template still loads.
    if (table == nullptr) {
      Log::Warning("AssetBundle: template '" + asset_name_ + "', object '" + path +
                   "': unknown component type '" + type_name.substr(0, BundleLimits::kMaxNameLength) +
                   "' skipped");
      return true;
    }
    Component* component = table->AddTo(object);
    if (component == nullptr) return Fail("object '" + path + "': cannot add a " + type_name);
    // Compared after AddTo, so a component that has just become the object's transform is
    // recognised by identity, whatever its type name.
    const bool is_transform = component == &object.GetTransform();
    pending_.push_back({Ref<Component>(component), Ref<SceneObject>(&object), is_transform, table,
                        &description, path + " " + type_name});
    return true;
  }

  // Runs once the whole tree exists, so the context given to setters covers objects described
  // later than the field being set.
  bool SetFields(SceneObject& root, AssetBundle& bundle) {
    const FieldContext context(root, bundle);
    for (const PendingFields& pending : pending_) {
      // Tested for each entry, because a setter run for an earlier one may have destroyed the
      // object.
      if (!pending.object)
        return Fail(pending.where + ": the object was destroyed while the template was read");
      Component* component = pending.is_transform ? &pending.object->GetTransform() : pending.component.Get();
      if (component == nullptr)
        return Fail(pending.where + ": the component was destroyed while the template was read");
      for (const auto& [field, value] : pending.description->items()) {
        if (field == "type") continue;
        const ComponentFields::Setter* setter = pending.table->Find(field);
        if (setter == nullptr) {
          Log::Warning("AssetBundle: template '" + asset_name_ + "', " + pending.where + ": unknown field '" +
                       field.substr(0, BundleLimits::kMaxNameLength) + "' skipped");
          continue;
        }
        // A known field with an unsuitable value fails the whole build, whereas an unknown field
        // is only skipped.
        if (!(*setter)(*component, value, context)) {
          return Fail(pending.where + ": field '" + field + "' cannot take " + BundleJson::Describe(value));
        }
      }
    }
    return true;
  }

  static bool ReadName(const Json& description, std::string& name) {
    const auto found = description.find("name");
    if (found == description.end()) {
      name = SceneObject::kDefaultName;
      return true;
    }
    // A missing name gets the default, but one that is present must be valid. Names are joined
    // with / in the paths used in messages, so a name containing one would look like two levels.
    return BundleJson::Read(*found, name) && !name.empty() && name.size() <= BundleLimits::kMaxNameLength &&
           name.find('/') == std::string::npos;
  }

 private:
  const std::string& asset_name_;
  const std::size_t max_objects_;
  std::string* reason_;
  std::size_t objects_ = 0;
  std::vector<PendingFields> pending_;
};

}  // namespace

Ref<SceneObject> TemplateReader::Build(AssetBundle& bundle, const std::string& asset_name,
                                       const Json& description, std::size_t max_objects, std::size_t& objects,
                                       std::string* reason) {
  // Stays zero on each failure; the real count is written only on success.
  objects = 0;
  if (World::CurrentOrNull() == nullptr) {
    if (reason != nullptr) *reason = "there is no World to keep the template in";
    return {};
  }
  Builder builder(asset_name, max_objects, reason);
  std::string name;
  if (!description.is_object() || !Builder::ReadName(description, name)) {
    builder.Fail("the template's root is not an object with a valid name");
    return {};
  }
  SceneObject& root = SceneObject::CreateTemplate(name);
  const Ref<SceneObject> handle(&root);
  bool built = false;
  try {
    // The handle is tested after each pass because a component or setter may destroy the root; the
    // plain reference must not be used after that.
    built = builder.BuildObject(description, root, 1, name) && handle && builder.SetFields(root, bundle) &&
            handle;
  } catch (const std::exception& e) {
    // Another module's setter may use the JSON API in a way that throws on an odd value.
    builder.Fail(std::string("a field setter failed: ") + e.what());
  }
  if (!built) {
    if (handle) Object::DestroyImmediate(handle.Get());
    // Has an effect only if no text was set before, as when both passes succeeded but the handle
    // came back empty.
    builder.Fail("the template was destroyed while it was read");
    return {};
  }
  objects = builder.Objects();
  return handle;
}

}  // namespace engine
