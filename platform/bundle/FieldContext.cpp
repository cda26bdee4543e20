/*
 * Decodes the two reference shapes that template fields use, {"object": path} and {"asset": name},
 * refusing objects with any further key.
 */
#include "platform/bundle/FieldContext.h"

namespace engine {

SceneObject* FieldContext::Object(const Json& reference) const {
  if (!reference.is_object() || reference.size() != 1) return nullptr;
  const auto found = reference.find("object");
  if (found == reference.end() || !found->is_string()) return nullptr;
  const auto& path = found->get_ref<const std::string&>();
  // Both spellings mean the root itself and are answered here, without a search; other paths are
  // looked up from the root's transform.
  if (path.empty() || path == ".") return &root_;
  Transform* target = root_.GetTransform().Find(path);
  return target == nullptr ? nullptr : &target->Owner();
}

std::string FieldContext::AssetName(const Json& reference) {
  if (!reference.is_object() || reference.size() != 1) return {};
  const auto found = reference.find("asset");
  if (found == reference.end() || !found->is_string()) return {};
  return found->get<std::string>();
}

}  // namespace engine
