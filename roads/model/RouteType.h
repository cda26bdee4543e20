#pragma once

#include <cstdint>

/// The kind of a route; also the page index's key of the objects it files.
enum class RouteType : std::int32_t { None = 0, Road = 1, Line = 2, Layout = 3, Field = 4 };
