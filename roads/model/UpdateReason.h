#pragma once

/// Why a section refreshes its bounds; only Reload changes what the refresh does (the
/// section keeps its stored height).
enum class UpdateReason { NodeMove = 0, NodeNew = 1, Reload = 2, Other = 3 };
