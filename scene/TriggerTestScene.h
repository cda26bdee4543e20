#pragma once

// Test support for the trigger regions: a headless World with physics, a unit cube mesh
// for renderer bounds, box regions and a kinematic "car" box moved by the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scene/TriggerCheck.h"

namespace triggertest {

/// A unit cube centred on the origin.
inline std::shared_ptr<engine::Mesh> UnitCube() {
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

class TriggerScene : public ::testing::Test {
 protected:
  engine::World world_;
  engine::PhysicsWorld& physics_ = engine::PhysicsWorld::Of(world_);

  /// A placed box region: a unit trigger box and cube renderer scaled to size, turned by
  /// yaw_deg about Y; started (one frame stepped).
  TriggerCheck& Region(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size,
                       float yaw_deg = 0.0f) {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    object.GetTransform().SetPositionAndRotation(centre, engine::Quaternion::Euler(0.0f, yaw_deg, 0.0f));
    object.GetTransform().SetLocalScale(size);
    object.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(UnitCube());
    object.AddComponent<engine::MeshRenderer>();
    auto& trigger = object.AddComponent<TriggerCheck>();
    world_.Step();
    return trigger;
  }

  /// A kinematic box body with the tag, moved only by the test.
  engine::SceneObject& Car(const std::string& name, const std::string& tag, const engine::Vector3& at,
                           const engine::Vector3& size = {1.0f, 1.0f, 1.0f}) {
    engine::SceneObject& car = engine::SceneObject::Create(name);
    car.SetTag(tag);
    car.GetTransform().SetPosition(at);
    car.AddComponent<engine::BoxCollider>().SetSize(size);
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    return car;
  }

  /// Moves object to at and runs one frame (one fixed step).
  void MoveTo(engine::SceneObject& object, const engine::Vector3& at) {
    object.GetTransform().SetPosition(at);
    world_.Step();
  }
};

}  // namespace triggertest
