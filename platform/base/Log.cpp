/*
 * Routes each message through one shared state that holds the sink and the minimum level: the
 * level is checked first, then the message goes to the sink, or to standard error when none is
 * set. A capture swaps both in its constructor and puts them back in its destructor, so nested
 * captures must end in the reverse order of their creation.
 */
#include "platform/base/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  Log::Sink sink;
  LogLevel minimum = LogLevel::Info;
};

LogState& State() {
  // Built on first use, so logging also works from the static initialisers of other source files.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (level < state.minimum) return;
  if (state.sink) {
    state.sink(level, message);
    return;
  }
  // A string_view need not end in a zero byte, so the precision limits the read to its length.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) {
  State().minimum = level;
}
LogLevel Log::MinimumLevel() {
  return State().minimum;
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

LogCapture::LogCapture() : previous_level_(Log::MinimumLevel()) {
  previous_sink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
  Log::SetMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_sink_));
  Log::SetMinimumLevel(previous_level_);
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
  int count = 0;
  for (const Line& line : lines_) {
    if (line.text.find(text) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace engine
