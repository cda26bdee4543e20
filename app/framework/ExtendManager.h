#pragma once

#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/TypeFullName.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

/// Static helpers: descendant lookup by name and list shuffling.
class ExtendManager {
 public:
  ExtendManager() = delete;

  /// The descendant of root named child_name: the first direct child of that name, else
  /// the same search in each child's subtree in child order (the first hit wins). The root
  /// itself never matches. Null when there is none.
  [[nodiscard]] static engine::Transform* FindChindTransformByName(const engine::Transform& root,
                                                                   std::string_view child_name);

  /// The T component of the descendant found as above; null, with the error log
  /// "在<root>没找到组件<T>", when there is no such descendant or it has no T.
  template <class T>
  [[nodiscard]] static T* FindChindComponentByName(const engine::Transform& root,
                                                   std::string_view child_name) {
    engine::Transform* found = FindChindTransformByName(root, child_name);
    T* component = found != nullptr ? found->Owner().GetComponent<T>() : nullptr;
    if (component == nullptr) {
      engine::Log::Error("在" + root.Owner().Name() + "没找到组件" + ManagerTools::TypeShortName<T>());
    }
    return component;
  }

  /// Reorders list in place: each element, in order, is inserted into a working list at an
  /// index drawn uniformly from 0 to the working list's count - 1 (0 while it is empty), so
  /// no element is ever appended at the end: the first element always ends up last.
  template <class T>
  static void RandomList(std::vector<T>& list) {
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::vector<T> working;
    working.reserve(list.size());
    for (T& element : list) {
      std::size_t index = 0;
      if (working.size() > 1) {
        index = std::uniform_int_distribution<std::size_t>(0, working.size() - 1)(generator);
      }
      working.insert(working.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    }
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::move(working[i]);
  }
};
