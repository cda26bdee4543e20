#pragma once

namespace engine {
class Window;
}  // namespace engine

namespace benchsupport {

/// One hidden 64 x 64 window for the benches that draw, opened on first use on the display or
/// an Xvfb of its own; none when neither is there.
[[nodiscard]] engine::Window* SharedWindow();

}  // namespace benchsupport
