#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

/// Small builders for the HUD's panel templates: point-anchored rectangles centred on the
/// parent, images, labels and buttons.
class HudWidgets {
 public:
  HudWidgets() = delete;

  /// Colour of a button's label.
  static constexpr engine::Color kButtonInk{0.13f, 0.13f, 0.15f, 1.0f};
  /// Face of a dialog or message box: opaque, so nothing behind it shows through.
  static constexpr engine::Color kDialogFace{0.12f, 0.14f, 0.18f, 1.0f};
  /// The shade over the screen behind a dialog.
  static constexpr engine::Color kDialogShade{0.0f, 0.0f, 0.0f, 0.6f};

  static engine::RectTransform& Rect(engine::RectTransform& parent, const std::string& name,
                                     const engine::Vector2& at, const engine::Vector2& size);
  /// The rectangle stretched over its parent.
  static engine::RectTransform& Stretch(engine::RectTransform& rect);
  static engine::Image& Picture(engine::RectTransform& parent, const std::string& name,
                                const engine::Vector2& at, const engine::Vector2& size,
                                const engine::Color& color = engine::Color::kWhite);
  /// A label that lets pointers through.
  static engine::Text& Label(engine::RectTransform& parent, const std::string& name, const std::string& text,
                             const engine::Vector2& at, const engine::Vector2& size, int font_size = 28);
  /// A button with an image and, when label is given, a child label named "Text".
  static engine::Button& PushButton(engine::RectTransform& parent, const std::string& name,
                                    const engine::Vector2& at, const engine::Vector2& size,
                                    const std::string& label = {});
  /// Lays row index of a list out from the top of its container, one row height apart.
  static void PlaceRow(engine::RectTransform& row, int index);
  /// A list that scrolls vertically (drag or wheel) inside a clipped view named name of size at
  /// at; returns the rows' container, as tall as the view until FitRows grows it.
  static engine::RectTransform& ScrollList(engine::RectTransform& parent, const std::string& name,
                                           const engine::Vector2& at, const engine::Vector2& size);
  /// Makes a ScrollList's container tall enough for rows rows of row_height px (never shorter
  /// than its view) and shows its top.
  static void FitRows(engine::RectTransform& content, int rows, float row_height);
};
