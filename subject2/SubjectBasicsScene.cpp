/*
 * Sets up a lesson scene entirely in code and connects it to the session. Register stores Build as
 * the scene's builder. Build makes the canvases and speaker first, then the car-state facade, the
 * camera and the manager with its course, and finally writes the shared VehicleContext and
 * SessionHooks. The panel canvas and the speaker are reused when they already exist; the other
 * objects are created on each build. The hooks sit in session-wide state, so they look up their
 * targets when called.
 */
#include "subject2/SubjectBasicsScene.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "hud/HudTemplates.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/MessageTemplates.h"
#include "scene/SceneBundles.h"
#include "scene/TeachingScenes.h"
#include "subject2/BasicsCourse.h"
#include "subject2/SubjectBasicsManager.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/cameras/CarCamerasController.h"

namespace {

/// The panel canvas is the home scene's, kept across loads; made here when the lesson scene
/// is the World's first (tests, tools).
void EnsurePanelCanvas() {
  // The tag is the lookup key: a canvas made here is found by the next build, so a second one is
  // not added.
  if (engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag) != nullptr) return;
  engine::SceneObject& canvas = engine::SceneObject::Create("Canvas");
  canvas.SetTag(UIPanelManager::kCanvasTag);
  canvas.AddComponent<engine::Canvas>();
  canvas.MarkPersistent();
}

/// The scrolling prompt goes under a canvas of the scene, so that it leaves with it.
void PlaceScrollMessage() {
  engine::SceneObject& canvas = engine::SceneObject::Create("SceneCanvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  // Without a registered template the build carries on and the new canvas simply stays empty.
  const auto found = engine::Templates::Get(HudTemplates::Key(ManagerTools::TypeFullName<ScrollMessage>()));
  if (!found) {
    engine::Log::Warning("lesson scene: no scrolling-prompt template; register the HUD templates first");
    return;
  }
  engine::SceneObject::Instantiate(*found, &canvas.GetTransform());
}

/// The prompt panel speaks recorded clips; the scene has no speaker of its own.
void EnsureSpeaker() {
  if (SpeechManager::Instance() != nullptr) return;
  engine::SceneObject& speaker = engine::SceneObject::Create("SpeechManager");
  // The audio source is added first because the speaker is handed a pointer to it.
  auto& source = speaker.AddComponent<engine::AudioSource>();
  speaker.AddComponent<SpeechManager>().SetAudioSource(&source);
}

/// The car's parameter files: the vehicle bundle's text asset, else the built-in files.
std::optional<std::string> VehicleBundleText(std::string_view name) {
  // A live bundle that lacks the named asset also falls through to the built-in files.
  if (SceneBundles::IsLive(GameContext::selcar_ab)) {
    if (auto text = SceneBundles::LoadText(*GameContext::selcar_ab, name)) return text;
  }
  // A fresh context carries only the vehicle id. The current one has this very function as its
  // text source, so asking it could lead straight back here.
  VehicleContext builtin;
  builtin.vehicle_id = VehicleContext::Current().vehicle_id;
  return builtin.VehicleText(name);
}

// Gear type 0 gives auto_gear with layout 1, type 1 gives manual_gear with layout 1, and type 2
// gives manual_gear with layout 2. Without a StateController both the gear type and the subject
// type fall back to 1.
void FillVehicleContext() {
  VehicleContext& vehicle = VehicleContext::Current();
  const StateController* state = StateController::Instance();
  const std::uint8_t gear_type = state != nullptr ? state->CurrentStateGearType() : 1;
  vehicle.vehicle_id = std::to_string(SubjectBasicsManager::kVehicle);
  vehicle.engine_cfg = gear_type == 0 ? "auto_gear" : "manual_gear";
  // Set whether or not the bundle is live, since VehicleBundleText tests that on each call and has
  // its own fallback.
  vehicle.vehicle_bundle_loaded = true;
  vehicle.vehicle_bundle_text = VehicleBundleText;
  vehicle.downloaded_package = FlowDataManager::Instance().PathIndicate.PkgN;
  vehicle.gear_layout = gear_type == 2 ? 2 : 1;
  vehicle.subject_type = state != nullptr ? state->CurrentStateSubjectType() : 1;
  vehicle.subject3_scene = false;
}

void FillSessionHooks(engine::Camera& camera) {
  SessionHooks& hooks = SessionHooks::Current();
  // The manager is looked up at call time, so the hook does nothing once no manager exists.
  hooks.resume_basics_tab = [](bool is_mask) {
    if (SubjectBasicsManager* manager = SubjectBasicsManager::Instance.Get())
      manager->ResumeBasicsTab(is_mask);
  };
  // The hook keeps its own Ref and tests it on each call; a captured plain reference would dangle
  // after the camera is destroyed.
  const engine::Ref<engine::Camera> held(&camera);
  hooks.set_camera_angle = [held](int index) {
    const engine::Camera* live = held.Get();
    if (CarCameras* cameras = live != nullptr ? live->Owner().GetComponent<CarCameras>() : nullptr) {
      cameras->SetCameraAngle(index);
    }
  };
  hooks.unload_all_bundles = [] { TeachingScenes::UnloadAllBundles(); };
}

}  // namespace

void SubjectBasicsScene::Register(engine::World& world) {
  // Bundle kinds and message templates are registered before the scene, so they are in place
  // whenever its builder runs.
  SceneBundles::RegisterKinds();
  MessageTemplates::Register();
  world.Scenes().RegisterScene(std::string(TeachingScenes::kBasics), &SubjectBasicsScene::Build);
}

void SubjectBasicsScene::Build() {
  EnsurePanelCanvas();
  PlaceScrollMessage();
  EnsureSpeaker();
  engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
  engine::SceneObject& camera_object = engine::SceneObject::Create("Main Camera");
  auto& camera = camera_object.AddComponent<engine::Camera>();
  // CarCameras must share the camera's object: the set_camera_angle hook finds it through the
  // camera's owner.
  camera_object.AddComponent<CarCameras>();
  camera_object.AddComponent<CarCamerasController>();

  auto& manager = engine::SceneObject::Create("SubjectBasicsManager").AddComponent<SubjectBasicsManager>();
  manager.myCamera = &camera_object;
  BasicsCourse::Build(manager);

  FillVehicleContext();
  FillSessionHooks(camera);
}
