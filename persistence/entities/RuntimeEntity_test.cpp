/*
 * Runs entities through their life in a small engine world: objects are built inactive, given
 * metadata, activated for the creation and enable steps, and stepped once for the start step. The
 * checks cover what each stage leaves behind, such as ids, bounds, colliders, hierarchy, events
 * and names, together with the geometry helpers and the asset metadata that entities rely on.
 * Since events and play state are static, the fixture resets the shared record state around each
 * test. Metadata has to be set before activation, while an asset id may come between activation
 * and the step, as the loader does it.
 */
#include "persistence/entities/RuntimeEntity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "persistence/entities/ResourceDescriptor.h"
#include "persistence/entities/RuntimeUtility.h"
#include "persistence/testing/SceneFixture.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/GlyphAtlas.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Gives each test a world of its own and a clean set of static listeners. A test that subscribes
// to an event not cleared in TearDown, such as Awaked, has to remove its listener itself.
class RuntimeEntityTest : public ::testing::Test {
 protected:
  void SetUp() override { recordtest::ResetRecordState(); }
  // The listeners capture local variables of the test body by reference, and those are gone by
  // now, so they must be dropped before anything raises an event again.
  void TearDown() override {
    RuntimeEntity::ParentChanged.Clear();
    RuntimeEntity::NameChanged.Clear();
    RuntimeEntity::Started.Clear();
    RuntimeSelectable::Destroying.Clear();
    RuntimeSelectable::Destroyed.Clear();
    RuntimeSelectable::MarkAsDestroyedChanged.Clear();
    recordtest::ResetRecordState();
  }

  /// An inactive object with a cube mesh and renderer; activate it to run the creation step.
  static SceneObject& MeshObject(const std::string& name, bool with_metadata = true) {
    SceneObject& object = SceneObject::Create(name);
    // Deactivated before any component is added, so the creation step waits until the test has
    // filled in the metadata.
    object.SetActive(false);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(recordtest::CubeMesh());
    auto material = std::make_shared<engine::Material>();
    material->SetMainColor(engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    if (with_metadata) object.AddComponent<PrefabItem>();
    return object;
  }

  // gtest destroys the fixture after TearDown, so the listeners are already cleared when the world
  // goes.
  engine::World world_;
};

// The metadata is written before activation, because creation copies it into the entity. Three
// sources of the colour are compared: the renderer's material, an explicit colour material, and
// the grey default.
TEST_F(RuntimeEntityTest, CreationReadsTheAssetMetadata) {
  SceneObject& object = MeshObject("sign");
  auto& item = *object.GetComponent<PrefabItem>();
  item.height_offset = 0.5f;
  item.limixAxis = RuntimeHandleAxis::XY;
  item.prefabTag = "Text";
  auto& entity = object.AddComponent<RuntimeEntity>();
  int awaked = 0;
  const SubscriptionId id = RuntimeEntity::Awaked.Add([&awaked](RuntimeEntity&) { ++awaked; });
  object.SetActive(true);
  // Removed before the other objects below are activated, so the count covers this one entity.
  RuntimeEntity::Awaked.Remove(id);
  EXPECT_EQ(awaked, 1);
  EXPECT_EQ(entity.height_offset, 0.5f);
  EXPECT_EQ(entity.limixAxis, RuntimeHandleAxis::XY);
  EXPECT_TRUE(entity.text_board);
  EXPECT_EQ(entity.mesh_renderer.Get(), object.GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(entity.CustomColor, engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(entity.teach_car_layer, 15);

  // The colour material wins over the renderer's; without metadata the colour is grey.
  SceneObject& colored = MeshObject("colored");
  colored.GetComponent<PrefabItem>()->ColorMaterial = std::make_shared<engine::Material>();
  colored.GetComponent<PrefabItem>()->ColorMaterial->SetMainColor(engine::Color(0, 1, 0, 1));
  auto& colored_entity = colored.AddComponent<RuntimeEntity>();
  colored.SetActive(true);
  EXPECT_EQ(colored_entity.CustomColor, engine::Color(0, 1, 0, 1));
  SceneObject& bare = MeshObject("bare", false);
  auto& bare_entity = bare.AddComponent<RuntimeEntity>();
  bare.SetActive(true);
  EXPECT_EQ(bare_entity.CustomColor, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
  // The object does have a MeshRenderer; without metadata the entity does not take it up.
  EXPECT_FALSE(bare_entity.mesh_renderer);
  EXPECT_EQ(bare_entity.PrefabTag(), "");
  EXPECT_FALSE(bare_entity.isTrigger());
}

// On layer 15, ids from 0 to 10 give a prefab id with 4 in the upper 32 bits: id 3 becomes
// 17179869184 + 3 = 17179869187. The -2 row tells a bitwise or from an addition: sign extension
// has already set all the upper bits, so the or leaves -2, where adding would give 17179869182.
TEST_F(RuntimeEntityTest, BuiltInCarObjectsTakeTheirFixedIds) {
  struct Case {
    int layer;
    std::int32_t id;
    std::int32_t instance_id;
    std::int64_t prefab_id;
  };
  const Case cases[] = {
      {15, 3, 3, (std::int64_t{4} << 32) + 3},
      {15, 0, 0, std::int64_t{4} << 32},
      {15, 11, 0, 0},    // above 10: left alone
      {15, -2, -2, -2},  // a negative id's sign word swallows the flag
      {0, 3, 0, 0},      // not on the car layer
  };
  for (const Case& c : cases) {
    SceneObject& object = SceneObject::Create("car");
    object.SetActive(false);
    object.SetLayer(c.layer);
    object.AddComponent<ResourceDescriptor>().Id = c.id;
    auto& entity = object.AddComponent<RuntimeEntity>();
    object.SetActive(true);
    EXPECT_EQ(entity.InstanceId, c.instance_id) << c.id;
    EXPECT_EQ(entity.PrefabId, c.prefab_id) << c.id;
  }
}

// Three objects take the start step: one without an asset id, one placed the way the loader does
// it, and one whose asset brings a collider.
TEST_F(RuntimeEntityTest, StartStepSettlesBoundsAndColliders) {
  // Without an asset id the entity goes inert.
  SceneObject& inert = MeshObject("inert");
  auto& inert_entity = inert.AddComponent<RuntimeEntity>();
  int started = 0;
  const SubscriptionId id = RuntimeEntity::Started.Add([&started](RuntimeEntity&) { ++started; });
  inert.SetActive(true);
  // With neither an asset id nor KeepLive, the start step disables the entity and does not raise
  // Started.
  world_.Step();
  EXPECT_FALSE(inert_entity.Enabled());
  EXPECT_EQ(started, 0);
  EXPECT_EQ(inert.GetComponent<engine::Collider>(), nullptr);

  // An entity of bounds type Any without a collider computes custom bounds, even with a
  // mesh, and adds a box trigger sized from them.
  SceneObject& tree = MeshObject("tree");
  // Doubled so that the checks below can tell unscaled units from world size: the cube measures 2
  // in the world, but the bounds and the box must read 1.
  tree.GetTransform().SetLocalScale({2, 2, 2});
  auto& tree_entity = tree.AddComponent<RuntimeEntity>();
  tree.SetActive(true);
  // The enable step saw id 0 and added no collider, so the start step finds none and settles on
  // custom bounds. With the id set before activation the entity would already own a mesh trigger,
  // as the next test shows through KeepLive.
  tree_entity.PrefabId = 501;  // as the loader sets it: after the enable step
  world_.Step();
  RuntimeEntity::Started.Remove(id);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(tree_entity.m_effectiveBoundsType, BoundsType::Custom);
  EXPECT_TRUE(Vector3::Approximately(tree_entity.CustomBounds.Size(), Vector3(1, 1, 1)));
  auto* box = dynamic_cast<engine::BoxCollider*>(tree_entity.myCollider.Get());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_TRUE(Vector3::Approximately(box->Size(), Vector3(1, 1, 1)));

  // An asset that brings its own collider keeps it and adds none.
  SceneObject& fence = MeshObject("fence");
  fence.AddComponent<engine::BoxCollider>();
  auto& fence_entity = fence.AddComponent<RuntimeEntity>();
  fence_entity.PrefabId = 502;
  fence_entity.BoundsType = BoundsType::Custom;
  fence.SetActive(true);
  world_.Step();
  // The entity gives up adding colliders, yet its custom bounds are still computed; the single
  // collider counted below is the asset's own.
  EXPECT_FALSE(fence_entity.AddColliders);
  EXPECT_NE(fence_entity.CustomBounds, RuntimeEntity::m_none);
  EXPECT_EQ(fence.GetComponents<engine::Collider>().size(), 1u);
}

// The counterpart of the previous test: in play, the trigger that the enable step added has to be
// gone after the start step.
TEST_F(RuntimeEntityTest, InPlayTheStartStepRemovesTheEntityCollider) {
  SceneObject& object = MeshObject("tree");
  auto& entity = object.AddComponent<RuntimeEntity>();
  // Stands in for the asset id during the enable step, which would otherwise add no trigger to
  // remove.
  entity.KeepLive = true;
  object.SetActive(true);  // the enable step adds a mesh trigger
  ASSERT_NE(dynamic_cast<engine::MeshCollider*>(entity.myCollider.Get()), nullptr);
  entity.PrefabId = 501;
  // Switched on only after activation, since enabling adds colliders only while the scene is not
  // in play.
  RuntimeApplication::IsPlaying = true;
  world_.Step();
  EXPECT_FALSE(entity.myCollider);
  EXPECT_EQ(object.GetComponent<engine::Collider>(), nullptr);
}

// A mesh alone does not decide the shape: the trigger region and the start mark are handed one and
// still get a box. Whatever the shape, the collider is a trigger, and a mesh collider is convex as
// well.
TEST_F(RuntimeEntityTest, TheColliderAnEntityAdds) {
  struct Case {
    const char* what;
    PrefabType type;
    const char* tag;
    bool has_mesh;
    bool mesh_collider;
  };
  const Case cases[] = {
      {"plain asset with a mesh", PrefabType::建筑, "", true, true},
      {"trigger region", PrefabType::感应, "", true, false},
      {"start mark", PrefabType::All, "StartPos", true, false},
      {"no mesh", PrefabType::建筑, "", false, false},
  };
  for (const Case& c : cases) {
    SceneObject& object = MeshObject(c.what);
    object.GetComponent<PrefabItem>()->prefabType = c.type;
    object.GetComponent<PrefabItem>()->prefabTag = c.tag;
    auto& entity = object.AddComponent<RuntimeEntity>();
    object.SetActive(true);
    // Set after activation and unlike the cube's size of 1, so a box of (4, 2, 6) can only have
    // come from the custom bounds.
    entity.CustomBounds = engine::Bounds({0, 1, 0}, {4, 2, 6});
    // The argument counts, not the object's own filter: in the last row the object has a cube
    // mesh, but null is passed and a box is made.
    entity.DoAddCollider(c.has_mesh ? recordtest::CubeMesh() : nullptr);
    auto* mesh = dynamic_cast<engine::MeshCollider*>(entity.myCollider.Get());
    auto* box = dynamic_cast<engine::BoxCollider*>(entity.myCollider.Get());
    ASSERT_TRUE(mesh != nullptr || box != nullptr) << c.what;
    EXPECT_EQ(mesh != nullptr, c.mesh_collider) << c.what;
    EXPECT_TRUE(entity.myCollider->IsTrigger()) << c.what;
    if (mesh != nullptr) {
      EXPECT_TRUE(mesh->Convex()) << c.what;
    } else {
      EXPECT_EQ(box->Size(), Vector3(4, 2, 6)) << c.what;
    }
  }
}

// The plate is a solid collider on the object, not the entity's own trigger, so myCollider stays
// empty.
TEST_F(RuntimeEntityTest, TextBoardGetsASolidPlate) {
  SceneObject& object = SceneObject::Create("ABC");
  object.SetActive(false);
  object.AddComponent<PrefabItem>().prefabTag = "Text";
  auto& entity = object.AddComponent<RuntimeEntity>();
  entity.KeepLive = true;
  object.SetActive(true);
  auto* plate = object.GetComponent<engine::BoxCollider>();
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(plate->IsTrigger());
  EXPECT_EQ(plate->Size(), Vector3(30, 10, 0.001f));
  EXPECT_FALSE(entity.myCollider);
}

// The same call is made twice, first with neither an asset id nor KeepLive and then with KeepLive
// set, so the difference in result comes from that flag.
TEST_F(RuntimeEntityTest, VisibilityOfAnEntityWithoutAssetIdIsIgnored) {
  SceneObject& object = MeshObject("mark");
  object.GetComponent<PrefabItem>()->prefabTag = "StartPos";
  auto& entity = object.AddComponent<RuntimeEntity>();
  object.SetActive(true);
  // Puts the renderer in a known state, so that an ignored hide call shows as still enabled.
  entity.mesh_renderer->SetEnabled(true);
  entity.OnVisibleChanged(false);
  EXPECT_TRUE(entity.mesh_renderer->Enabled());
  entity.KeepLive = true;
  entity.OnVisibleChanged(false);
  EXPECT_FALSE(entity.mesh_renderer->Enabled());
  entity.OnVisibleChanged(true);
  EXPECT_TRUE(entity.mesh_renderer->Enabled());
  EXPECT_TRUE(entity.myCollider);
}

// The listener writes each change as name:old>new, with a dash for no parent, so one list checks
// both the order of the events and which calls raise none.
TEST_F(RuntimeEntityTest, LogicalHierarchy) {
  std::vector<std::string> events;
  RuntimeEntity::ParentChanged.Add(
      [&events](RuntimeEntity& entity, RuntimeEntity* old_parent, RuntimeEntity* parent) {
        events.push_back(entity.Owner().Name() + ":" + (old_parent ? old_parent->Owner().Name() : "-") + ">" +
                         (parent ? parent->Owner().Name() : "-"));
        return true;
      });
  // Created before b but attached after it, which is what lets the GetChildren check tell sibling
  // order from attach order.
  auto& a = SceneObject::Create("a").AddComponent<RuntimeEntity>();
  auto& b = SceneObject::Create("b").AddComponent<RuntimeEntity>();
  auto& c = SceneObject::Create("c").AddComponent<RuntimeEntity>();
  auto& root = SceneObject::Create("root").AddComponent<RuntimeEntity>();
  b.SetParent(&root);
  a.SetParent(&root);
  a.SetParent(&root);  // unchanged: no event
  c.SetParent(&b);
  EXPECT_EQ(&c.Root(), &root);
  EXPECT_EQ(root.ChildCount(), 2);
  // Children come back in the transforms' sibling order, not the attach order.
  EXPECT_EQ(root.GetChildren(), (std::vector<RuntimeEntity*>{&a, &b}));
  c.SetParent(nullptr);
  // Raises no ParentChanged; the expected list below ends with the event of c.
  root.RemoveChild(&a);
  EXPECT_EQ(a.Parent(), &root);  // only the list entry goes
  EXPECT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"b:->root", "a:->root", "c:->b", "c:b>-"}));

  // A marked child stays in its parent's list and is counted there until it is really destroyed.
  b.SetMarkAsDestroyed(true);
  EXPECT_EQ(root.MarkedAsDestroyedChildCount(), 1);
}

// Destroying comes before Destroyed, both within the one call, and the child leaves its parent's
// list.
TEST_F(RuntimeEntityTest, DestroyProtocol) {
  std::vector<std::string> events;
  RuntimeSelectable::Destroying.Add(
      [&events](RuntimeSelectable& s) { events.push_back("destroying " + s.Owner().Name()); });
  RuntimeSelectable::Destroyed.Add(
      [&events](RuntimeSelectable& s) { events.push_back("destroyed " + s.Owner().Name()); });
  auto& parent = SceneObject::Create("parent").AddComponent<RuntimeEntity>();
  auto& child = SceneObject::Create("child").AddComponent<RuntimeEntity>();
  child.SetParent(&parent);
  engine::Object::DestroyImmediate(&child.Owner());
  EXPECT_EQ(events, (std::vector<std::string>{"destroying child", "destroyed child"}));
  EXPECT_EQ(parent.ChildCount(), 0);

  // While the application quits nothing is raised and parents are left alone.
  events.clear();
  auto& quitting = SceneObject::Create("quitting").AddComponent<RuntimeEntity>();
  quitting.SetParent(&parent);
  // Has to come before the destruction, which looks at the quitting state; the parent's count then
  // stays 1.
  world_.NotifyApplicationQuit();
  engine::Object::DestroyImmediate(&quitting.Owner());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(parent.ChildCount(), 1);
}

// Counts events to show which calls are silent: setting a mark to the value it has, marking an
// entity with DontSave, renaming to the same name, and a forced rename.
TEST_F(RuntimeEntityTest, MarksAndNames) {
  int changed = 0;
  RuntimeSelectable::MarkAsDestroyedChanged.Add([&changed](RuntimeSelectable&) { ++changed; });
  auto& entity = SceneObject::Create("old").AddComponent<RuntimeEntity>();
  entity.SetMarkAsDestroyed(false);  // unchanged
  entity.SetMarkAsDestroyed(true);
  EXPECT_FALSE(entity.Owner().ActiveSelf());
  entity.SetMarkAsDestroyed(false);
  EXPECT_EQ(changed, 2);
  // With DontSave set, marking still deactivates the object but raises no event, so the count
  // stays 2.
  entity.DontSave = true;
  entity.SetMarkAsDestroyed(true);
  EXPECT_FALSE(entity.Owner().ActiveSelf());
  EXPECT_EQ(changed, 2);
  entity.SetMarkAsHidden(false);
  EXPECT_TRUE(entity.Owner().ActiveSelf());

  int asked = 0;
  RuntimeEntity::NameChanged.Add([&asked](RuntimeEntity&, const std::string&, const std::string& name) {
    ++asked;
    return name != "vetoed";
  });
  entity.SetName("old", false);
  entity.SetName("vetoed", false);
  EXPECT_EQ(entity.Owner().Name(), "old");
  entity.SetName("vetoed", true);
  EXPECT_EQ(entity.Owner().Name(), "vetoed");
  // Only the unforced rename to a new name reached the listener.
  EXPECT_EQ(asked, 1);
}

// Deactivating the object runs the disable step, which turns it by 90 degrees about the up axis,
// so forward ends up pointing right, and clears the angle so that the turn is not applied twice.
TEST_F(RuntimeEntityTest, PendingTurnIsAppliedOnDisable) {
  auto& entity = SceneObject::Create("turning").AddComponent<RuntimeEntity>();
  entity.left_angle = 90.0f;
  entity.Owner().SetActive(false);
  EXPECT_EQ(entity.left_angle, 0.0f);
  EXPECT_TRUE(Vector3::Approximately(entity.GetTransform().Forward(), Vector3::kRight));
}

// The box turns with the object instead of growing around it, so the cube keeps size 1 on each
// axis and only the directions change.
TEST_F(RuntimeEntityTest, RotatedBoundsFollowTheObject) {
  SceneObject& object = MeshObject("box");
  auto& entity = object.AddComponent<RuntimeEntity>();
  object.SetActive(true);
  object.GetTransform().SetPosition({5, 0, 5});
  object.GetTransform().SetEulerAngles({0, 90, 0});
  // Set by hand because the world is not stepped here, and it is the start step that settles the
  // effective type.
  entity.m_effectiveBoundsType = BoundsType::Mesh;
  const AnyBounds box = entity.RotatedBounds();
  EXPECT_EQ(box.Center(), Vector3(5, 0, 5));
  EXPECT_EQ(box.Size(), Vector3(1, 1, 1));
  EXPECT_TRUE(Vector3::Approximately(box.Forward(), Vector3::kRight));
  // The object has no skinned renderer, so this source yields the unset bounds.
  entity.m_effectiveBoundsType = BoundsType::SkinnedMesh;
  EXPECT_EQ(entity.Bounds(), RuntimeEntity::m_none);
}

// The flag selects the units: true gives the size without the object's scale, false includes it.
// The cube at scale (2, 4, 8) therefore measures (1, 1, 1) or (2, 4, 8).
TEST_F(RuntimeEntityTest, LocalBounds) {
  SceneObject& empty = SceneObject::Create("empty");
  empty.GetTransform().SetPosition({3, 4, 5});
  // With nothing to measure the result is zero in size and centred on zero, not on the object's
  // position of (3, 4, 5).
  const engine::Bounds none = RuntimeUtility::CalculateLocalBounds(empty.GetTransform(), true);
  EXPECT_EQ(none.center, Vector3::kZero);
  EXPECT_EQ(none.Size(), Vector3::kZero);

  SceneObject& object = MeshObject("cube");
  object.SetActive(true);
  object.GetTransform().SetPosition({10, 0, 0});
  // A box aligned to the world would grow around a cube turned by 45 degrees; the exact sizes
  // below show that the measuring is done along the object's own axes.
  object.GetTransform().SetEulerAngles({0, 45, 0});
  object.GetTransform().SetLocalScale({2, 4, 8});
  const engine::Bounds unscaled = RuntimeUtility::CalculateLocalBounds(object.GetTransform(), true);
  EXPECT_TRUE(Vector3::Approximately(unscaled.Size(), Vector3(1, 1, 1)));
  const engine::Bounds scaled = RuntimeUtility::CalculateLocalBounds(object.GetTransform(), false);
  EXPECT_TRUE(Vector3::Approximately(scaled.Size(), Vector3(2, 4, 8)));
  // Measuring must leave the object's rotation as it was.
  EXPECT_TRUE(Vector3::Approximately(object.GetTransform().EulerAngles(), Vector3(0, 45, 0), 1e-3f));

  // A flattened object stays finite: the flat axis keeps its measured size.
  object.GetTransform().SetLocalScale({2, 0, 8});
  const engine::Bounds flat = RuntimeUtility::CalculateLocalBounds(object.GetTransform(), true);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(std::isfinite(flat.extents[axis]) && std::isfinite(flat.center[axis])) << axis;
  }
  EXPECT_EQ(flat.Size().y, 0.0f);
  EXPECT_NEAR(flat.Size().x, 1.0f, 1e-5f);
}

// Strict limits the projection to the segment; otherwise the line runs on past both ends. For (-3,
// 5, 4) the strict answer is the end at the origin, sqrt(9 + 16) = 5, and the other is (-3, 0, 0)
// at distance 4. Height is ignored, except in the last row: there both line points coincide, and
// (0, 3, 4) is sqrt(9 + 16) = 5 away.
TEST_F(RuntimeEntityTest, DistanceToALine) {
  struct Case {
    Vector3 point;
    Vector3 a;
    Vector3 b;
    bool strict;
    float distance;
    Vector3 projection;
  };
  const Case cases[] = {
      {{0, 5, 1}, {0, 0, 0}, {10, 0, 0}, false, 1, {0, 0, 0}},
      {{0, 5, 1}, {0, 0, 0}, {10, 0, 0}, true, 1, {0, 0, 0}},
      {{-3, 5, 4}, {0, 0, 0}, {10, 0, 0}, true, 5, {0, 0, 0}},
      {{-3, 5, 4}, {0, 0, 0}, {10, 0, 0}, false, 4, {-3, 0, 0}},
      {{13, 0, 4}, {0, 0, 0}, {10, 0, 0}, true, 5, {10, 0, 0}},
      {{0, 3, 4}, {0, 0, 0}, {0, 0, 0}, false, 5, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 projection;
    EXPECT_NEAR(RuntimeUtility::DisPoint2Line(c.point, c.a, c.b, projection, c.strict), c.distance, 1e-5f)
        << c.point;
    EXPECT_TRUE(Vector3::Approximately(projection, c.projection)) << c.point;
  }
}

// Covers what PrefabItem fills in on its own, as no RuntimeEntity is added. With colour editing on
// and no colour material given, it takes the renderer's material, and inMaterials receives the
// renderer's one slot.
TEST_F(RuntimeEntityTest, AssetMetadataCreation) {
  SceneObject& object = MeshObject("asset");
  auto& item = *object.GetComponent<PrefabItem>();
  item.SnapGround = false;
  item.CanEditColor = true;
  object.SetActive(true);
  EXPECT_FALSE(item.SnapLeaning);
  EXPECT_EQ(item.custom_renderer.Get(), object.GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(item.ColorMaterial, object.GetComponent<engine::MeshRenderer>()->SharedMaterial());
  EXPECT_EQ(item.inMaterials.size(), 1u);

  // Type and tag both matter: a 看点 asset needs the text with the tag Outer but not Inner, and a 树木
  // asset with ResetPos but not with an empty tag.
  struct HeadCase {
    PrefabType type;
    const char* tag;
    bool head_text;
  };
  const HeadCase cases[] = {{PrefabType::看点, "Outer", true},    {PrefabType::看点, "Inner", false},
                            {PrefabType::感应, "Any", true},      {PrefabType::场地, "ExamField", true},
                            {PrefabType::树木, "ResetPos", true}, {PrefabType::树木, "", false}};
  for (const HeadCase& c : cases) {
    item.prefabType = c.type;
    item.prefabTag = c.tag;
    EXPECT_EQ(item.NeedHeadText(), c.head_text) << c.tag;
  }
}

// With scaling (2, 3) and object scale x 4, z 5, following x gives 2*4 = 8, following both gives
// (8, 3*5) = (8, 15), and inverting swaps the scales to (2*5, 3*4) = (10, 12).
TEST_F(RuntimeEntityTest, InitToPreferFitsTheSlotTiling) {
  struct Case {
    UVScaleType type;
    bool invert;
    engine::Vector2 tiling;
  };
  const Case cases[] = {{UVScaleType::SCALE_X, false, {8, 0.5f}},
                        {UVScaleType::SCALE_ALL, false, {8, 15}},
                        {UVScaleType::SCALE_ALL, true, {10, 12}},
                        {UVScaleType::SCALE_NONE, false, {7, 0.5f}}};
  for (const Case& c : cases) {
    SceneObject& object = MeshObject("fence");
    object.GetTransform().SetLocalScale({4, 1, 5});
    auto slot = object.GetComponent<engine::MeshRenderer>()->SharedMaterial();
    // Unlike any fitted value, so an axis that must not be touched is recognised by its 7 or 0.5.
    slot->SetMainTextureScale({7, 0.5f});
    auto& item = *object.GetComponent<PrefabItem>();
    auto entry = std::make_shared<UVMaterial>();
    entry->scaleType = c.type;
    entry->invert = c.invert;
    entry->scaling = {2, 3};
    // The entry names the very instance in the renderer's slot, so the fitted tiling can be read
    // back from that material.
    entry->material = slot;
    item.uvMaterials.push_back(entry);
    object.SetActive(true);
    EXPECT_EQ(slot->MainTextureScale(), c.tiling) << static_cast<int>(c.type) << " " << c.invert;
  }
}

}  // namespace

// The font's texture must land in the material the board already had, so that material is fetched
// before activation. The second board has a TextMesh without a font material: its texture stays
// null and no renderer is recorded in its metadata.
TEST_F(RuntimeEntityTest, TextBoardShowsTheFontTextureThroughItsFirstMaterial) {
  SceneObject& board = MeshObject("Board");
  const auto asset_material = board.GetComponent<engine::MeshRenderer>()->SharedMaterial();
  board.AddComponent<engine::TextMesh>().SetFontMaterial(engine::GlyphAtlas::Of(world_).FontMaterial());
  SceneObject& fontless = MeshObject("Fontless");
  fontless.AddComponent<engine::TextMesh>();
  board.SetActive(true);
  fontless.SetActive(true);
  EXPECT_EQ(asset_material->MainTexture(), engine::GlyphAtlas::Of(world_).Texture());
  EXPECT_EQ(board.GetComponent<PrefabItem>()->custom_renderer.Get(),
            board.GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(fontless.GetComponent<engine::MeshRenderer>()->SharedMaterial()->MainTexture(), nullptr);
  EXPECT_EQ(fontless.GetComponent<PrefabItem>()->custom_renderer.Get(), nullptr);
}
