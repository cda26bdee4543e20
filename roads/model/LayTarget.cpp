/*
 * Turns a stored layout into a live LayTarget: Load resolves the template, copies the settings
 * across, and then either rebuilds the stored copies or leaves the layout marked dirty. The copies
 * hang under one new parent object, placed under the railings parent when there is one. While they
 * are made, the global silent mode is held on by a scope guard.
 */
#include "roads/model/LayTarget.h"

#include <string>

#include "persistence/entities/RuntimeEntity.h"
#include "persistence/resources/CompatUtility.h"
#include "persistence/resources/RuntimeResourceMap.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/records/LayoutParam.h"

namespace {

// Old scene files stored template ids that have since been renumbered.
constexpr std::int64_t kLastOldSceneVersion = 20210318;

// The destroy events of scene objects stay silent while copies are made (and on every way out).
class SilentObjects {
 public:
  // Remembers the earlier mode instead of assuming it was off, so a guard used inside an already
  // silent stretch does not end the silence early.
  SilentObjects() : was_(RuntimeSelectable::m_SilentMode) { RuntimeSelectable::MarkSilentMode(true); }
  ~SilentObjects() { RuntimeSelectable::MarkSilentMode(was_); }
  SilentObjects(const SilentObjects&) = delete;
  SilentObjects& operator=(const SilentObjects&) = delete;

 private:
  bool was_;
};

}  // namespace

// The mark goes into the parent's name: a template named "Fence" with side_offset 2.5 gives
// "Fences-", and with -2.5 gives "Fences+".
const char* LayTarget::SideMark(float side_offset) {
  if (side_offset > 0.0f) return "-";
  if (side_offset < 0.0f) return "+";
  return "m";
}

bool LayTarget::Load(PavioRoute& road, const LayoutParam& stored, LayTarget& target) {
  std::int64_t prefab_id = stored.prefab_id;
  // Scenes up to and including this version have their id translated before the lookup; the
  // translated id is also what the copies get as PrefabId.
  if (RuntimeSaveLoadData::SceneVersion <= kLastOldSceneVersion) {
    prefab_id = CompatUtility::GetRealAssetId(prefab_id, AssetType::Prefab);
    PavioSystem::data_dirty = true;
  }
  target.binded_route = &road;
  engine::SceneObject* prefab = RuntimeResourceMap::Instance().GetPrefabById(prefab_id);
  target.current_prefab = prefab;
  target.target_type = stored.target_type;
  target.along_axis = stored.along_axis;
  target.axis_pivot = stored.axis_pivot;
  target.start_dis = stored.start_dis;
  target.end_dis = stored.end_dis;
  target.side_offset = stored.side_offset;
  target.height_offset = stored.height_offset;
  target.target_space = stored.target_space;
  target.min_scale = stored.min_scale;
  target.max_scale = stored.max_scale;
  target.min_angle = stored.min_angle;
  target.max_angle = stored.max_angle;
  target.axis_scale = stored.axis_scale;
  // A stored scale of zero on all three axes counts as unset and becomes 1; a vector with just one
  // or two zeros is kept as it is.
  if (target.axis_scale == engine::Vector3::kZero) target.axis_scale = engine::Vector3(1.0f, 1.0f, 1.0f);
  if (target.bounds.extents == engine::Vector3::kZero) PavioUtility::DetectTargetBounds(target, false);
  // By this point the target already carries the road and the stored settings, even though false
  // is returned; its list of copies is untouched.
  if (prefab == nullptr) return false;
  // With no stored placements there is nothing to recreate, so the target is only flagged as
  // needing a layout.
  if (stored.builded_targets.empty()) {
    target.layout_dirty = true;
    return true;
  }
  target.builded_targets.clear();
  target.builded_targets.reserve(stored.builded_targets.size());
  engine::SceneObject& parent =
      engine::SceneObject::Create(prefab->Name() + "s" + SideMark(stored.side_offset));
  if (PavioSystem* root = PavioSystem::Instance()) {
    if (engine::Transform* railings = root->GetRailingsParent(false))
      parent.GetTransform().SetParent(railings, true);
  }
  target.scene_parent = &parent;
  {
    const SilentObjects silent;
    for (const LocalTransform& placement : stored.builded_targets) {
      engine::SceneObject& copy = engine::SceneObject::Instantiate(*prefab, &parent.GetTransform());
      if (auto* entity = copy.GetComponent<RuntimeEntity>()) {
        // In designing mode the copy keeps its entity, excluded from saving and tied to the road's
        // owner. Otherwise the entity is destroyed at once, still inside the silent scope.
        if (PavioSystem::designing_mode) {
          entity->DontSave = true;
          entity->PrefabId = prefab_id;
          entity->BindedTo = &road.Owner();
        } else {
          engine::Object::DestroyImmediate(entity);
        }
      }
      engine::Transform& t = copy.GetTransform();
      t.SetLocalPosition(placement.position);
      t.SetLocalEulerAngles(placement.rotation);
      t.SetLocalScale(placement.scale);
      target.builded_targets.emplace_back(&copy);
    }
  }
  // The copies now match the stored placements, so no new layout is asked for.
  target.layout_dirty = false;
  target.builded_prefab = prefab;
  return true;
}
