#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Json.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/FieldContext.h"
#include "platform/core/SceneObject.h"

namespace engine {

/// How one component type is read from a bundle template: its type name, how it is added to
/// an object, and its fields, each a name with a setter from a JSON value. A module
/// registers the table of each of its component types with BundleComponentRegistry.
///
///   ComponentFields::Of<BoxCollider>("BoxCollider")
///       .Value("center", &BoxCollider::SetCenter)
///       .Value("isTrigger", &Collider::SetIsTrigger);
///
/// A setter returns false for a value it cannot take; the template then fails to load.
class ComponentFields {
 public:
  using Adder = std::function<Component*(SceneObject& object)>;
  using Setter = std::function<bool(Component& component, const Json& value, const FieldContext& context)>;

  ComponentFields(std::string type_name, Adder adder);

  /// Fields of C, added with AddComponent<C> (for the Transform: the object's own one).
  template <class C>
  [[nodiscard]] static ComponentFields Of(std::string type_name) {
    static_assert(std::is_base_of_v<Component, C>);
    return ComponentFields(std::move(type_name), [](SceneObject& object) -> Component* {
      if constexpr (std::is_same_v<C, Transform>) {
        return &object.GetTransform();
      } else {
        return &object.template AddComponent<C>();
      }
    });
  }

  [[nodiscard]] const std::string& TypeName() const { return type_name_; }
  /// Adds the component to object; null when the adder made none.
  Component* AddTo(SceneObject& object) const { return adder_(object); }
  /// The setter of field; null when the type has no such field.
  [[nodiscard]] const Setter* Find(std::string_view field) const;
  [[nodiscard]] std::size_t FieldCount() const { return setters_.size(); }

  /// Adds (or replaces) a field with a setter of its own.
  ComponentFields& Field(std::string name, Setter setter);

  /// A field set by a function of (C&, value, context) returning false for a bad value.
  template <class C, class F>
  ComponentFields& Custom(std::string name, F fn) {
    return Field(
        std::move(name),
        [fn = std::move(fn)](Component& component, const Json& value, const FieldContext& context) -> bool {
          auto* typed = dynamic_cast<C*>(&component);
          return typed != nullptr && fn(*typed, value, context);
        });
  }

  /// A plain value (number, bool, string, vector, colour, quaternion) through a setter
  /// member of C taking it by value or const reference.
  template <class C, class V>
  ComponentFields& Value(std::string name, void (C::*set)(V)) {
    using Decoded = std::remove_cvref_t<V>;
    return Custom<C>(std::move(name), [set](C& component, const Json& value, const FieldContext&) {
      Decoded decoded{};
      if (!BundleJson::Read(value, decoded)) return false;
      (component.*set)(decoded);
      return true;
    });
  }

  /// An enumeration written as one of names.
  template <class C, class E>
  ComponentFields& Enum(std::string name, void (C::*set)(E), std::vector<std::pair<std::string, E>> names) {
    return Custom<C>(std::move(name),
                     [set, names = std::move(names)](C& component, const Json& value, const FieldContext&) {
                       if (!value.is_string()) return false;
                       for (const auto& [text, option] : names) {
                         if (value.get_ref<const std::string&>() == text) {
                           (component.*set)(option);
                           return true;
                         }
                       }
                       return false;
                     });
  }

  /// Another asset of the same bundle, {"asset": name}, handed to the setter as a shared A;
  /// null also clears the field.
  template <class C, class A>
  ComponentFields& Asset(std::string name, void (C::*set)(std::shared_ptr<A>)) {
    return Custom<C>(std::move(name), [set](C& component, const Json& value, const FieldContext& context) {
      if (value.is_null()) {
        (component.*set)(nullptr);
        return true;
      }
      std::shared_ptr<A> asset = context.Asset<A>(value);
      if (!asset) return false;
      (component.*set)(std::move(asset));
      return true;
    });
  }

 private:
  std::string type_name_;
  Adder adder_;
  std::map<std::string, Setter, std::less<>> setters_;
};

}  // namespace engine
