#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"

/// Component of the session scenes holding the scene's mirror views, their render texture
/// and the quit button, set up by the scene. The newest one is the static Instance.
class GameEntry : public engine::Behaviour {
 public:
  /// The newest live instance; none when there is none.
  static inline engine::Ref<GameEntry> Instance;

  engine::Ref<engine::SceneObject> LeftMirrorView;
  engine::Ref<engine::SceneObject> RightMirrorView;
  engine::Ref<engine::SceneObject> GodMirrorView;
  std::shared_ptr<engine::RenderTexture> textureView;
  engine::Ref<engine::Button> quit;

 protected:
  void Awake() override { Instance = engine::Ref<GameEntry>(this); }
};
