#pragma once

// A headless scene for the loader and entity tests: templates standing in for the asset
// bundles, a request handler answering from them, and a registry of built objects by
// instance id (the part of the scene registry the loader relies on).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace recordtest {

/// A unit cube centred on the origin.
inline std::shared_ptr<engine::Mesh> CubeMesh() {
  auto mesh = std::make_shared<engine::Mesh>("cube");
  std::vector<engine::Vector3> vertices;
  for (int i = 0; i < 8; ++i) {
    vertices.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  }
  EXPECT_TRUE(mesh->SetVertices(std::move(vertices)));
  EXPECT_TRUE(mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}));
  return mesh;
}

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRecordState();
    engine::Settings::Set("folders.persistent_data", folder_.Path().string());
    RuntimeContext::GetEntityByID = [this](std::int32_t id, bool include_marked) -> engine::SceneObject* {
      const auto found = registry_.find(id);
      if (found == registry_.end() || !found->second) return nullptr;
      auto* entity = found->second->GetComponent<RuntimeSelectable>();
      if (entity == nullptr || (!include_marked && entity->MarkAsDestroyed())) return nullptr;
      return found->second.Get();
    };
    entity_subscription_ = PersistentScene::EntityLoaded.Add([this](RuntimeEntity& entity) {
      entity_order_.push_back(entity.InstanceId);
      if (entity.InstanceId != 0) registry_[entity.InstanceId] = &entity.Owner();
    });
    loaded_subscription_ = RuntimeSaveLoadScene::SceneLoaded.Add([this] { ++scene_loaded_; });
    loading_subscription_ = RuntimeSaveLoadScene::SceneLoading.Add([this] { ++scene_loading_; });
    request_subscription_ = RuntimeSaveLoadScene::RequestAssetEvent.Add(
        [this](std::int32_t key, std::int32_t tag, const RuntimeSaveLoadScene::AnswerCallback& answer) {
          requests_.emplace_back(key, tag);
          if (defer_answers_) {
            deferred_.push_back([this, key, tag, answer] { answer(tag, Lookup(key)); });
          } else {
            answer(tag, Lookup(key));
          }
        });
  }

  void TearDown() override {
    PersistentScene::EntityLoaded.Remove(entity_subscription_);
    RuntimeSaveLoadScene::SceneLoaded.Remove(loaded_subscription_);
    RuntimeSaveLoadScene::SceneLoading.Remove(loading_subscription_);
    RuntimeSaveLoadScene::RequestAssetEvent.Remove(request_subscription_);
    engine::Settings::Unset("folders.persistent_data");
    engine::Settings::Unset("persistence.asset_answer_timeout_s");
    ResetRecordState();
  }

  /// The answer of the handler for `key`: the template named after the key's decimal text,
  /// or none.
  LoadedAsset Lookup(std::int32_t key) const {
    const auto found = templates_.find(std::to_string(key));
    if (found != templates_.end()) return LoadedAsset::Prefab(*found->second);
    const auto material = materials_.find(key);
    if (material != materials_.end()) return LoadedAsset::OfMaterial(material->second);
    return LoadedAsset::None();
  }

  /// A template for asset number `number`: a cube mesh with one material and asset metadata.
  engine::SceneObject& AddTemplate(int number, const std::string& tag = {}) {
    engine::SceneObject& object = engine::SceneObject::CreateTemplate(std::to_string(number));
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(CubeMesh());
    auto material = std::make_shared<engine::Material>();
    material->SetName("asset" + std::to_string(number));
    material->SetMainColor(engine::Color(1, 1, 1, 1));
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    auto& item = object.AddComponent<PrefabItem>();
    item.prefabTag = tag;
    if (tag == "Text") object.AddComponent<engine::TextMesh>();
    templates_[std::to_string(number + 20000)] = &object;
    return object;
  }

  void AnswerDeferred() {
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& answer : pending) answer();
  }

  [[nodiscard]] engine::SceneObject* Built(std::int32_t id) const {
    const auto found = registry_.find(id);
    return found == registry_.end() ? nullptr : found->second.Get();
  }
  [[nodiscard]] RuntimeEntity* Entity(std::int32_t id) const {
    engine::SceneObject* object = Built(id);
    return object ? object->GetComponent<RuntimeEntity>() : nullptr;
  }

  engine::World world_;
  TempFolder folder_;
  std::map<std::string, engine::SceneObject*> templates_;
  std::map<std::int32_t, std::shared_ptr<engine::Material>> materials_;
  std::map<std::int32_t, engine::Ref<engine::SceneObject>> registry_;
  std::vector<std::int32_t> entity_order_;
  std::vector<std::pair<std::int32_t, std::int32_t>> requests_;
  std::vector<std::function<void()>> deferred_;
  bool defer_answers_ = false;
  int scene_loaded_ = 0;
  int scene_loading_ = 0;

 private:
  SubscriptionId entity_subscription_;
  SubscriptionId loaded_subscription_;
  SubscriptionId loading_subscription_;
  SubscriptionId request_subscription_;
};

}  // namespace recordtest
