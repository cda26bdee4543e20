#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/context/Multicast.h"
#include "persistence/entities/EntityEnums.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "persistence/geometry/AnyBounds.h"
#include "persistence/serialization/UVPrefers.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

struct PersistentEntity;

/// A placed object of a teaching scene: its identity (instance id, tag, asset id), its
/// logical place among entities (independent of the transform hierarchy), its bounds and the
/// one trigger collider it may add for itself, and the state of its colour and UV material
/// variants, shared with other objects through `RuntimeContext::shared_materials`.
///
/// Lifecycle: creation (Awake) reads the asset metadata, enabling adds colliders while the
/// scene is not in play, the scene loader then calls `LoadFromEntity`, and the start step on
/// the next frame settles bounds, colliders and materials.
class RuntimeEntity : public RuntimeSelectable {
 public:
  using ExposeToEditorEvent = Multicast<void(RuntimeEntity&)>;
  /// (entity, old parent or null, new parent or null) -> result, ignored.
  using ParentChangeEvent = Multicast<bool(RuntimeEntity&, RuntimeEntity*, RuntimeEntity*)>;
  /// (entity, old name, new name) -> false vetoes the rename.
  using NameChangeEvent = Multicast<bool(RuntimeEntity&, const std::string&, const std::string&)>;

  static inline ExposeToEditorEvent Awaked;
  static inline ExposeToEditorEvent Started;
  /// Raised when enabled (named apart from the behaviour's enabled flag).
  static inline ExposeToEditorEvent EnabledEvent;
  static inline ExposeToEditorEvent Disabled;
  static inline ParentChangeEvent ParentChanged;
  static inline NameChangeEvent NameChanged;
  /// The unset bounds.
  static inline const engine::Bounds m_none{};
  /// Editor setting; stored only.
  static inline bool CanEdit = true;

  RuntimeEntity() = default;
  RuntimeEntity(const RuntimeEntity&) = default;

  // Fields, in declaration order.
  engine::Ref<engine::MeshFilter> m_filter;
  engine::Ref<engine::SkinnedMeshRenderer> m_skinned;
  std::vector<engine::Ref<RuntimeEntity>> m_children;
  /// The object whose mesh components supply the bounds.
  engine::Ref<engine::SceneObject> BoundsObject;
  /// Relative to the object's position, in its unscaled units.
  engine::Bounds CustomBounds;
  ::BoundsType BoundsType = ::BoundsType::Any;
  RuntimeHandleAxis limixAxis = RuntimeHandleAxis::XZ;
  bool CanSelect = true;
  bool CanSnap = true;
  bool AddColliders = true;
  bool DisableOnAwake = false;
  /// Treat the object as placed even without an asset id.
  bool KeepLive = false;
  /// Metres above the ground.
  float height_offset = 0.0f;
  /// Asset id; 0: not placed from an asset.
  std::int64_t PrefabId = 0;
  engine::Color CustomColor;
  /// Per UV material entry of the metadata: the material currently used for it.
  std::vector<std::shared_ptr<engine::Material>> uvMaterials;
  UVPrefers uvPrefers;
  ::BoundsType m_effectiveBoundsType = ::BoundsType::Any;
  /// The colour material variant in use.
  std::shared_ptr<engine::Material> myMaterial;
  /// The colour under which the current colour variant is filed.
  engine::Color last_color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Pending turn about the up axis, degrees; applied on disable when positive.
  float left_angle = 0.0f;
  /// Local scale at which the UV tiling was last fitted.
  engine::Vector3 last_scale{1.0f, 1.0f, 1.0f};
  engine::Vector3 full_scale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::Collider> myCollider;
  bool autoBounds = false;
  bool hiddenForNow = false;
  bool text_board = false;
  bool materials_inited = false;
  int teach_car_layer = -1;
  engine::Ref<engine::MeshRenderer> mesh_renderer;
  engine::Ref<PrefabItem> prefabItem;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<RuntimeEntity> m_parent;

  // Properties from the asset metadata (false, null or empty without it).
  [[nodiscard]] bool SnapUnit() const;
  [[nodiscard]] bool SnapLeaning() const;
  [[nodiscard]] bool isTrigger() const;
  [[nodiscard]] std::string PrefabTag() const;
  [[nodiscard]] std::string NamePrefix() const;
  [[nodiscard]] std::shared_ptr<engine::Material> ColorMaterial() const;
  [[nodiscard]] bool SnapGround() const;
  [[nodiscard]] bool EnableSize() const;
  [[nodiscard]] bool CanEditColor() const;
  [[nodiscard]] PrefabItem* SourceItem() const { return prefabItem.Get(); }
  /// Forward when the asset rests turned by exactly +-90 degrees about x, else up.
  [[nodiscard]] engine::Vector3 UpAxis() const;

  // Logical hierarchy.
  [[nodiscard]] RuntimeEntity* Parent() const { return m_parent.Get(); }
  /// Moves the entity between the parents' child lists and raises `ParentChanged`; nothing
  /// when unchanged. Transforms are not re-parented.
  void SetParent(RuntimeEntity* parent);
  [[nodiscard]] RuntimeEntity& Root();
  [[nodiscard]] int ChildCount() const { return static_cast<int>(m_children.size()); }
  [[nodiscard]] int MarkedAsDestroyedChildCount() const;
  /// The children ordered by their transforms' sibling index (stable).
  [[nodiscard]] std::vector<RuntimeEntity*> GetChildren() const;
  /// Drops the list entry only; the child's parent stays.
  void RemoveChild(RuntimeEntity* child);
  /// Renames; unless forced, `NameChanged` listeners may veto (the old name comes back).
  void SetName(const std::string& name, bool force);
  using engine::Component::SetName;
  void SetObjectSize(float x, float y, float z);

  // Bounds, colliders, visibility.
  /// The bounds by the source in use.
  [[nodiscard]] engine::Bounds Bounds() const;
  /// An oriented box at the object's position along its forward and right directions.
  [[nodiscard]] AnyBounds RotatedBounds() const;
  void UpdateBounds();
  void TryToAddColliders();
  /// Adds the entity's own trigger: a convex mesh trigger for a mesh, else a box.
  void DoAddCollider(const std::shared_ptr<engine::Mesh>& mesh);
  void TryToDestroyColliders();
  void OnVisibleChanged(bool show);
  void MakeNotHidden();
  void ToggleHidden();

  // Building and copying.
  /// Completes an entity built from a scene-file record (the loader applied the record first).
  void LoadFromEntity(const PersistentEntity& record);
  /// Makes a freshly made duplicate match `source`; both carry asset metadata.
  void OnCloneFrom(const RuntimeEntity& source);

  // Shared material variants.
  /// Gives the colour material a new colour through a shared variant.
  void SetColor(const engine::Color& color);
  /// Prepares the colour material and the UV materials of a newly placed or copied object.
  void CheckMaterials();
  /// Refits the UV tiling after the object's x or z scale changed.
  void CheckScaleUV();

  void DestroyOverride() override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  [[nodiscard]] engine::MeshRenderer* ManagedRenderer() const;
  [[nodiscard]] std::shared_ptr<engine::Mesh> FilterMesh() const;
  [[nodiscard]] std::shared_ptr<engine::Mesh> SkinnedMesh() const;
  void ComputeCustomBounds();
  void CheckUVMaterials(PrefabItem& item, engine::MeshRenderer& renderer);
  void CheckColorMaterial(engine::MeshRenderer& renderer);
};
