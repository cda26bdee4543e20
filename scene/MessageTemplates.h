#pragma once

#include <string>

namespace engine {
class SceneObject;
}

/// The built-in templates of the scene's message outputs, under "UIPrefab/<type full name>":
/// the message line, the animated reminder and the reset mask panel. Main thread only.
class MessageTemplates {
 public:
  MessageTemplates() = delete;

  /// Registers every builder (again: replaces them).
  static void Register();
  /// "UIPrefab/" + name.
  [[nodiscard]] static std::string Key(const std::string& name);

  static void BuildRuntimeMessage(engine::SceneObject& root);
  static void BuildRemindManager(engine::SceneObject& root);
  static void BuildResetMask(engine::SceneObject& root);
};
