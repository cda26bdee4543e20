#pragma once

#include <cstdint>

namespace DataType {

/// Speed range of vehicle 20003.
enum class GearMode : std::uint8_t { SlowSpeed, HighSpeed };

}  // namespace DataType
