#include "subject3/Subject3Scene.h"

#include "app/media/SpeechManager.h"
#include "hud/SessionHooks.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "subject3/LightExamRuntime.h"
#include "subject3/LightGroupPanelTemplate.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/TaskListS3.h"
#include "subject3/TrafficLightBundleFields.h"

void Subject3Scene::AddRuntime(engine::SceneObject& host) {
  // The session's prompts need a speaker; the scene has none of its own.
  if (SpeechManager::Instance() == nullptr) {
    engine::SceneObject& speaker = engine::SceneObject::Create("SpeechManager");
    auto& source = speaker.AddComponent<engine::AudioSource>();
    speaker.AddComponent<SpeechManager>().SetAudioSource(&source);
  }
  // The session shows both panels from its own start-up; their templates must be known.
  TaskListS3::RegisterTemplates();
  LightGroupPanelTemplate::Register();
  host.AddComponent<Subject3Runtime>();
  FillSessionHooks();
}

void Subject3Scene::AddLightRuntime(engine::SceneObject& host) {
  LightGroupPanelTemplate::Register();
  host.AddComponent<LightExamRuntime>();
}

void Subject3Scene::Register(TeachingScenes::RuntimeFactories& runtimes) {
  // The road scenes' light assets carry the judged light.
  TrafficLightBundleFields::Register();
  runtimes.insert_or_assign(std::string(TeachingScenes::kSubject3), &Subject3Scene::AddRuntime);
  runtimes.insert_or_assign(std::string(TeachingScenes::kLight), &Subject3Scene::AddLightRuntime);
}

void Subject3Scene::FillSessionHooks() {
  SessionHooks& hooks = SessionHooks::Current();
  // Every slot reads the live session when called, so a hook outliving its scene answers
  // the safe default instead of reaching a destroyed component.
  hooks.subject3_live = [] { return Subject3Runtime::Instance.Get() != nullptr; };
  hooks.restart_subject3 = [] {
    if (Subject3Runtime* session = Subject3Runtime::Instance.Get()) session->Restart();
  };
  hooks.subject3_score_residue = [] {
    const Subject3Runtime* session = Subject3Runtime::Instance.Get();
    const Subject3RTLogic* logic = session != nullptr ? session->Logic() : nullptr;
    return logic != nullptr ? logic->GetUserScoreResidue() : 0;
  };
  hooks.subject3_groups = [] {
    const Subject3Runtime* session = Subject3Runtime::Instance.Get();
    const Subject3RTLogic* logic = session != nullptr ? session->Logic() : nullptr;
    return logic != nullptr ? logic->GetGroupAll() : std::vector<TaskGroupAll>{};
  };
}
