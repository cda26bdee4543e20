#pragma once

#include <string_view>

/// Library name stated when this application writes its own records (preferences, subject
/// configuration). Reading binds records by full type name only, so files written under
/// another library name read the same.
inline constexpr std::string_view kApplicationLibrary =
    "DriveField, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
