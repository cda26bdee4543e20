#pragma once

#include "vehicle/CarController.h"

/// The player's input holder: reads the on-screen controls through the named input table.
class PlayerCarController : public CarController {
 public:
  PlayerCarController() = default;
  PlayerCarController(const PlayerCarController& other) = default;

  /// Shown when the engine key is turned with the automatic lever in D or R.
  static constexpr const char* kCannotStartInGear = "当前挡位，不能点火!";

 protected:
  void GetInput(Input& input, int& target_gear) override;
};
