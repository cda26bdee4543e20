#pragma once

/// Which half of a button press an effect belongs to.
enum class ButtonType { DOWN = 0, UP = 1 };
