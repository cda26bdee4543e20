/*
 * Brings up a driving session and answers the scene's asset requests. Start loads the shared
 * bundles and the car, subscribes RequestResource and then loads the scene file, which calls back
 * into RequestResource for each asset before it returns. Bundles are shared through
 * RuntimeContext::loaded_abs, keyed by bundle name, so a bundle found there is not loaded again.
 * SetActiveCar connects a car to the facade, cameras and registry, and EnterPlay releases the
 * physics bodies and starts play.
 */
#include "scene/GameManager.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/DecompressZIP.h"
#include "app/services/FlowDataManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SettlementViews.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/entities/RuntimeUtility.h"
#include "persistence/scene/RuntimeSaveLoad.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/SceneBundles.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"

namespace {

/// An asset of a bundle as a request answer: the object template of that name, else the
/// material (the road network asks for materials through the same handler).
LoadedAsset LoadFromBundle(engine::AssetBundle& bundle, const std::string& key) {
  if (engine::SceneObject* prefab = SceneBundles::LoadTemplate(bundle, key).Get())
    return LoadedAsset::Prefab(*prefab);
  if (auto material = SceneBundles::LoadMaterial(bundle, key))
    return LoadedAsset::OfMaterial(std::move(material));
  return LoadedAsset::None();
}

// Used only to decide on a warning; an empty asset is still passed on as the answer.
bool IsEmpty(const LoadedAsset& asset) {
  return !asset.prefab && asset.material == nullptr;
}

void EnsureClipLoader() {
  // Keeps the registration to one per process, however many sessions call this.
  if (engine::Resources::HasLoader<engine::AudioClip>()) return;
  engine::Resources::RegisterLoader<engine::AudioClip>(
      {".wav", ".ogg"}, [](const engine::Resources::LoadContext& context) {
        return engine::AudioClip::Decode(context.bytes, context.name);
      });
}

}  // namespace

void GameManager::Awake() {
  Instance = this;
}

void GameManager::OnDestroy() {
  // The subscribed lambda captures this, so it must be gone before the object is.
  RuntimeSaveLoadScene::RequestAssetEvent.Remove(request_subscription_);
  request_subscription_ = {};
  // Another manager may have taken over Instance in its own Awake; clearing it without this check
  // would remove that one.
  if (Instance.Get() == this) Instance = nullptr;
}

void GameManager::Start() {
  LoadSharedBundles();
  InitializeCar();
  RuntimeContext::player_layer = engine::LayerMask::NameToLayer("Car");
  // Polyline triggers take their flashing material when they are made, during the scene
  // load below: the scene's flashing trigger material, shared with the trigger regions.
  if (const RuntimeResources* registry = RuntimeResources::Instance.Get()) {
    RuntimeContext::flash_mat = registry->flash_material;
  }
  // Dropping the old subscription first means a repeated Start cannot leave two handlers that both
  // answer the same request.
  RuntimeSaveLoadScene::RequestAssetEvent.Remove(request_subscription_);
  request_subscription_ = RuntimeSaveLoadScene::RequestAssetEvent.Add(
      [this](std::int32_t asset_id, std::int32_t tag, const RuntimeSaveLoadScene::AnswerCallback& answer) {
        RequestResource(asset_id, tag, answer);
      });
  // The whole load runs inside this call: requests are answered at once and the scene-loaded
  // step (registry, content loader, host, subject runtime) has run when it returns.
  const std::string& file = GameContext::SceneFile;
  std::error_code error;
  // The error_code overload reports a bad path as false instead of throwing. An empty or absent
  // file is thereby told apart from a damaged one.
  const bool present = !file.empty() && std::filesystem::is_regular_file(file, error);
  // The load stands first in the condition, so it runs whether or not the file is present. Damage
  // is reported only when it fails on a file that exists.
  if (!RuntimeSaveLoad::LoadSceneFromFile(file, false) && present) SceneFileDamaged(file);
  ReadSolidificationClip();
}

// Chooses the repair by where the file lies: a file of the built-in package leaves a marker for
// the next start, any other is marked as a damaged download. The repair is recorded before the
// dialog, so it does not depend on the dialog being shown or answered.
void GameManager::SceneFileDamaged(const std::string& file) {
  const std::string& pkg_l = FlowDataManager::Instance().PathIndicate.PkgL;
  // An empty package path is ruled out first, so that it cannot count as a folder containing the
  // file.
  const bool builtin = !pkg_l.empty() && engine::Folders::IsInside(file, pkg_l);
  if (builtin) {
    // The cold boot takes an unfinished extraction for no package and unpacks it again.
    std::ofstream(std::filesystem::path(pkg_l) / DecompressZIP::kPendingMarker);
  } else {
    FlowDataManager::Instance().MarkDownloadDamaged(file);
  }
  engine::Log::Error("the scene file " + file + " is damaged; the session cannot start" +
                     (builtin ? "; the built-in package is unpacked again at the next start" : ""));
  const std::string message =
      std::string(kDamagedSceneText) + (builtin ? kRepairBuiltinText : kRepairDownloadText);
  if (!RuntimeContext::ShowDialog) return;
  // The dialog can outlive this manager, so the callback holds a Ref and does nothing once Get
  // returns null. Both callback arguments are ignored: whichever way it is closed, the session
  // ends.
  const engine::Ref<GameManager> self(this);
  RuntimeContext::ShowDialog(message, nullptr, false, [self](void*, bool) {
    if (const GameManager* manager = self.Get()) SettlementViews::LeaveSession(*manager);
  });
}

void GameManager::Update() {
  if (!isImmediately) return;
  if (RuntimeEditor* host = RuntimeEditor::Instance.Get()) host->RunUpdate();
}

void GameManager::LoadSharedBundles() {
  // Both live: a later scene of the process reuses them. A session exit releases them.
  if (SceneBundles::IsLive(GameContext::global_ab) || SceneBundles::IsLive(GameContext::levels_ab)) return;
  auto& loaded = RuntimeContext::loaded_abs();
  GameContext::global_ab = SceneBundles::Load(kGlobalBundle);
  GameContext::levels_ab = SceneBundles::Load(kLevelBundle);
  // Only bundles that loaded are registered. A failed one stays absent, so RequestResource tries
  // to load it again when an asset needs it.
  if (GameContext::global_ab) loaded.insert_or_assign(std::string(kGlobalBundle), GameContext::global_ab);
  if (GameContext::levels_ab) loaded.insert_or_assign(std::string(kLevelBundle), GameContext::levels_ab);
}

void GameManager::InitializeCar() {
  const auto preference = FlowDataManager::Instance().GetCurrentPreference();
  // Without a stored preference the type is 1, which makes the comparison with 0 below false.
  const std::uint8_t gears_type = preference != nullptr ? preference->gearsType : 1;
  GameContext::SetSelectCar(kStartVehicle, gears_type == 0);
  // Read after SetSelectCar, because the bundle, the template and the prefab id below all follow
  // from this name.
  const std::string& vehicle = GameContext::VehicleID;
  if (!SceneBundles::IsLive(GameContext::selcar_ab)) GameContext::selcar_ab = SceneBundles::Load(vehicle);

  engine::Ref<engine::SceneObject> car_template;
  if (GameContext::selcar_ab) car_template = SceneBundles::LoadTemplate(*GameContext::selcar_ab, vehicle);
  // The panel is still shown and the bundle still registered, but select_car and the registry are
  // left untouched.
  if (!car_template) {
    engine::Log::Error("[InitializeCar] : the car template " + vehicle +
                       " is not in its bundle; the scene starts without a car");
    ShowDrivingPanel(gears_type);
    if (GameContext::selcar_ab) RuntimeContext::loaded_abs().try_emplace(vehicle, GameContext::selcar_ab);
    return;
  }
  GameContext::select_car = car_template;
  // With no playerCar the parent is null, and the local zero position below is then the world
  // origin.
  engine::Transform* anchor = playerCar ? &playerCar->GetTransform() : nullptr;
  engine::SceneObject& car = engine::SceneObject::Instantiate(*car_template, anchor);
  select_car = &car;
  car.GetTransform().SetLocalPosition(engine::Vector3::kZero);

  RuntimeEntity* entity = car.GetComponent<RuntimeEntity>();
  if (entity == nullptr) entity = &car.AddComponent<RuntimeEntity>();
  std::int64_t asset_id = 0;
  // Leaves asset_id at 0 when the name does not begin with a number; PrefabId is the id relative
  // to the vehicle base.
  std::from_chars(vehicle.data(), vehicle.data() + vehicle.size(), asset_id);
  entity->PrefabId = asset_id - GameContext::kVehicleIdBase;
  // The registry ignores id 0, and an unregistered car would never become the active car.
  if (entity->InstanceId == 0) entity->InstanceId = RuntimeUtility::GuidToInt32();
  ShowDrivingPanel(gears_type);
  if (RuntimeResources* registry = RuntimeResources::Instance.Get()) registry->AddEntity(*entity);
  // try_emplace keeps an entry already stored under this name, unlike the insert_or_assign used
  // for the shared bundles.
  if (GameContext::selcar_ab) RuntimeContext::loaded_abs().try_emplace(vehicle, GameContext::selcar_ab);
}

void GameManager::ShowDrivingPanel(std::uint8_t gears_type) {
  if (ActualCombatPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<ActualCombatPanel>()) {
    panel->SetGearType(gears_type);
  }
}

void GameManager::SetActiveCar(engine::SceneObject* car) {
  CarStateInfo* facade = CarStateInfo::Instance.Get();
  // Taken before Init hands the facade the new car; afterwards it could no longer tell whether
  // there was one before.
  const bool had_car = facade != nullptr && facade->SelectCar;
  if (facade != nullptr) facade->Init(car);
  engine::Camera* camera = mainCamera.Get();
  // Looked up again on each change. Without a camera it becomes null, and SetCameraAngel then does
  // nothing.
  camera_controller = camera != nullptr ? camera->Owner().GetComponent<CarCameras>() : nullptr;
  if (CarCameras* cameras = camera_controller.Get()) {
    cameras->NotifyCarChanged(car);
  } else {
    engine::Log::Warning("[SetActiveCar] :camera_controller is Null!");
  }
  // The registry hears of a replacement only; the first car reaches just the facade and the
  // cameras.
  if (had_car) {
    if (RuntimeResources* registry = RuntimeResources::Instance.Get()) registry->NotifyCarChanged(car);
  }
}

void GameManager::EnterPlay() {
  RuntimeResources* registry = RuntimeResources::Instance.Get();
  // When the registry is absent or returns false no body is touched, but play starts all the same.
  if (registry != nullptr && registry->GetRigidbodies(cached_bodys)) {
    for (const auto& held : cached_bodys) {
      engine::Rigidbody* body = held.Get();
      if (body != nullptr && body->IsKinematic()) body->SetIsKinematic(false);
    }
  }
  SetEnabled(true);
  RuntimeApplication::IsPlaying = true;
}

// The id as decimal text serves three lookups: its bundle in location_map, its dependencies in
// depends_map and its name inside the bundle. An id without a location is sought in the level
// bundle. Every path ends in one answer, given before this returns, and a failure answers with
// None.
void GameManager::RequestResource(std::int32_t asset_id, std::int32_t tag,
                                  const RuntimeSaveLoadScene::AnswerCallback& completion) {
  const std::string key = std::to_string(asset_id);
  const auto& locations = RuntimeContext::location_map();
  auto& loaded = RuntimeContext::loaded_abs();
  const auto location = locations.find(key);
  const std::string bundle_name = location != locations.end() ? location->second : std::string(kLevelBundle);

  const auto& depends = RuntimeContext::depends_map();
  // Dependencies are followed only for an asset with a listed location; one that falls back to the
  // level bundle loads none.
  if (const auto listed = depends.find(key); listed != depends.end() && location != locations.end()) {
    const std::vector<std::string> names = listed->second;
    for (const std::string& name : names) {
      // The asset's own bundle is left out here because it is fetched below.
      if (name != bundle_name && !loaded.contains(name)) LoadAssetDepends(name);
    }
  }

  const auto answer = [&](const LoadedAsset& asset) {
    if (completion) completion(tag, asset);
  };
  if (const auto found = loaded.find(bundle_name); found != loaded.end()) {
    // A copy of the pointer keeps the bundle alive through the answer, even if the callback
    // changes the table.
    const std::shared_ptr<engine::AssetBundle> bundle = found->second;
    if (!SceneBundles::IsLive(bundle)) {
      engine::Log::Warning("在本地库中找到的" + bundle_name + "--是空的");
      // Without an answer the load would wait for this object; skip it instead.
      answer(LoadedAsset::None());
      return;
    }
    const LoadedAsset asset = LoadFromBundle(*bundle, key);
    if (IsEmpty(asset)) engine::Log::Warning("在本地库中找到的" + bundle_name + "里的：" + key + "--是空的");
    answer(asset);
    return;
  }

  std::shared_ptr<engine::AssetBundle> bundle = SceneBundles::Load(bundle_name);
  if (!bundle) {
    engine::Log::Error("Load Ab Failed For Name = " + bundle_name);
    answer(LoadedAsset::None());
    return;
  }
  const LoadedAsset asset = LoadFromBundle(*bundle, key);
  if (IsEmpty(asset)) {
    engine::Log::Warning("result_asset is null ,Ab = " + bundle_name + ",Name = " + key);
  }
  answer(asset);
  // Stored even when the asset was not in it, so later requests find the bundle in the table. This
  // comes last because the move empties the local pointer.
  loaded.insert_or_assign(bundle_name, std::move(bundle));
}

void GameManager::LoadAssetDepends(const std::string& name) {
  LoadDependsOf(name, 0);
}

// Loads depth first, so a bundle's dependencies are in the table before it is. If A and B need
// each other, loading A enters B, B meets A again and only warns; then B is loaded and after it A.
void GameManager::LoadDependsOf(const std::string& name, std::size_t depth) {
  auto& loaded = RuntimeContext::loaded_abs();
  if (loaded.contains(name)) return;
  // loading_depends_ holds just the names on the current path. A bundle needed by two branches is
  // therefore no loop, as its name was erased when the first branch finished.
  if (depth > kMaxDependDepth || loading_depends_.contains(name)) {
    engine::Log::Warning("bundle dependencies of '" + name +
                         "' loop back or nest too deep; fix the depending section of ResourceMapping.txt");
    return;
  }
  loading_depends_.insert(name);
  // The same map as in RequestResource, but looked up by bundle name here and by asset id there.
  const auto& depends = RuntimeContext::depends_map();
  if (const auto listed = depends.find(name); listed != depends.end()) {
    const std::vector<std::string> names = listed->second;
    for (const std::string& dependency : names) {
      if (!loaded.contains(dependency)) LoadDependsOf(dependency, depth + 1);
    }
  }
  loading_depends_.erase(name);
  if (auto bundle = SceneBundles::Load(name)) loaded.insert_or_assign(name, std::move(bundle));
}

void GameManager::SetCameraAngel(int index) {
  if (CarCameras* cameras = camera_controller.Get()) cameras->SetCameraAngle(index);
}

void GameManager::ReadSolidificationClip() {
  const auto resource = engine::Resources::Load<engine::TextAsset>(kErrorVoiceMap);
  if (resource == nullptr) return;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check catches.
  const nlohmann::json map = nlohmann::json::parse(resource->Text(), nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    engine::Log::Warning(std::string(kErrorVoiceMap) +
                         " is not a JSON object of texts; no recorded error voices");
    return;
  }
  // Comes before the lookups below, which ask for AudioClip files.
  EnsureClipLoader();
  for (const auto& [text, value] : map.items()) {
    if (!value.is_string()) continue;
    // A text already present keeps its clip: the table is only emptied by the session exit.
    if (GameContext::teaching_audios.contains(text)) continue;
    // Decoded when first spoken: the load frame would otherwise decode every prompt at once.
    if (auto file = engine::Resources::Find<engine::AudioClip>("ErrorVoice/" + value.get<std::string>())) {
      GameContext::teaching_audios.emplace(text, engine::AudioClip::LoadFileWhenUsed(*file));
    }
  }
}
