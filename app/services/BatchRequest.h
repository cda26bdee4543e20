#pragma once

#include <string>

#include "platform/web/WebRequest.h"

/// One plain download: a GET of `url` made at construction and sent later, whose whole body
/// is written to `save`.
struct BatchRequest {
  BatchRequest(std::string url, std::string save);

  engine::WebRequest request;
  /// Local path of the file to write; its folder must exist.
  std::string save;
  std::string url;
};
