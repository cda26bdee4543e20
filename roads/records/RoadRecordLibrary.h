#pragma once

#include <string_view>

/// The library name the road records are stored under. Reading goes by full type name only;
/// writing states it, so it matches the producing program's assembly name.
inline constexpr std::string_view kRoadLibrary =
    "Pavio, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
