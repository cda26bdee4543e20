#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/context/Multicast.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

class CarCameras;
namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

/// The start-up and per-frame driver of a teaching scene. Its start step loads the shared
/// bundles, creates the player's car, loads the scene file (answering every asset request
/// from the bundles at once) and the recorded error voices, all within the first frame;
/// once the loading panel has closed (ImmediatelyPlay) it drives the scene host every frame.
class GameManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kGlobalBundle = "local_resource";
  static constexpr std::string_view kLevelBundle = "level_depends";
  static constexpr int kStartVehicle = 20001;
  static constexpr std::string_view kErrorVoiceMap = "ErrorVoice/Error";
  /// Bound on the dependency chain of one bundle (the resource map comes with the package).
  static constexpr std::size_t kMaxDependDepth = 32;
  /// What the learner is told of a scene file that does not load, and how it is repaired.
  static constexpr const char* kDamagedSceneText = "练习场景文件已损坏，无法开始练习。";
  static constexpr const char* kRepairBuiltinText = "请返回菜单并重新启动程序，内置驾校数据将重新解压。";
  static constexpr const char* kRepairDownloadText = "请返回菜单，重新下载驾校数据后再试。";

  /// The scene's start-up component; none before creation and after destruction.
  static inline engine::Ref<GameManager> Instance;

  GameManager() = default;
  GameManager(const GameManager&) = default;

  /// From now on each frame drives the scene host (called when the loading panel closes).
  void ImmediatelyPlay() { isImmediately = true; }
  /// Binds a car to the car-state facade and the cameras; a change of car also tells the
  /// registry.
  void SetActiveCar(engine::SceneObject* car);
  /// Play on: placed objects' bodies become dynamic, the play flag is set.
  void EnterPlay();
  /// Answers one asset request from the bundles before returning. An asset that cannot be
  /// delivered (missing, released or unreadable bundle) is answered with none, so the load
  /// skips that object instead of waiting for it.
  void RequestResource(std::int32_t asset_id, std::int32_t tag,
                       const RuntimeSaveLoadScene::AnswerCallback& completion);
  /// Loads a bundle after its dependency bundles (depth first); a cycle in the dependencies
  /// is cut (logged) rather than followed.
  void LoadAssetDepends(const std::string& name);
  /// The camera view: 0 the driver's view, 1 the orbit view.
  void SetCameraAngel(int index);

  engine::Ref<engine::Camera> mainCamera;
  /// Anchor under which the car is created.
  engine::Ref<engine::SceneObject> playerCar;
  engine::Ref<engine::Transform> uICanvas;
  std::vector<engine::Ref<engine::Rigidbody>> cached_bodys;
  engine::Ref<engine::SceneObject> select_car;
  bool isImmediately = false;
  engine::Ref<CarCameras> camera_controller;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadSharedBundles();
  void InitializeCar();
  void ShowDrivingPanel(std::uint8_t gears_type);
  void ReadSolidificationClip();
  /// A scene file that is there but does not load: the learner is told, the built-in package
  /// is marked to be unpacked again when the file is its own, and the way out leads home.
  void SceneFileDamaged(const std::string& file);
  void LoadDependsOf(const std::string& name, std::size_t depth);

  SubscriptionId request_subscription_;
  /// Bundles whose dependencies are being loaded (cycle guard).
  std::set<std::string> loading_depends_;
};
