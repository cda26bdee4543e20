/*
 * Runs a placed object through its life: Awake finds its components, ids and colour,
 * LoadFromEntity or OnCloneFrom brings in stored or copied values, and Start settles the bounds
 * and then adds or removes colliders according to RuntimeApplication::IsPlaying. Logical parents
 * and children hold handles to one another, changed together by SetParent and cleared on a copy by
 * RemapReferences. The effective bounds type chosen in Start steers Bounds, UpdateBounds and the
 * kind of collider. The flag materials_inited tells Start that loading or cloning has already
 * dealt with the materials.
 */
#include "persistence/entities/RuntimeEntity.h"

#include <algorithm>

#include "persistence/context/RuntimeApplication.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/PersistentEntity.h"
#include "persistence/entities/ResourceDescriptor.h"
#include "persistence/entities/RuntimeUtility.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

using engine::Vector3;

namespace {

// Sits in the high word of an asset id, clear of the 32 bits that hold the number.
constexpr std::int64_t kCarObjectFlag = std::int64_t{4} << 32;
constexpr float kTextBoardCharWidth = 10.0f;

// Characters as the editor counts them: one per UTF-8 sequence.
std::size_t CharacterCount(const std::string& text) {
  // Counts the bytes that are not of the form 10xxxxxx, which continue a sequence: "路牌A" has 7
  // bytes but gives 3.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool HasColorProperty(const std::shared_ptr<engine::Material>& material) {
  return material != nullptr && material->HasProperty(engine::Material::kMainColor);
}

}  // namespace

// ---- metadata properties --------------------------------------------------------------------

bool RuntimeEntity::SnapUnit() const {
  return prefabItem && prefabItem->SnapUnit;
}

bool RuntimeEntity::SnapLeaning() const {
  if (prefabItem && prefabItem->SnapLeaning) return true;
  // Objects tagged "Car" lean with the ground even when their asset does not ask for it or there
  // is no asset description.
  return Owner().CompareTag("Car");
}

bool RuntimeEntity::isTrigger() const {
  return prefabItem && prefabItem->prefabType == PrefabType::感应;
}

std::string RuntimeEntity::PrefabTag() const {
  return prefabItem ? prefabItem->prefabTag : std::string();
}

std::string RuntimeEntity::NamePrefix() const {
  return prefabItem ? prefabItem->NamePrefix : std::string();
}

std::shared_ptr<engine::Material> RuntimeEntity::ColorMaterial() const {
  return prefabItem ? prefabItem->ColorMaterial : nullptr;
}

bool RuntimeEntity::SnapGround() const {
  return prefabItem && prefabItem->SnapGround;
}

bool RuntimeEntity::EnableSize() const {
  return prefabItem && prefabItem->EnableSize;
}

bool RuntimeEntity::CanEditColor() const {
  return prefabItem && prefabItem->CanEditColor;
}

Vector3 RuntimeEntity::UpAxis() const {
  const engine::Transform& transform = GetTransform();
  // The comparison is exact: a resting rotation of 90 or -90 degrees about x makes the forward
  // axis count as up, while 89.9 does not.
  if (prefabItem && (prefabItem->rotation.x == 90.0f || prefabItem->rotation.x == -90.0f))
    return transform.Forward();
  return transform.Up();
}

// ---- lifecycle --------------------------------------------------------------------------------

void RuntimeEntity::Awake() {
  engine::SceneObject& object = Owner();
  teach_car_layer = object.GetWorld().Layers().NameToLayer("Car");
  myTransform = &object.GetTransform();
  // Both scales start from the scale the object was created with.
  last_scale = full_scale = object.GetTransform().LocalScale();
  m_filter = object.GetComponent<engine::MeshFilter>();
  m_skinned = object.GetComponent<engine::SkinnedMeshRenderer>();
  if (object.Layer() == teach_car_layer) {
    const auto* descriptor = object.GetComponent<ResourceDescriptor>();
    if (descriptor != nullptr && descriptor->Id <= 10) {
      InstanceId = descriptor->Id;
      // Id 3 gives low word 3 and high word 4, that is 17179869187. The non-zero id also keeps
      // Start from disabling the entity.
      PrefabId = static_cast<std::int64_t>(descriptor->Id) | kCarObjectFlag;
    }
  }
  // Raised before the asset description is looked up, so a handler can still supply prefabItem or
  // set DisableOnAwake and have it take effect below.
  Awaked.Raise(*this);
  if (DisableOnAwake) object.SetActive(false);
  if (!prefabItem) prefabItem = object.GetComponent<PrefabItem>();
  if (prefabItem) {
    height_offset = prefabItem->height_offset;
    // The renderer chosen by the asset description wins over the one on this object, so colour and
    // visibility act on the managed renderer.
    mesh_renderer = prefabItem->custom_renderer ? prefabItem->custom_renderer.Get()
                                                : object.GetComponent<engine::MeshRenderer>();
    limixAxis = prefabItem->limixAxis;
    if (!prefabItem->uvMaterials.empty()) {
      // Sized like the asset's list and filled with null, so that index i means the same UV entry
      // in both even where an entry is missing.
      uvMaterials.assign(prefabItem->uvMaterials.size(), nullptr);
      for (std::size_t i = 0; i < uvMaterials.size(); ++i) {
        if (prefabItem->uvMaterials[i]) uvMaterials[i] = prefabItem->uvMaterials[i]->material;
      }
    }
  }
  const auto color_material = ColorMaterial();
  const auto renderer_material = mesh_renderer ? mesh_renderer->SharedMaterial() : nullptr;
  // The colour comes from the asset's colour material, then from the renderer's material if it has
  // a main colour, and otherwise is an opaque mid grey.
  if (color_material) {
    CustomColor = color_material->MainColor();
  } else if (HasColorProperty(renderer_material)) {
    CustomColor = renderer_material->MainColor();
  } else {
    CustomColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
  }
  text_board = PrefabTag() == "Text";
}

void RuntimeEntity::OnEnable() {
  EnabledEvent.Raise(*this);
  // Colliders and the start marker belong to the time before play, so enabling an object during
  // play stops after the event.
  if (RuntimeApplication::IsPlaying) return;
  if (!myCollider) TryToAddColliders();
  if (prefabItem && mesh_renderer && PrefabTag() == "StartPos") mesh_renderer->SetEnabled(true);
}

void RuntimeEntity::Start() {
  if (!BoundsObject) BoundsObject = &Owner();
  m_effectiveBoundsType = BoundsType;
  // An object without an asset id is not managed: the component turns itself off, and neither the
  // bounds and collider steps nor the Started event follow.
  if (PrefabId == 0) {
    SetEnabled(false);
    return;
  }
  if (!m_filter) m_filter = BoundsObject->GetComponent<engine::MeshFilter>();
  if (!m_skinned) m_skinned = BoundsObject->GetComponent<engine::SkinnedMeshRenderer>();
  // A collider already on the object is kept, so adding is switched off; custom bounds are
  // computed only if none were stored.
  if (Owner().GetComponent<engine::Collider>() != nullptr) {
    if (m_effectiveBoundsType == ::BoundsType::Custom && CustomBounds == m_none) ComputeCustomBounds();
    AddColliders = false;
  } else {
    switch (m_effectiveBoundsType) {
      case ::BoundsType::Any:
        // Any is resolved once here: the bounds are measured and the type becomes Custom, so that
        // Bounds returns the measured box and DoAddCollider later gets no mesh and builds a box.
        ComputeCustomBounds();
        m_effectiveBoundsType = ::BoundsType::Custom;
        break;
      case ::BoundsType::Custom:
        if (CustomBounds == m_none) ComputeCustomBounds();
        break;
      case ::BoundsType::None:
        // Makes Bounds return the custom box although the type is None, and makes
        // TryToDestroyColliders leave colliders alone.
        autoBounds = true;
        if (CustomBounds == m_none) ComputeCustomBounds();
        break;
      default:
        break;
    }
    AddColliders = !autoBounds && m_effectiveBoundsType != ::BoundsType::None;
  }
  // Needs the effective bounds type settled above, since TryToAddColliders chooses the collider by
  // it.
  if (RuntimeApplication::IsPlaying) {
    TryToDestroyColliders();
  } else {
    TryToAddColliders();
  }
  Started.Raise(*this);
  // Skipped when loading or cloning has already prepared the materials. The flag is then reset, so
  // it covers one Start only.
  if (!materials_inited) CheckMaterials();
  materials_inited = false;
}

void RuntimeEntity::OnDisable() {
  // An angle still owed is applied in one step about the object's own up axis; with 30 left, the
  // object turns the full 30 degrees now. Pending timed calls are cancelled and the angle zeroed,
  // so the turn is not applied twice.
  if (left_angle > 0.0f) {
    engine::Transform& transform = GetTransform();
    transform.SetRotation(engine::Quaternion::AngleAxis(left_angle, transform.Up()) * transform.Rotation());
    CancelInvoke();
    left_angle = 0.0f;
  }
  Disabled.Raise(*this);
}

void RuntimeEntity::DestroyOverride() {
  // Detaching removes this entity's entry from its parent and raises ParentChanged; at application
  // quit both are skipped.
  if (!m_applicationQuit) SetParent(nullptr);
}

void RuntimeEntity::RemapReferences(const engine::CloneMap& map) {
  // Points the copied handles at the copy's own components; otherwise the copy would go on acting
  // on the parts of its source.
  map.Remap(m_filter);
  map.Remap(m_skinned);
  map.Remap(BoundsObject);
  map.Remap(myCollider);
  map.Remap(mesh_renderer);
  map.Remap(prefabItem);
  map.Remap(myTransform);
  // A copy starts outside the logical hierarchy; `OnCloneFrom` places it.
  m_parent.Reset();
  // The copied list names the source's children, whose parent is still the source.
  m_children.clear();
}

// ---- hierarchy --------------------------------------------------------------------------------

void RuntimeEntity::SetParent(RuntimeEntity* parent) {
  RuntimeEntity* old_parent = m_parent.Get();
  // Setting the same parent again returns here, so no second child entry is added and no event is
  // raised.
  if (old_parent == parent) return;
  m_parent = parent;
  if (old_parent != nullptr) old_parent->RemoveChild(this);
  if (parent != nullptr) parent->m_children.emplace_back(this);
  // Raised last, so that handlers find the new parent and both child lists already up to date.
  ParentChanged.Raise(*this, old_parent, parent);
}

RuntimeEntity& RuntimeEntity::Root() {
  // Returns this entity itself when it has no parent. The chain of parents must not form a loop,
  // or the walk would not end.
  RuntimeEntity* at = this;
  while (at->m_parent) at = at->m_parent.Get();
  return *at;
}

int RuntimeEntity::MarkedAsDestroyedChildCount() const {
  // Entries whose child no longer exists are not counted; only living children that carry the mark
  // are.
  return static_cast<int>(
      std::count_if(m_children.begin(), m_children.end(),
                    [](const engine::Ref<RuntimeEntity>& c) { return c && c->MarkAsDestroyed(); }));
}

std::vector<RuntimeEntity*> RuntimeEntity::GetChildren() const {
  std::vector<RuntimeEntity*> children;
  children.reserve(m_children.size());
  for (const auto& child : m_children) {
    if (child) children.push_back(child.Get());
  }
  // Children are listed in the order they joined, so they are sorted by their place in the
  // transform hierarchy; a stable sort keeps the joining order for equal indices.
  std::stable_sort(children.begin(), children.end(), [](const RuntimeEntity* a, const RuntimeEntity* b) {
    return a->GetTransform().SiblingIndex() < b->GetTransform().SiblingIndex();
  });
  return children;
}

void RuntimeEntity::RemoveChild(RuntimeEntity* child) {
  // A child being destroyed already reads as none through its handle; its entry goes too.
  const bool dying = child == nullptr || !child->IsAlive();
  // A living child is found by identity. For a dying one the first entry that reads as none is
  // taken, because its handle can no longer be compared with it.
  const auto found = std::find_if(m_children.begin(), m_children.end(), [child, dying](const auto& entry) {
    return dying ? !entry : entry.Get() == child;
  });
  if (found != m_children.end()) m_children.erase(found);
}

void RuntimeEntity::SetName(const std::string& name, bool force) {
  // Kept as a copy, since the old name is needed after the rename, both for the event and for
  // putting it back.
  const std::string old_name = Owner().Name();
  if (name == old_name && !force) return;
  Owner().SetName(name);
  // A forced rename goes through even with an unchanged name and asks no handler.
  if (force || NameChanged.Empty()) return;
  // Handlers run with the new name already set, and the last one's answer counts: renaming "A" to
  // "B" ends as "A" again if it returns false.
  const std::optional<bool> accepted = NameChanged.Raise(*this, old_name, name);
  if (accepted.has_value() && !*accepted) Owner().SetName(old_name);
}

void RuntimeEntity::SetObjectSize(float x, float y, float z) {
  GetTransform().SetLocalScale({x, y, z});
}

// ---- bounds -----------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> RuntimeEntity::FilterMesh() const {
  return m_filter ? m_filter->SharedMesh() : nullptr;
}

std::shared_ptr<engine::Mesh> RuntimeEntity::SkinnedMesh() const {
  return m_skinned ? m_skinned->SharedMesh() : nullptr;
}

engine::Bounds RuntimeEntity::Bounds() const {
  switch (m_effectiveBoundsType) {
    case ::BoundsType::Any:
      // The filter's mesh comes before the skinned one, and the custom box serves when neither
      // exists.
      if (const auto mesh = FilterMesh()) return mesh->GetBounds();
      if (const auto mesh = SkinnedMesh()) return mesh->GetBounds();
      return CustomBounds;
    case ::BoundsType::Mesh:
      if (const auto mesh = FilterMesh()) return mesh->GetBounds();
      return m_none;
    case ::BoundsType::SkinnedMesh:
      if (const auto mesh = SkinnedMesh()) return mesh->GetBounds();
      return m_none;
    case ::BoundsType::Custom:
      return CustomBounds;
    case ::BoundsType::None:
      // Start sets autoBounds for this type, after which the measured box is returned instead of
      // the empty one.
      return autoBounds ? CustomBounds : m_none;
  }
  return m_none;
}

AnyBounds RuntimeEntity::RotatedBounds() const {
  const engine::Transform& transform = GetTransform();
  AnyBounds box(transform.Forward(), transform.Right());
  box.SetCenter(transform.Position());
  box.SetSize(Bounds().Size());
  return box;
}

void RuntimeEntity::ComputeCustomBounds() {
  CustomBounds = RuntimeUtility::CalculateLocalBounds(GetTransform(), true);
}

void RuntimeEntity::UpdateBounds() {
  // Covers objects declared as Any too, once Start has turned them into Custom; mesh types read
  // their mesh directly and need no update.
  if (m_effectiveBoundsType == ::BoundsType::Custom) ComputeCustomBounds();
}

// ---- colliders and visibility -----------------------------------------------------------------

void RuntimeEntity::TryToAddColliders() {
  // Tests the declared type, not the effective one. Objects without an asset id get no collider
  // unless KeepLive is set.
  if (BoundsType == ::BoundsType::None || (PrefabId == 0 && !KeepLive)) return;
  engine::SceneObject& object = Owner();
  // Looked up afresh, so a collider that something else put on the object is adopted instead of
  // being doubled.
  myCollider = object.GetComponent<engine::Collider>();
  if (prefabItem && prefabItem->KeepCollider && myCollider) return;
  if (!myCollider && (m_filter || m_skinned || m_effectiveBoundsType == ::BoundsType::Custom))
    AddColliders = true;
  if (myCollider) return;
  // An object with a rigidbody gets no collider from the cases that test this.
  const bool free = object.GetComponent<engine::Rigidbody>() == nullptr && AddColliders;
  switch (m_effectiveBoundsType) {
    case ::BoundsType::Any:
      if (m_filter) {
        if (free) DoAddCollider(FilterMesh());
      } else if (m_skinned) {
        if (free) DoAddCollider(SkinnedMesh());
      } else if (text_board) {
        // A text board gets a solid plate for picking, not kept as the entity's collider.
        auto& plate = object.AddComponent<engine::BoxCollider>();
        // A board named "STOP" has 4 characters and gets a plate 40 wide.
        plate.SetSize(
            {kTextBoardCharWidth * static_cast<float>(CharacterCount(object.Name())), 10.0f, 0.001f});
      }
      break;
    case ::BoundsType::Mesh:
      if (m_filter && free) DoAddCollider(FilterMesh());
      break;
    case ::BoundsType::SkinnedMesh:
      if (m_skinned && free) DoAddCollider(SkinnedMesh());
      break;
    case ::BoundsType::Custom:
      // Passing no mesh makes DoAddCollider build a box from CustomBounds.
      if (free) DoAddCollider(nullptr);
      break;
    case ::BoundsType::None:
      break;
  }
}

void RuntimeEntity::DoAddCollider(const std::shared_ptr<engine::Mesh>& mesh) {
  engine::SceneObject& object = Owner();
  // Trigger regions and start positions get a box even when a mesh is given.
  const bool mesh_allowed =
      !prefabItem || (prefabItem->prefabType != PrefabType::感应 && prefabItem->prefabTag != "StartPos");
  if (mesh != nullptr && mesh_allowed) {
    auto& collider = object.AddComponent<engine::MeshCollider>();
    collider.SetConvex(true);
    collider.SetIsTrigger(true);
    const std::vector<std::int32_t> triangles = mesh->Triangles();
    collider.SetMesh(mesh->Vertices(), triangles);
    myCollider = &collider;
    return;
  }
  auto& box = object.AddComponent<engine::BoxCollider>();
  // Without custom bounds the box keeps the size and centre it was created with.
  if (CustomBounds != m_none) {
    box.SetCenter(CustomBounds.center);
    box.SetSize(CustomBounds.Size());
  }
  box.SetIsTrigger(true);
  myCollider = &box;
}

void RuntimeEntity::TryToDestroyColliders() {
  const bool keep = prefabItem && prefabItem->KeepCollider;
  // Colliders stay where the asset keeps its own, where the entity is unmanaged, and where the
  // bounds were worked out automatically.
  if (keep || (PrefabId == 0 && !KeepLive) || autoBounds || !myCollider) return;
  engine::Object::Destroy(myCollider.Get());
  // Cleared so that OnEnable and OnVisibleChanged see no collider and try to add one again.
  myCollider.Reset();
}

void RuntimeEntity::OnVisibleChanged(bool show) {
  if (PrefabId == 0 && !KeepLive) return;
  const std::string tag = PrefabTag();
  // Start and reset markers show and hide their renderer along with the object; other objects only
  // gain or lose their collider here.
  const bool marks_position = prefabItem && mesh_renderer && (tag == "StartPos" || tag == "ResetPos");
  if (show) {
    if (marks_position) mesh_renderer->SetEnabled(true);
    if (!myCollider) TryToAddColliders();
  } else {
    TryToDestroyColliders();
    if (marks_position) mesh_renderer->SetEnabled(false);
  }
}

void RuntimeEntity::MakeNotHidden() {
  // Activates only what ToggleHidden hid, so an object made inactive for another reason stays
  // inactive.
  if (!hiddenForNow) return;
  Owner().SetActive(true);
  hiddenForNow = false;
}

void RuntimeEntity::ToggleHidden() {
  hiddenForNow = !hiddenForNow;
  Owner().SetActive(!hiddenForNow);
}

// ---- loading and cloning ----------------------------------------------------------------------

void RuntimeEntity::LoadFromEntity(const PersistentEntity& record) {
  if (!myTransform) myTransform = &GetTransform();
  // Set before Start, stored bounds other than m_none spare the types Custom and None a new
  // measurement.
  CustomBounds = record.bounds;
  const auto color_material = ColorMaterial();
  const auto renderer_material = mesh_renderer ? mesh_renderer->SharedMaterial() : nullptr;
  // Unlike in Awake there is no grey fallback: if neither material offers a colour, CustomColor
  // keeps its value.
  if (color_material) {
    CustomColor = color_material->MainColor();
  } else if (HasColorProperty(renderer_material)) {
    CustomColor = renderer_material->MainColor();
  }
  uvPrefers = record.uvs_prefer;
  // The stored colour is applied only where the asset allows it and no material of its own exists
  // yet. Otherwise the flag is not set here, and Start checks the materials.
  if (!myMaterial && CanEditColor()) {
    CheckMaterials();
    SetColor(record.color);
    materials_inited = true;
  }
  if (Owner().Layer() != RuntimeContext::player_layer && !uvMaterials.empty()) CheckScaleUV();
  last_scale = GetTransform().LocalScale();
}

void RuntimeEntity::OnCloneFrom(const RuntimeEntity& source) {
  // Adds the copy to the source's parent as a further child; RemapReferences has left it without a
  // parent until now.
  SetParent(source.Parent());
  PrefabId = source.PrefabId;
  height_offset = source.height_offset;
  InstanceTag = source.InstanceTag;
  PrefabItem* item = prefabItem.Get();
  const PrefabItem* source_item = source.prefabItem.Get();
  if (item == nullptr || source_item == nullptr) return;
  if (!item->inMaterials.empty()) {
    item->ColorMaterial = source_item->ColorMaterial;
    const std::size_t count = std::min(item->inMaterials.size(), source_item->inMaterials.size());
    // Brings the slots back to the source's current materials; the smaller count keeps the index
    // inside both lists.
    for (std::size_t i = 0; i < count; ++i) item->inMaterials[i] = source_item->inMaterials[i];
  }
  if (!source.uvMaterials.empty() && uvMaterials.empty()) uvMaterials.resize(source.uvMaterials.size());
  if (!uvMaterials.empty()) {
    const std::size_t count = uvMaterials.size();
    // Built at full length first, so a short or absent source list leaves defaults: with 3 entries
    // and 2 stored scalings, the third keeps its default value.
    std::vector<PersistentVector2> scalings(count);
    std::vector<PersistentVector2> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (source.uvPrefers.scalings && i < source.uvPrefers.scalings->size())
        scalings[i] = (*source.uvPrefers.scalings)[i];
      if (source.uvPrefers.offsets && i < source.uvPrefers.offsets->size())
        offsets[i] = (*source.uvPrefers.offsets)[i];
    }
    uvPrefers.scalings = std::move(scalings);
    uvPrefers.offsets = std::move(offsets);
    for (std::size_t i = 0; i < count && i < item->uvMaterials.size(); ++i) {
      UVMaterial* entry = item->uvMaterials[i].get();
      if (entry == nullptr || entry->sub_index < 0 ||
          static_cast<std::size_t>(entry->sub_index) >= item->inMaterials.size()) {
        continue;
      }
      // Follows the slot list refreshed above, so that the UV entry and this entity's list name
      // the same material as the slot.
      entry->material = item->inMaterials[static_cast<std::size_t>(entry->sub_index)];
      uvMaterials[i] = entry->material;
    }
  }
  if (!myMaterial && CanEditColor()) CheckMaterials();
  SetColor(source.CustomColor);
  // Keeps Start from running CheckMaterials again over the colour just copied.
  materials_inited = true;
}
