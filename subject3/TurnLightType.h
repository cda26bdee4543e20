#pragma once

/// Which indicator an indicator judge requires.
enum TurnLightType {
  LEFT_LIGHT = 0,
  RIGHT_LIGHT = 1,
  LEFT_OR_RIGHT_LIGHT = 2,
};
