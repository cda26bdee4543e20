#pragma once

/// Input mode of a car: who drives it.
enum class Controller : int {
  axis = 0,      ///< the player's on-screen controls
  external = 1,  ///< nobody (input taken away)
  transmit = 2,  ///< code-fed input (the lead car)
  lockaxis = 3,  ///< the player's input taken away, brakes held
  auto_ = 4,     ///< nobody
};

/// Which axles drive.
enum class Transmissions : int { RWD = 0, FWD = 1, AWD = 2, XWD = 3 };

/// Automatic gearbox lever positions.
enum class AutoGear : int { X = 0, P = 1, R = 2, N = 3, D = 4, L = 5, S = 6 };

/// Ground surface kinds of the surface table.
enum class SurfaceType : int { track = 0, grass = 1, sand = 2, offroad = 3, oil = 4 };

/// The mode's name as the car-state facade reports it ("axis", ..., "auto").
[[nodiscard]] const char* ControllerName(Controller mode);
