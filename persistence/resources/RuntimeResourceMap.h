#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

/// The templates and materials the scene loader received, by full 64-bit asset id. Emptied at
/// the start of every scene load that has objects. Main thread only.
class RuntimeResourceMap {
 public:
  /// The one registry, created on first use.
  [[nodiscard]] static RuntimeResourceMap& Instance();

  /// Empties both maps.
  void Init();
  /// Registers a template under id; an id taken already keeps its first template (logged).
  void AddPrefab(std::int64_t id, engine::SceneObject& object);
  /// Registers a material under id; a repeated id takes the newer material (logged).
  void AddMaterial(std::int64_t id, std::shared_ptr<engine::Material> material);
  /// Exact 64-bit match; null when unknown or destroyed.
  [[nodiscard]] engine::SceneObject* GetPrefabById(std::int64_t id) const;
  [[nodiscard]] std::shared_ptr<engine::Material> GetMaterialById(std::int64_t id) const;

  [[nodiscard]] std::size_t PrefabCount() const { return m_IdToPrefab.size(); }
  [[nodiscard]] std::size_t MaterialCount() const { return m_IdToMaterl.size(); }

 private:
  std::unordered_map<std::int64_t, engine::Ref<engine::SceneObject>> m_IdToPrefab;
  std::unordered_map<std::int64_t, std::shared_ptr<engine::Material>> m_IdToMaterl;
};
