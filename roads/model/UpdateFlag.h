#pragma once

#include <cstdint>

/// Bake request bits, passed to the native baker as one int.
enum UpdateFlag : std::int32_t { UpdateRoute = 1, UpdateTerrain = 2, UpdateInter = 4 };
