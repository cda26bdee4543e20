#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

/// One World's built templates, by key (a World service used by Templates).
class TemplateStore {
 public:
  struct Entry {
    Ref<SceneObject> root;
    /// The builder version it was built from.
    std::uint64_t version = 0;
  };

  [[nodiscard]] Entry* Find(const std::string& key);
  void Put(const std::string& key, Entry entry) { entries_[key] = std::move(entry); }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
