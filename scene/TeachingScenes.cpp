#include "scene/TeachingScenes.h"

#include <utility>

#include "app/framework/CtrTintColor.h"
#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectInfo.h"
#include "hud/HudTemplates.h"
#include "hud/MessageNotify.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/BuiltinRoadMaterials.h"
#include "scene/GameManager.h"
#include "scene/MessageTemplates.h"
#include "scene/ModManager.h"
#include "scene/RemindManager.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeMessage.h"
#include "scene/RuntimeResources.h"
#include "scene/SceneBundles.h"
#include "scene/SceneSky.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/cameras/CarCamerasController.h"

namespace {

/// The panel canvas of the home scene, kept across loads; made here when a teaching scene
/// is the first scene of the World (tests, tools).
void EnsurePanelCanvas() {
  if (engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag) != nullptr) return;
  engine::SceneObject& canvas = engine::SceneObject::Create("Canvas");
  canvas.SetTag(UIPanelManager::kCanvasTag);
  canvas.AddComponent<engine::Canvas>();
  canvas.MarkPersistent();
}

/// The scene's own outputs (message line, notice box, prompts, reminder, loading line) go
/// under a canvas of the scene, so that they leave with it: the panel canvas is kept.
engine::Transform& SceneCanvas() {
  engine::SceneObject& canvas = engine::SceneObject::Create("SceneCanvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  return canvas.GetTransform();
}

engine::Text& TextLine(const std::string& name, engine::Transform& canvas) {
  engine::SceneObject& object = engine::SceneObject::Create(name, canvas);
  object.AddComponent<engine::RectTransform>();
  return object.AddComponent<engine::Text>();
}

/// A copy of a registered template under the canvas; nothing (logged) when it is missing.
void Place(const std::string& key, engine::Transform& canvas) {
  const auto found = engine::Templates::Get(key);
  if (!found) {
    engine::Log::Warning("teaching scene: no template " + key + "; register the HUD templates first");
    return;
  }
  engine::SceneObject::Instantiate(*found, &canvas);
}

/// The scene's trigger materials: one flashing tint shared by the trigger regions that are
/// not boxes and by the flashing polylines, one for box regions.
std::shared_ptr<engine::Material> TriggerMaterial(const char* name, const engine::Color& tint) {
  auto material = std::make_shared<engine::Material>("Particles/Additive");
  material->SetName(name);
  material->SetColor(CtrTintColor::kProperty, tint);
  return material;
}

/// Template of the road decals' atlas materials: painted marks are not shaded by the sky.
std::shared_ptr<engine::Material> DecalMaterial() {
  auto material = std::make_shared<engine::Material>("Unlit/Transparent");
  material->SetName("DecalAtlas");
  return material;
}

/// The car's parameter files: the vehicle bundle's text asset, else the built-in files.
std::optional<std::string> VehicleBundleText(std::string_view name) {
  if (SceneBundles::IsLive(GameContext::selcar_ab)) {
    if (auto text = SceneBundles::LoadText(*GameContext::selcar_ab, name)) return text;
  }
  VehicleContext builtin;
  builtin.vehicle_id = VehicleContext::Current().vehicle_id;
  return builtin.VehicleText(name);
}

void FillVehicleContext(std::string_view scene_name) {
  VehicleContext& vehicle = VehicleContext::Current();
  vehicle.vehicle_id =
      GameContext::VehicleID.empty() ? std::to_string(GameManager::kStartVehicle) : GameContext::VehicleID;
  vehicle.engine_cfg = GameContext::EngineCfg.empty() ? "manual_gear" : GameContext::EngineCfg;
  vehicle.vehicle_bundle_loaded = true;
  vehicle.vehicle_bundle_text = VehicleBundleText;
  vehicle.downloaded_package = FlowDataManager::Instance().PathIndicate.PkgN;
  const StateController* state = StateController::Instance();
  const std::uint8_t gear_type = state != nullptr ? state->CurrentStateGearType() : 1;
  vehicle.gear_layout = gear_type == 2 ? 2 : 1;
  vehicle.subject_type = state != nullptr ? state->CurrentStateSubjectType() : 0;
  vehicle.subject3_scene = scene_name == TeachingScenes::kSubject3;
  // The scrolling message, the engine indicator and the mirror pictures are connected by
  // the scrolling prompt and the driving panel when they wake; the car reports collisions
  // and forced stops to the application state and the car cameras itself.
}

/// The car selection of the start step reaches the input table and the car's context.
void OnSelectCar(int selcar_id, bool automatic) {
  (void)selcar_id;
  InputMapping::autoClutch = automatic;
  VehicleContext& context = VehicleContext::Current();
  context.vehicle_id = GameContext::VehicleID;
  context.engine_cfg = GameContext::EngineCfg;
}

void FillSessionHooks() {
  SessionHooks& hooks = SessionHooks::Current();
  hooks.set_camera_angle = [](int index) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->SetCameraAngel(index);
  };
  hooks.unload_all_bundles = [] { TeachingScenes::UnloadAllBundles(); };
  // A Subject 2 restart runs the subject runtime's scene-loaded step again.
  hooks.restart_subject2 = [] {
    const RuntimeEditor* host = RuntimeEditor::Instance.Get();
    if (TeachingRuntime* runtime = host != nullptr ? host->teaching_runtime.Get() : nullptr) {
      runtime->OnSceneLoaded();
    }
  };
}

}  // namespace

void TeachingScenes::Register(engine::World& world, RuntimeFactories runtimes) {
  SceneBundles::RegisterKinds();
  MessageTemplates::Register();
  GameContext::AddSelectCarListener(OnSelectCar);
  for (const std::string_view name : {kSubject2, kSubject3, kLight, kBasics}) {
    RuntimeFactory runtime;
    if (const auto found = runtimes.find(name); found != runtimes.end()) runtime = found->second;
    world.Scenes().RegisterScene(std::string(name), [name, runtime] { Build(name, runtime); });
  }
}

void TeachingScenes::Build(std::string_view scene_name, const RuntimeFactory& runtime) {
  EnsurePanelCanvas();
  // Prompt outputs first: the host takes the notice box when it is created.
  engine::Transform& canvas = SceneCanvas();
  Place(MessageTemplates::Key(ManagerTools::TypeFullName<RuntimeMessage>()), canvas);
  Place(MessageTemplates::Key(ManagerTools::TypeFullName<RemindManager>()), canvas);
  Place(HudTemplates::Key(ManagerTools::TypeFullName<MessageNotify>()), canvas);
  Place(HudTemplates::Key(ManagerTools::TypeFullName<ScrollMessage>()), canvas);

  engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
  engine::SceneObject& camera_object = engine::SceneObject::Create("Main Camera");
  auto& camera = camera_object.AddComponent<engine::Camera>();
  camera_object.AddComponent<CarCameras>();
  camera_object.AddComponent<CarCamerasController>();
  engine::SceneObject& car_anchor = engine::SceneObject::Create("PlayerCar");

  engine::SceneObject& sky_object = engine::SceneObject::Create("Sky");
  // The sun: high in the south-west, so the car's shadow falls beside it, in view of the driver.
  sky_object.GetTransform().SetRotation(engine::Quaternion::Euler(55.0f, -30.0f, 0.0f));
  sky_object.AddComponent<engine::Light>().SetType(engine::LightType::Directional);
  auto& sky = sky_object.AddComponent<SceneSky>();

  engine::SceneObject& host_object = engine::SceneObject::Create("RuntimeEditor");
  if (runtime) runtime(host_object);
  host_object.AddComponent<RuntimeEditor>().sky_manager = &sky;

  auto& registry = engine::SceneObject::Create("RuntimeResources").AddComponent<RuntimeResources>();
  registry.flash_material = TriggerMaterial("TriggerFlash", {0.0f, 1.0f, 0.0f, 0.5f});
  registry.box_trigger_mat = TriggerMaterial("TriggerBox", {0.0f, 1.0f, 0.0f, 0.5f});

  engine::SceneObject& loader_object = engine::SceneObject::Create("ModManager");
  auto& loader = loader_object.AddComponent<ModManager>();
  loader.triggers_parent = &engine::SceneObject::Create("Triggers").GetTransform();
  loader.decals_parent = &engine::SceneObject::Create("Decals").GetTransform();
  loader.decal_material = DecalMaterial();
  loader.road_materials = BuiltinRoadMaterials::Make();
  engine::Text& loading = TextLine("LoadingText", canvas);
  loader.loading_text = &loading;

  auto& manager = engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
  manager.mainCamera = &camera;
  manager.playerCar = &car_anchor;
  manager.uICanvas = &canvas;

  FillVehicleContext(scene_name);
  FillSessionHooks();
}

void TeachingScenes::UnloadAllBundles() {
  auto& loaded = RuntimeContext::loaded_abs();
  for (auto& [name, bundle] : loaded) {
    if (bundle) SceneBundles::Release(*bundle);
  }
  loaded.clear();
  for (auto* handle : {&GameContext::global_ab, &GameContext::levels_ab, &GameContext::selcar_ab}) {
    if (*handle) SceneBundles::Release(**handle);
    handle->reset();
  }
}

void RegisterTeachingScenes(engine::World& world) {
  TeachingScenes::Register(world);
}
