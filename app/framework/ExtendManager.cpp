#include "app/framework/ExtendManager.h"

engine::Transform* ExtendManager::FindChindTransformByName(const engine::Transform& root,
                                                           std::string_view child_name) {
  for (engine::Transform* child : root.Children()) {
    if (child->Owner().Name() == child_name) return child;
  }
  for (engine::Transform* child : root.Children()) {
    if (engine::Transform* found = FindChindTransformByName(*child, child_name)) return found;
  }
  return nullptr;
}
