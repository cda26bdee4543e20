/*
 * Re-parents helper objects with a delay after they are enabled or disabled, so that they travel
 * with the selected car. OnEnable and OnDisable merely schedule Check and SetNullParent, which do
 * the work. The helpers meet under one shared object found by name, and the first helper that
 * misses it creates it. Start separately gives an empty mesh filter the common cube.
 */
#include "vehicle/cameras/FollowCar.h"

#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/CarStateInfo.h"

std::shared_ptr<engine::Mesh> FollowCar::CubeMesh() {
  // Geometry only and never changed after it is made, so one mesh serves every World.
  static const std::shared_ptr<engine::Mesh> cube = [] {
    auto mesh = std::make_shared<engine::Mesh>("FollowCarCube");
    std::vector<engine::Vector3> corners;
    // The bits of i pick the signs of x, y and z: i = 5 has bits 0 and 2 set and gives (0.5, -0.5,
    // 0.5). The triangle table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
      corners.push_back(
          {(i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.5f : -0.5f});
    }
    // Two triangles per face, clockwise seen from outside.
    std::vector<std::int32_t> triangles = {
        0, 2, 3, 0, 3, 1,  // -Z
        4, 5, 7, 4, 7, 6,  // +Z
        0, 4, 6, 0, 6, 2,  // -X
        1, 3, 7, 1, 7, 5,  // +X
        0, 1, 5, 0, 5, 4,  // -Y
        2, 6, 7, 2, 7, 3,  // +Y
    };
    if (!mesh->SetVertices(std::move(corners)) || !mesh->SetTriangles(std::move(triangles))) {
      engine::Log::Error("FollowCar: the unit cube could not be built");
    }
    mesh->RecalculateBounds();
    mesh->SetDontSave(true);
    return mesh;
  }();
  return cube;
}

// Asked when the delayed call runs, so the layer the object has at that moment decides.
bool FollowCar::Reserved() const {
  return Owner().Layer() == engine::LayerMask::NameToLayer(kReserveLayer);
}

void FollowCar::Start() {
  if (auto* filter = GetComponent<engine::MeshFilter>(); filter != nullptr && !filter->SharedMesh()) {
    filter->SetSharedMesh(CubeMesh());
  }
}

void FollowCar::OnEnable() {
  Invoke("Check", kDelay, [this] { Check(); });
}

void FollowCar::OnDisable() {
  Invoke("SetNullParent", kDelay, [this] { SetNullParent(); });
}

void FollowCar::Check() {
  if (Reserved()) return;
  if (!parent) parent = engine::SceneObject::Find(kParentName);
  if (!parent) {
    engine::SceneObject& shared = engine::SceneObject::Create(kParentName);
    const CarStateInfo* facade = CarStateInfo::Instance.Get();
    // Without a facade or a selected car the shared object is left without a parent, and the
    // helper still moves under it.
    if (engine::SceneObject* car = facade != nullptr ? facade->SelectCar.Get() : nullptr) {
      shared.GetTransform().SetParent(&car->GetTransform(), false);
    }
    parent = &shared;
  }
  GetTransform().SetParent(&parent->GetTransform());
}

void FollowCar::SetNullParent() {
  if (Reserved()) return;
  GetTransform().SetParent(nullptr);
}

void FollowCar::OnDestroy() {
  if (Reserved() || !parent) return;
  // A negative count means not counted yet, so it starts from the parent's children: three give 2,
  // while one gives 0, which turns back into -1.
  parentChildCount = parentChildCount < 0 ? parent->GetTransform().ChildCount() - 1 : parentChildCount - 1;
  if (parentChildCount <= 0) parentChildCount = -1;
}
