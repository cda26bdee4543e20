#include "school_service/ServiceLog.h"

#include <cstdio>

namespace school {
namespace {

void Write(const char* level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(text.size()), text.data());
}

}  // namespace

void ServiceLog::Info(std::string_view text) {
  Write("info", text);
}

void ServiceLog::Error(std::string_view text) {
  Write("error", text);
}

}  // namespace school
