#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

/// During Instantiate: which copy each original object and component became, so a copied
/// component can point its handles at the copied tree instead of the template.
class CloneMap {
 public:
  void Add(const Object& original, Object& copy) {
    if (copies_.emplace(&original, &copy).second) order_.push_back(&copy);
  }
  /// The copy of original, or null when original is outside the copied tree.
  [[nodiscard]] Object* Find(const Object* original) const {
    const auto found = copies_.find(original);
    return found == copies_.end() ? nullptr : found->second;
  }
  /// The copy of original when it lies inside the copied tree, else original itself.
  template <class T>
  [[nodiscard]] T* Remap(T* original) const {
    if (original == nullptr) return nullptr;
    Object* copy = Find(original);
    if (copy == nullptr) return original;
    T* typed = dynamic_cast<T*>(copy);
    return typed != nullptr ? typed : original;
  }
  /// Points handle at the copy of its target when that lies inside the copied tree.
  template <class T>
  void Remap(Ref<T>& handle) const {
    if (T* target = handle.Get()) handle = Ref<T>(Remap(target));
  }

  /// Every copy, in the order it was made (parents before children).
  template <class Visit>
  void ForEachCopy(Visit&& visit) const {
    for (Object* copy : order_) visit(*copy);
  }

 private:
  std::unordered_map<const Object*, Object*> copies_;
  std::vector<Object*> order_;
};

}  // namespace engine
