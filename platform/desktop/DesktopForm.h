#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

class Button;
class InputField;
class Text;

/// A small modal form over every other canvas, for what the host application would ask on
/// a phone: a title, labelled text fields, a line for the reason of a refusal, a confirm and
/// a cancel button. Return in a field moves to the next one, and in the last one confirms. A backdrop takes
/// every pointer outside the form. It outlives scene loads and is removed with this object. Its parts are
/// named "DesktopForm/Backdrop/Panel/" then "Field0", "Field1" ..., "Reason", "Confirm" and "Cancel". Main
/// thread.
class DesktopForm {
 public:
  struct Field {
    std::string label;
    bool password = false;
  };

  /// Above every application canvas.
  static constexpr int kSortingOrder = 30000;
  static constexpr const char* kCancelLabel = "取消";
  static constexpr const char* kPanelPath = "Backdrop/Panel";

  DesktopForm(const std::string& title, const std::vector<Field>& fields, const std::string& confirm_label,
              std::function<void()> on_confirm, std::function<void()> on_cancel);
  ~DesktopForm();
  DesktopForm(const DesktopForm&) = delete;
  DesktopForm& operator=(const DesktopForm&) = delete;

  /// The text typed into field index; empty when there is no such field.
  [[nodiscard]] std::string Value(std::size_t index) const;
  /// Shows why the last confirm was refused (empty clears it).
  void ShowReason(const std::string& reason);
  /// Gives field index the typing (none when there is no such field).
  void Focus(std::size_t index);
  /// While busy (an answer is awaited) the confirm button cannot be pressed.
  void SetBusy(bool busy);

 private:
  void Build(const std::string& title, const std::vector<Field>& fields, const std::string& confirm_label);

  Ref<SceneObject> root_;
  std::vector<Ref<InputField>> fields_;
  Ref<Text> reason_;
  Ref<Button> confirm_;
  std::function<void()> on_confirm_;
  std::function<void()> on_cancel_;
};

}  // namespace engine
