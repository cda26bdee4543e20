#pragma once

/// The lamps the light-use exam judges.
enum class LightTab {
  near = 1,     ///< low beam
  distant = 2,  ///< high beam
  left = 3,     ///< left indicator
  right = 4,    ///< right indicator
  range = 5,    ///< clearance lamps
  swap = 6,     ///< flashing between low and high beam
  fog = 7,      ///< fog lamps
  warn = 8,     ///< hazard lamps
};
