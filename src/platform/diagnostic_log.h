// The diagnostic log: information and error lines for developers, readable by tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// A process-wide log. Every line is kept in memory (tests read them with Lines()) and,
// unless echo is turned off, written to standard error as "[info] …" or "[error] …".
class DiagnosticLog {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  template <typename... Args>
  static void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
    Info(fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void ErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
    Error(fmt::format(format, std::forward<Args>(args)...));
  }

  static const std::vector<LogLine>& Lines();
  // True when some line of the level contains the fragment.
  static bool Contains(LogLevel level, std::string_view fragment);
  static void Clear();
  // Echo to standard error is on by default; tests and the headless driver may turn it off,
  // or keep it for the lines of `lowest` level and above (LogLevel::Error: errors only).
  static void SetEcho(bool echo, LogLevel lowest = LogLevel::Info);

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace platform
