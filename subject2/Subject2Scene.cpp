#include "subject2/Subject2Scene.h"

#include "app/media/SpeechManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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
  // The host has no canvas: the session's texts go on the scene's, next to its reminder (the
  // scene places one before the runtime is added). Without a scene reminder, a busy prompt
  // falls back to the scrolling line (the session checks for it).
  RemindManager* reminder = host.GetWorld().FindObjectOfType<RemindManager>(true);
  runtime.reminder = reminder;
  engine::Canvas* canvas =
      reminder != nullptr ? reminder->GetComponentInParent<engine::Canvas>(true) : nullptr;
  if (canvas == nullptr) canvas = host.GetWorld().FindObjectOfType<engine::Canvas>(true);
  engine::SceneObject& warning = canvas != nullptr
                                     ? engine::SceneObject::Create("ResetWarning", canvas->GetTransform())
                                     : engine::SceneObject::Create("ResetWarning", host.GetTransform());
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
