// The diagnostic log: a runtime's sink keeps every line and echoes it to standard error.
#include "platform/diagnostic_log.h"

#include <cstdio>

#include "platform/runtime.h"

namespace platform {
namespace {

constexpr std::size_t kMaxKeptLines = 100000;

}  // namespace

void LogSink::Write(LogLevel level, std::string_view text) {
  // A long headless session must not grow without bound: drop the older half.
  if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
  lines_.push_back({level, std::string(text)});
  if (echo_ && static_cast<int>(level) >= static_cast<int>(lowestEchoed_)) {
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Info ? "[info]" : "[error]", static_cast<int>(text.size()),
                 text.data());
  }
}

bool LogSink::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

LogSink& DiagnosticLog::Sink() { return Runtime::Current().Log(); }

void DiagnosticLog::Info(std::string_view text) { Sink().Write(LogLevel::Info, text); }
void DiagnosticLog::Error(std::string_view text) { Sink().Write(LogLevel::Error, text); }
const std::vector<LogLine>& DiagnosticLog::Lines() { return Sink().Lines(); }
bool DiagnosticLog::Contains(LogLevel level, std::string_view fragment) { return Sink().Contains(level, fragment); }
void DiagnosticLog::Clear() { Sink().Clear(); }
void DiagnosticLog::SetEcho(bool echo, LogLevel lowest) { Sink().SetEcho(echo, lowest); }

}  // namespace platform
