// The registry's rules and the asset answers of the start-up, on hand-made objects and the
// fixture bundles.
#include <gtest/gtest.h>

#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/render/MeshRenderer.h"
#include "scene/StartupTestScene.h"
#include "scene/TriggerCheck.h"
#include "vehicle/CarStateInfo.h"

namespace {

using startuptest::StartupScene;

// Creates the registry by hand, without loading a scene file, so the tests feed it entities
// directly.
class Registry : public ::testing::Test {
 protected:
  Registry() : registry(engine::SceneObject::Create("RuntimeResources").AddComponent<RuntimeResources>()) {}

  RuntimeEntity& Entity(std::int32_t id, std::int64_t asset_id, const char* name = "Entity") {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    auto& entity = object.AddComponent<RuntimeEntity>();
    entity.InstanceId = id;
    // Reverses the offset that AddEntity adds: asset 20501 is stored as PrefabId 501.
    entity.PrefabId = asset_id - 20000;
    return entity;
  }

  StartupScene scene;
  RuntimeResources& registry;
};

TEST_F(Registry, AddEntityRules) {
  RuntimeEntity& unnumbered = Entity(0, 20501);
  registry.AddEntity(unnumbered);
  EXPECT_TRUE(registry.RegisteredIds().empty()) << "id 0 is never registered";

  GameContext::VehicleID = "20001";
  // Added before the accessory, which can attach just to a car that is already known.
  RuntimeEntity& car = Entity(7, 20001, "Car");
  registry.AddEntity(car);
  EXPECT_EQ(registry.entityCar.Get(), &car);

  RuntimeEntity& accessory = Entity(8, 20019, "Accessory");
  accessory.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  registry.AddEntity(accessory);
  EXPECT_EQ(accessory.GetTransform().Parent(), &car.GetTransform());
  // Lowered by 0.05, from 2.0 to 1.95; the car it now hangs from was never moved.
  EXPECT_NEAR(accessory.GetTransform().Position().y, 1.95f, 1e-5f);
  // Both are null here, since the car was given no parent entity.
  EXPECT_EQ(accessory.Parent(), car.Parent());

  for (const std::int64_t hidden : {20056, 20011}) {
    RuntimeEntity& entity = Entity(static_cast<std::int32_t>(hidden), hidden);
    auto& renderer = entity.Owner().AddComponent<engine::MeshRenderer>();
    registry.AddEntity(entity);
    EXPECT_FALSE(renderer.Enabled()) << hidden;
  }

  RuntimeEntity& first = Entity(50, 20501, "First");
  RuntimeEntity& second = Entity(50, 20501, "Second");
  registry.AddEntity(first);
  // Same id 50 again: the first entity must keep it, and the second must be found under whatever
  // id it was given.
  registry.AddEntity(second);
  EXPECT_NE(second.InstanceId, 50) << "a taken id is replaced";
  EXPECT_EQ(registry.GetEntityByID(50, false), &first.Owner());
  EXPECT_EQ(registry.GetEntityByID(second.InstanceId, false), &second.Owner());
}

TEST_F(Registry, LookupsTreatDestroyedAndMarkedObjectsAsAbsent) {
  RuntimeEntity& marked = Entity(1, 20501);
  RuntimeEntity& gone = Entity(2, 20501);
  RuntimeEntity& look = Entity(3, 20501);
  for (RuntimeEntity* entity : {&marked, &gone, &look}) registry.AddEntity(*entity);
  // Marked after registering, which shows that lookups read the flag at call time.
  marked.m_markAsDestroyed = true;
  EXPECT_EQ(registry.GetEntityByID(1, true), &marked.Owner());
  EXPECT_EQ(registry.GetEntityByID(1, false), nullptr);
  EXPECT_EQ(RuntimeContext::GetEntityByID(1, true), &marked.Owner()) << "installed as the context lookup";
  // Nothing unregisters id 2, so its entry stays in the table. The reference reads as null, and
  // even a lookup that includes marked objects finds nothing.
  engine::Object::DestroyImmediate(gone.Owner());
  EXPECT_EQ(registry.GetEntityByID(2, true), nullptr);
  EXPECT_EQ(registry.GetTriggerByID(3), nullptr) << "no trigger component";
  EXPECT_EQ(registry.GetTriggerByID(99), nullptr);
}

TEST_F(Registry, RemoveEntityTakesChildrenFirstAndHideAllTriggersSwitchesAids) {
  RuntimeEntity& parent = Entity(10, 20501);
  RuntimeEntity& child = Entity(11, 20501);
  // The link is made before either is registered; removal follows the parent's child list, not the
  // registration order.
  child.SetParent(&parent);
  registry.AddEntity(parent);
  registry.AddEntity(child);
  // Just the parent is passed in, so an empty registry proves that the child went with it.
  registry.RemoveEntity(parent);
  EXPECT_TRUE(registry.RegisteredIds().empty());
  EXPECT_EQ(parent.ChildCount(), 0);

  RuntimeEntity& look = Entity(20, 20501, "Look");
  look.Owner().AddComponent<PrefabItem>().prefabType = PrefabType::看点;
  RuntimeEntity& mirror = Entity(21, 20501, "Mirror");
  // Same prefab type as the look point above; the tag alone keeps it active.
  mirror.Owner().SetTag("MiniMirror");
  mirror.Owner().AddComponent<PrefabItem>().prefabType = PrefabType::看点;
  RuntimeEntity& region = Entity(22, 20501, "Region");
  region.Owner().SetTag("Box");
  auto& renderer = region.Owner().AddComponent<engine::MeshRenderer>();
  region.Owner().AddComponent<PrefabItem>().prefabType = PrefabType::感应;
  // flash_material stays null, so choosing the wrong material for the Box tag would fail the
  // comparison below.
  registry.box_trigger_mat = std::make_shared<engine::Material>();
  for (RuntimeEntity* entity : {&look, &mirror, &region}) registry.AddEntity(*entity);
  registry.HideAllTriggers();
  EXPECT_FALSE(look.Owner().ActiveSelf());
  EXPECT_TRUE(mirror.Owner().ActiveSelf());
  EXPECT_FALSE(renderer.Enabled());
  EXPECT_EQ(renderer.SharedMaterial(), registry.box_trigger_mat);
}

/// RequestResource and LoadAssetDepends against the fixture bundles.
class Answers : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Bundles({"level_depends", "depend_a", "depend_b", "own_bundle"});
    manager = &engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
  }
  /// Asks for an asset; what came back ("none", the template's name, or "unanswered").
  std::string Ask(std::int32_t asset_id) {
    // Starting from "unanswered" separates a callback that never came from one without a prefab.
    // The string is returned right after the request, so the answer has to arrive within the call.
    std::string answer = "unanswered";
    manager->RequestResource(asset_id, 5, [&](std::int32_t tag, const LoadedAsset& asset) {
      EXPECT_EQ(tag, 5);
      answer = asset.prefab ? asset.prefab->Name() : "none";
    });
    return answer;
  }

  StartupScene scene;
  GameManager* manager = nullptr;
  engine::LogCapture log;
};

TEST_F(Answers, RequestResourceCases) {
  // These are references into the context's own maps, so entries added below are seen by the
  // manager.
  auto& locations = RuntimeContext::location_map();
  auto& depends = RuntimeContext::depends_map();
  auto& loaded = RuntimeContext::loaded_abs();

  EXPECT_EQ(Ask(20501), "Tree") << "no location entry: level_depends";
  EXPECT_TRUE(loaded.contains("level_depends"));
  // The bundle is already loaded and just the asset is absent from it; the caller still gets an
  // answer, and the log names both.
  EXPECT_EQ(Ask(20599), "none");
  EXPECT_TRUE(log.Contains("在本地库中找到的level_depends里的：20599--是空的"));

  // The location map is keyed by the asset id as text, and from here the asset comes from its own
  // bundle instead of level_depends.
  locations["20601"] = "own_bundle";
  depends["20601"] = {"own_bundle", "depend_a"};
  EXPECT_EQ(Ask(20601), "Pole");
  EXPECT_TRUE(loaded.contains("depend_a"));
  EXPECT_TRUE(loaded.contains("own_bundle"))
      << "the own bundle is loaded by the answer, not the dependency pass";

  locations["20700"] = "no_such_bundle";
  EXPECT_EQ(Ask(20700), "none") << "a bundle file that fails to load is answered, not left waiting";
  EXPECT_TRUE(log.Contains("Load Ab Failed For Name = no_such_bundle"));
  // A name that leads out of the bundle folder is refused with its own log message, separate from
  // that of a failed load.
  locations["20701"] = "../outside";
  EXPECT_EQ(Ask(20701), "none");
  EXPECT_TRUE(log.Contains("bundle name refused"));

  // Unloads the bundle without removing its entry from the map, so the next request meets an entry
  // whose content is gone. The same asset gave "Pole" before.
  loaded.at("own_bundle")->Unload(true);
  EXPECT_EQ(Ask(20601), "none") << "a released bundle is answered too";
  EXPECT_TRUE(log.Contains("在本地库中找到的own_bundle--是空的"));
}

TEST_F(Answers, LoadAssetDependsGoesDepthFirstAndCutsCycles) {
  auto& depends = RuntimeContext::depends_map();
  auto& loaded = RuntimeContext::loaded_abs();
  // The keys here are bundle names, while the test above used an asset id; the two entries form
  // the cycle a, b, a.
  depends["depend_a"] = {"depend_b"};
  depends["depend_b"] = {"depend_a"};
  manager->LoadAssetDepends("depend_a");
  EXPECT_TRUE(loaded.contains("depend_a"));
  EXPECT_TRUE(loaded.contains("depend_b"));
  // The walk has to end and log the loop, yet both bundles on it must still be loaded.
  EXPECT_TRUE(log.Contains("loop back or nest too deep"));

  // The failing dependency must neither stop its dependent from loading nor leave an entry in the
  // loaded map.
  depends["own_bundle"] = {"missing_bundle"};
  manager->LoadAssetDepends("own_bundle");
  EXPECT_TRUE(loaded.contains("own_bundle")) << "a dependency that does not load is skipped";
  EXPECT_FALSE(loaded.contains("missing_bundle"));
}

}  // namespace
