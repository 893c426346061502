// The diagnostic log: keeps every line and echoes it to standard error.
#include "platform/diagnostic_log.h"

#include <cstdio>

namespace platform {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  LogLevel lowestEchoed = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

constexpr std::size_t kMaxKeptLines = 100000;

}  // namespace

void DiagnosticLog::Info(std::string_view text) { Write(LogLevel::Info, text); }
void DiagnosticLog::Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& DiagnosticLog::Lines() { return State().lines; }

bool DiagnosticLog::Contains(LogLevel level, std::string_view fragment) {
  for (const LogLine& line : State().lines) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void DiagnosticLog::Clear() { State().lines.clear(); }
void DiagnosticLog::SetEcho(bool echo, LogLevel lowest) {
  State().echo = echo;
  State().lowestEchoed = lowest;
}

void DiagnosticLog::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  // A long headless session must not grow without bound: drop the older half.
  if (state.lines.size() >= kMaxKeptLines) {
    state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxKeptLines / 2);
  }
  state.lines.push_back({level, std::string(text)});
  if (state.echo && static_cast<int>(level) >= static_cast<int>(state.lowestEchoed)) {
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Info ? "[info]" : "[error]", static_cast<int>(text.size()),
                 text.data());
  }
}

}  // namespace platform
