/*
 * Reads the server's base address from the settings and checks its form, so that callers can
 * append paths starting with '/'.
 */
#include "platform/web/ServerAddress.h"

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/web/WebHeaders.h"

namespace engine {

std::optional<std::string> ServerAddress::BaseUrl() {
  std::string url = Settings::GetString("server.base_url");
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (url.empty()) {
    Log::Error("No server address: set server.base_url (e.g. --set server.base_url=https://host)");
    return std::nullopt;
  }
  const bool https = url.size() > 8 && WebHeaders::EqualsNoCase(url.substr(0, 8), "https://");
  const bool http = url.size() > 7 && WebHeaders::EqualsNoCase(url.substr(0, 7), "http://");
  if (!https && !http) {
    Log::Error("server.base_url must start with https:// (was \"" + url + "\")");
    return std::nullopt;
  }
  return url;
}

}  // namespace engine
