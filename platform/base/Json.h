#pragma once

#include <nlohmann/json.hpp>

namespace engine {

/// JSON values keep their key order, so replies and maps read back as they were written.
using Json = nlohmann::ordered_json;

}  // namespace engine
