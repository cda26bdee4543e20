/*
 * Publishes one host per teaching scene through static members and applies the scene's saved
 * settings to live objects. Awake puts a default record in scene_data, so readers find one before
 * the scene file has arrived. Once the registry has assigned the loaded data, NotifySceneLoaded
 * takes the car, applies the sky, enters play and tells the runtime, in that order.
 */
#include "scene/RuntimeEditor.h"

#include "app/services/SubjectInfo.h"
#include "hud/MessageNotify.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "scene/GameManager.h"
#include "vehicle/CarStateInfo.h"

void RuntimeEditor::Awake() {
  Instance = this;
  RuntimeContext::ground_layer = engine::LayerMask::GetMask({"Terrain", "Ground", "Road", "Examfield"});
  teaching_runtime = Owner().GetComponent<TeachingRuntime>();
  subject_mode = SubjectInfo::current.isExam ? SubjectMode::Exam : SubjectMode::Practice;
  Subject3 = Owner().GetWorld().Scenes().ActiveSceneName() == kSubject3Scene;
  // The common dialog belongs to the home screens above this layer; they install
  // RuntimeContext::ShowDialog themselves when they have one.
  if (MessageNotify::Instance) {
    RuntimeContext::ShowMessage = [](const std::string& text, float seconds) {
      if (MessageNotify* box = MessageNotify::Instance.Get()) box->Show(text, seconds);
    };
  }
  // Comes after Subject3 is set, because a default record is built from that flag.
  EnsureSceneData();
}

void RuntimeEditor::OnDestroy() {
  if (MessageNotify* box = MessageNotify::Instance.Get()) box->HideMessage();
  // The statics belong to this scene: the next one starts from nothing.
  scene_data.reset();
  roads_data = AnyObject();
  if (Instance.Get() == this) Instance = nullptr;
}

void RuntimeEditor::EnsureSceneData() {
  if (!scene_data) scene_data = std::make_shared<GlobalData>(Subject3);
}

void RuntimeEditor::NotifySceneLoaded() {
  // The registry assigns scene_data straight from the loader, which can leave it null; this puts a
  // default record back before the sky settings are read.
  EnsureSceneData();
  CheckSelCar();
  if (sky_manager) LoadSkySetting();
  if (GameManager* manager = GameManager::Instance.Get()) manager->EnterPlay();
  if (TeachingRuntime* runtime = teaching_runtime.Get()) runtime->OnSceneLoaded();
}

void RuntimeEditor::CheckSelCar() {
  // A car already chosen stays, and so does the pose recorded with it.
  if (select_car) return;
  const CarStateInfo* facade = CarStateInfo::Instance.Get();
  engine::SceneObject* car = facade != nullptr ? facade->SelectCar.Get() : nullptr;
  if (car == nullptr) return;
  select_car = &car->GetTransform();
  carTransform.position = car->GetTransform().Position();
  carTransform.rotation = car->GetTransform().Rotation();
}

void RuntimeEditor::LoadSkySetting() {
  SceneSky* sky = sky_manager.Get();
  if (sky == nullptr || !scene_data) return;
  const SkySettings& settings = scene_data->sky_setting;
  sky->auto_time = settings.useAutoTime;
  sky->time_line = settings.timeLine;
  sky->rayleigh = settings.rayLeigh;
  sky->exposure = settings.exposure;
  sky->sky_tint = settings.skyColor;
  if (auto* sun = sky->Owner().GetComponent<engine::Light>()) sun->SetIntensity(settings.intensity * 0.65f);
  if (sky->fog_mode == SceneSky::FogMode::Linear) {
    sky->fog_end = settings.fogParam;
    // Keeps linear fog at least 5 units deep: with fogParam 100 a start of 98 moves to 95, while a
    // start of 50 stays.
    if (settings.fogParam <= sky->fog_start + 5.0f) sky->fog_start = settings.fogParam - 5.0f;
  } else {
    sky->fog_density = settings.fogParam;
  }
  sky->Apply();
}

void RuntimeEditor::RunUpdate() {
  TeachingRuntime* runtime = teaching_runtime.Get();
  if (runtime != nullptr && runtime->Enabled()) runtime->RunUpdate();
}
