// The two regular expressions of text templates, compiled once with PCRE2, and replacing their matches.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace script {

// The capture groups of one match; an entry is empty when its group did not take part.
struct TemplateMatch {
  std::string_view whole;
  std::optional<std::string_view> group1;
  std::optional<std::string_view> group2;
};

// A compiled pattern in UTF mode where the dot matches no line break (CR or LF).
class TemplatePattern {
 public:
  explicit TemplatePattern(std::string_view pattern);
  ~TemplatePattern();
  TemplatePattern(const TemplatePattern&) = delete;
  TemplatePattern& operator=(const TemplatePattern&) = delete;

  // Replaces every match, found from left to right without overlap, by `replace` of it. The
  // text between matches is copied as it is. An exception of `replace` is passed on.
  std::string ReplaceAll(std::string_view subject,
                         const std::function<std::string(const TemplateMatch&)>& replace) const;

  // Calls: "\[(.*?)(?:\(([^)]+)\))?\]", the function name and its optional argument.
  static const TemplatePattern& Calls();
  // Formulas: "&(.*?)&", the shortest text between two ampersands.
  static const TemplatePattern& Formulas();

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace script
