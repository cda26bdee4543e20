/*
 * Builds the beginner lessons' world at run time: the ground and light first, then one object tree
 * per lesson. Each lesson builder puts its root at the lesson's origin, adds a start point,
 * attaches the lesson component and fills that component's references with regions and markers
 * placed in root-local coordinates. Build stores the three returned start points in the manager,
 * and lesson C's builder also hands it the lead car's control. The regions are trigger boxes, so
 * cars drive through them while the lesson steps poll their TriggerCheck components.
 */
#include "subject2/BasicsCourse.h"

#include <array>
#include <string>

#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Terrain.h"
#include "scene/TriggerCheck.h"
#include "subject2/BasicsA.h"
#include "subject2/BasicsB.h"
#include "subject2/BasicsC.h"
#include "subject2/SubjectBasicsManager.h"
#include "vehicle/controls/AICarControl.h"
#include "vehicle/controls/AIRaodTrigger.h"

namespace {

using engine::Vector3;

// A line across the lane, and a bay.
constexpr Vector3 kLine{6.0f, 2.0f, 1.0f};
// Sizes are full extents around the centre: a bay at z 20 covers z 17.5 to 22.5 and x -1.7 to 1.7.
constexpr Vector3 kBay{3.4f, 2.0f, 5.0f};
// Half the 2 m region height, so the boxes stand on the ground and span y 0 to 2.
constexpr float kRegionY = 1.0f;

engine::Transform& Lesson(const char* name, const Vector3& origin) {
  engine::SceneObject& lesson = engine::SceneObject::Create(name);
  lesson.GetTransform().SetPosition(origin);
  return lesson.GetTransform();
}

engine::Transform& StartPoint(engine::Transform& lesson, const char* name) {
  engine::SceneObject& start = engine::SceneObject::Create(name, lesson);
  start.GetTransform().SetLocalPosition({0.0f, BasicsCourse::kCarHeight, 0.0f});
  return start.GetTransform();
}

engine::SceneObject& Marker(engine::Transform& parent, const char* name, const Vector3& local, bool shown) {
  engine::SceneObject& marker = engine::SceneObject::Create(name, parent);
  marker.GetTransform().SetLocalPosition(local);
  marker.SetActive(shown);
  return marker;
}

void BuildGround() {
  engine::SceneObject& ground = engine::SceneObject::Create("Ground");
  ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
  // The box is 1 m thick and centred at y -0.5, which puts its top face at y 0, the level of the
  // lesson origins. It covers x -110 to 290, enough for lesson C, whose wall stands at x 120 + 66
  // = 186.
  ground.GetTransform().SetPosition({90.0f, -0.5f, 40.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 300.0f});
  // What the learner sees of it: a flat concrete terrain over the collider's top face.
  engine::SceneObject& surface = engine::SceneObject::Create("GroundSurface");
  surface.SetLayer(engine::LayerMask::NameToLayer("Terrain"));
  // A terrain extends from its corner while the collider extends from its centre, hence the half
  // sizes taken off: the corner lies at x -110, z -110. Change the ground's size or centre in both
  // places, or the visible surface and the solid one drift apart.
  surface.GetTransform().SetPosition({90.0f - 200.0f, 0.0f, 40.0f - 150.0f});
  auto data = std::make_shared<engine::TerrainData>();
  data->SetName("BasicsGround");
  data->SetHeightmapResolution(2);
  data->SetSize({400.0f, 1.0f, 300.0f});
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetName("BasicsGround");
  material->SetMainColor({0.55f, 0.56f, 0.55f, 1.0f});
  auto& terrain = surface.AddComponent<engine::Terrain>();
  terrain.SetTerrainData(std::move(data));
  terrain.SetMaterialTemplate(std::move(material));
  // The sun, as over the field and the route, so the car stands on the ground by its shadow.
  engine::SceneObject& sun = engine::SceneObject::Create("Sun");
  sun.GetTransform().SetRotation(engine::Quaternion::Euler(55.0f, -30.0f, 0.0f));
  auto& light = sun.AddComponent<engine::Light>();
  light.SetType(engine::LightType::Directional);
  light.SetIntensity(0.65f);
}

/// Lesson A: a straight lane. Forward over T1 and T2 to the blue line T3, back over T4 to
/// the red line T5.
engine::Transform& BuildA() {
  engine::Transform& root = Lesson("Basics_A", BasicsCourse::kOriginA);
  engine::Transform& start = StartPoint(root, "StartA");
  auto& lesson = root.Owner().AddComponent<BasicsA>();
  lesson.T1 = &BasicsCourse::Region(root, "T1", {0, kRegionY, 8}, kLine);
  lesson.T2 = &BasicsCourse::Region(root, "T2", {0, kRegionY, 14}, kLine);
  lesson.T3 = &BasicsCourse::Region(root, "T3", {0, kRegionY, 20}, kLine);
  // The way back has its own lines, offset from those of the way out: T4 lies between T1 and T2,
  // and T5 is 2 m nearer the start than T1.
  lesson.T4 = &BasicsCourse::Region(root, "T4", {0, kRegionY, 12}, kLine);
  lesson.T5 = &BasicsCourse::Region(root, "T5", {0, kRegionY, 6}, kLine);
  return start;
}

/// Lesson B: three bays on one lane. Bay 2 (T3) ahead, bay 3 (T5) behind the start, bay 1
/// (T1) beyond bay 2; each approach line before it; the wrong-route regions beside them.
engine::Transform& BuildB() {
  engine::Transform& root = Lesson("Basics_B", BasicsCourse::kOriginB);
  engine::Transform& start = StartPoint(root, "StartB");
  auto& lesson = root.Owner().AddComponent<BasicsB>();
  lesson.T2 = &BasicsCourse::Region(root, "T2", {0, kRegionY, 8}, kLine);
  lesson.T3 = &BasicsCourse::Region(root, "T3", {0, kRegionY, 20}, kBay);
  lesson.T4 = &BasicsCourse::Region(root, "T4", {0, kRegionY, 10}, kLine);
  lesson.T5 = &BasicsCourse::Region(root, "T5", {0, kRegionY, -6}, kBay);
  lesson.T6 = &BasicsCourse::Region(root, "T6", {0, kRegionY, 4}, kLine);
  lesson.T1 = &BasicsCourse::Region(root, "T1", {0, kRegionY, 28}, kBay);
  // Each wrong-route region shares its bay's z and sits 8 m to the side. It begins at x 6.3, clear
  // of the bay's edge at 1.7 and of the approach lines' ends at 3.
  lesson.E1 = &BasicsCourse::Region(root, "E1", {8, kRegionY, 28}, kBay);
  lesson.E2 = &BasicsCourse::Region(root, "E2", {8, kRegionY, 20}, kBay);
  lesson.E3 = &BasicsCourse::Region(root, "E3", {8, kRegionY, -6}, kBay);
  // Markers are numbered by bay, unlike the T regions: effect2 marks T3 and effect3 marks T5. They
  // start hidden.
  lesson.effect1 = &Marker(root, "effect1", {0, 0, 28}, false);
  lesson.effect2 = &Marker(root, "effect2", {0, 0, 20}, false);
  lesson.effect3 = &Marker(root, "effect3", {0, 0, -6}, false);
  return start;
}

/// Lesson C: the lead car's road, 50 m straight on, then a right-hand curve into a straight
/// that ends at the "Wall"; the learner's points along it and the bay at its end.
engine::Transform& BuildC(SubjectBasicsManager& manager) {
  // This name has to equal BasicsBase::kLessonCName, which singles out the lesson whose mistakes
  // put the car back instead of restarting.
  engine::Transform& root = Lesson("Basics_C", BasicsCourse::kOriginC);
  engine::Transform& start = StartPoint(root, "StartC");
  auto& lesson = root.Owner().AddComponent<BasicsC>();

  engine::SceneObject& path = engine::SceneObject::Create("AICarPath", root);
  // Listed in driving order, since the index becomes the node's name, Point0 to Point11. The path
  // object stays at the lesson's origin, so these are lesson coordinates too; the first point is
  // 16 m ahead of the learner's start.
  constexpr std::array<Vector3, 12> kPoints{{{0, 0, 16},
                                             {0, 0, 24},
                                             {0, 0, 32},
                                             {0, 0, 40},
                                             {0, 0, 50},
                                             {1, 0, 57},
                                             {4, 0, 63},
                                             {8, 0, 68},
                                             {14, 0, 72},
                                             {21, 0, 74},
                                             {30, 0, 75},
                                             {60, 0, 75}}};
  int index = 0;
  for (const Vector3& point : kPoints) {
    engine::SceneObject& node =
        engine::SceneObject::Create("Point" + std::to_string(index++), path.GetTransform());
    node.GetTransform().SetLocalPosition(point);
  }
  manager.myAICarControl = &path.AddComponent<AICarControl>();
  engine::SceneObject& wall = engine::SceneObject::Create("Wall", root);
  wall.SetTag(AIRaodTrigger::kWallTag);
  // Stands across the final straight, its near face at x 65, 5 m beyond the last path point. Being
  // a trigger, it stops nothing physically; the tag is what identifies it.
  wall.GetTransform().SetLocalPosition({66, kRegionY, 75});
  wall.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  wall.GetComponent<engine::BoxCollider>()->SetSize({2, 2, 8});

  lesson.T1 = &BasicsCourse::Region(root, "T1", {0, kRegionY, 6}, kLine);
  lesson.T2 = &BasicsCourse::Region(root, "T2", {0, kRegionY, 44}, kLine);
  // The yaw turns the line across the curve. The path from (1, 57) to (4, 63) heads about 27
  // degrees off +z, close to the 30 used here; by T4 it has swung round to roughly 70.
  lesson.T3 = &BasicsCourse::Region(root, "T3", {3, kRegionY, 61}, {10, 2, 1}, 30.0f);
  lesson.T4 = &BasicsCourse::Region(root, "T4", {14, kRegionY, 71}, {10, 2, 1}, 70.0f);
  // After the curve the road runs along +x, so the thin side of a line is now x and its width lies
  // along z.
  lesson.T5 = &BasicsCourse::Region(root, "T5", {28, kRegionY, 75}, {1, 2, 8});
  lesson.T6 = &BasicsCourse::Region(root, "T6", {36, kRegionY, 75}, {1, 2, 8});
  // A bay with its axes swapped for travel along +x: 5 m long from x 43.5 to 48.5 and 3.4 m wide.
  // The lead car's path runs on through it to x 60.
  lesson.T7 = &BasicsCourse::Region(root, "T7", {46, kRegionY, 75}, {5, 2, 3.4f});
  lesson.flashLines = &Marker(root, "flashLines", {46, 0, 75}, false);
  return start;
}

}  // namespace

TriggerCheck& BasicsCourse::Region(engine::Transform& parent, const char* name, const Vector3& local_centre,
                                   const Vector3& size, float yaw_deg) {
  engine::SceneObject& object = engine::SceneObject::Create(name, parent);
  object.GetTransform().SetLocalPositionAndRotation(local_centre,
                                                    engine::Quaternion::Euler(0.0f, yaw_deg, 0.0f));
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  return object.AddComponent<TriggerCheck>();
}

void BasicsCourse::Build(SubjectBasicsManager& manager) {
  BuildGround();
  manager.basicsA = &BuildA();
  manager.basicsB = &BuildB();
  manager.basicsC = &BuildC(manager);
}
