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

// Where one runtime's log lines go. Every line is kept in memory (tests read them with Lines();
// past 100 000 lines the older half is dropped) and, unless echo is turned off, written to
// standard error as "[info] …" or "[error] …".
class LogSink {
 public:
  void Write(LogLevel level, std::string_view text);
  const std::vector<LogLine>& Lines() const { return lines_; }
  // True when some line of the level contains the fragment.
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }
  // Echo to standard error is on by default; tests and the headless driver may turn it off,
  // or keep it for the lines of `lowest` level and above (LogLevel::Error: errors only).
  void SetEcho(bool echo, LogLevel lowest = LogLevel::Info) {
    echo_ = echo;
    lowestEchoed_ = lowest;
  }
  bool Echo() const { return echo_; }
  LogLevel LowestEchoed() const { return lowestEchoed_; }

 private:
  std::vector<LogLine> lines_;
  bool echo_ = true;
  LogLevel lowestEchoed_ = LogLevel::Info;
};

// The log of the current runtime (Runtime::Current()), for code with no scene at hand.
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
  static bool Contains(LogLevel level, std::string_view fragment);
  static void Clear();
  static void SetEcho(bool echo, LogLevel lowest = LogLevel::Info);

 private:
  static LogSink& Sink();
};

}  // namespace platform
