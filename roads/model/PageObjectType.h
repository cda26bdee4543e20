#pragma once

#include <cstdint>

/// What a page entry is: a node, a section (its mesh), or both (a request only).
enum class PageObjectType : std::int32_t { TYPE_FOR_NODE = 0, TYPE_FOR_MESH = 1, TYPE_FOR_ALL = 2 };
