#include "subject2/Subject2Scene.h"

#include "app/framework/TypeFullName.h"
#include "app/media/SpeechManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/MessageTemplates.h"
#include "scene/RemindManager.h"
#include "subject2/Subject2Runtime.h"

void Subject2Scene::AddRuntime(engine::SceneObject& host) {
  // The session's prompts need a speaker; the scene has none of its own.
  if (SpeechManager::Instance() == nullptr) {
    engine::SceneObject& speaker = engine::SceneObject::Create("SpeechManager");
    auto& source = speaker.AddComponent<engine::AudioSource>();
    speaker.AddComponent<SpeechManager>().SetAudioSource(&source);
  }
  auto& runtime = host.AddComponent<Subject2Runtime>();
  // The reminder is the scene's built-in template; without it a busy prompt falls back to
  // the scrolling line (the session checks for it).
  if (const auto reminder =
          engine::Templates::Get(MessageTemplates::Key(ManagerTools::TypeFullName<RemindManager>()))) {
    engine::SceneObject& copy = engine::SceneObject::Instantiate(*reminder.Get(), &host.GetTransform());
    runtime.reminder = copy.GetComponentInChildren<RemindManager>(true);
  }
  engine::SceneObject& warning = engine::SceneObject::Create("ResetWarning", host.GetTransform());
  warning.AddComponent<engine::RectTransform>();
  runtime.reset_warning_text = &warning.AddComponent<engine::Text>();
}

void Subject2Scene::Register(TeachingScenes::RuntimeFactories& runtimes) {
  runtimes.insert_or_assign(std::string(TeachingScenes::kSubject2), &Subject2Scene::AddRuntime);
}

TeachingScenes::RuntimeFactories Subject2Scene::Factories() {
  TeachingScenes::RuntimeFactories runtimes;
  Register(runtimes);
  return runtimes;
}
