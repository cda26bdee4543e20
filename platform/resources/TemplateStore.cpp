/*
 * Looks up a World's built template by key, giving a pointer into the map that may be changed
 * through, or null.
 */
#include "platform/resources/TemplateStore.h"

namespace engine {

TemplateStore::Entry* TemplateStore::Find(const std::string& key) {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace engine
