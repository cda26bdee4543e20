/*
 * Keeps two tables by asset id that treat a repeated id in opposite ways: a template stays while
 * its object lives, and a material gives way to the newer one. Materials are shared, so the map
 * keeps them alive. Templates are held by engine::Ref, so an id still in the map can yield null.
 */
#include "persistence/resources/RuntimeResourceMap.h"

#include <string>

#include "platform/base/Log.h"

RuntimeResourceMap& RuntimeResourceMap::Instance() {
  static RuntimeResourceMap registry;
  return registry;
}

void RuntimeResourceMap::Init() {
  m_IdToPrefab.clear();
  m_IdToMaterl.clear();
}

void RuntimeResourceMap::AddPrefab(std::int64_t id, engine::SceneObject& object) {
  const auto [entry, added] = m_IdToPrefab.try_emplace(id, &object);
  if (added) return;
  // The entry outlived its object, so the new object takes the place without a log line.
  if (!entry->second) {
    entry->second = &object;
    return;
  }
  if (entry->second.Get() != &object) {
    engine::Log::Debug("RuntimeResourceMap: asset id " + std::to_string(id) +
                       " has a template already; kept");
  }
}

void RuntimeResourceMap::AddMaterial(std::int64_t id, std::shared_ptr<engine::Material> material) {
  // A new id gets an empty slot here, so a null slot means that nothing is being replaced.
  auto& slot = m_IdToMaterl[id];
  if (slot != nullptr && slot != material) {
    engine::Log::Debug("RuntimeResourceMap: material id " + std::to_string(id) +
                       " registered again; the newer kept");
  }
  slot = std::move(material);
}

engine::SceneObject* RuntimeResourceMap::GetPrefabById(std::int64_t id) const {
  const auto found = m_IdToPrefab.find(id);
  return found == m_IdToPrefab.end() ? nullptr : found->second.Get();
}

std::shared_ptr<engine::Material> RuntimeResourceMap::GetMaterialById(std::int64_t id) const {
  const auto found = m_IdToMaterl.find(id);
  return found == m_IdToMaterl.end() ? nullptr : found->second;
}
