#pragma once

#include <any>
#include <functional>
#include <vector>

/// Completion callback of panels and scene loads: untyped results (the loading panel passes
/// an empty array).
using LoadCallBack = std::function<void(const std::vector<std::any>& results)>;
