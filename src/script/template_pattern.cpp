// Template patterns on PCRE2 (8-bit code units, UTF mode).
#define PCRE2_CODE_UNIT_WIDTH 8
#include "script/template_pattern.h"

#include <pcre2.h>

#include <fmt/format.h>

#include "script/script_error.h"

namespace script {
namespace {

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  // A negative length means that PCRE2 does not know the code or the message did not fit the
  // buffer; the bare number is reported then.
  if (length < 0) return fmt::format("PCRE2 error {}", code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// count is the result of pcre2_match, one more than the highest group that took part. For "[ATK]"
// it is 2, so group 2 is absent although the pattern defines it.
std::optional<std::string_view> Group(std::string_view subject, const PCRE2_SIZE* ovector, int group, int count) {
  // The second test covers a group that was skipped while a later one matched.
  if (group >= count || ovector[2 * group] == PCRE2_UNSET) return std::nullopt;
  return subject.substr(ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]);
}

}  // namespace

struct TemplatePattern::Compiled {
  pcre2_code* code = nullptr;
  // Freeing a null code is allowed, so this also works after a failed compilation.
  ~Compiled() { pcre2_code_free(code); }
};

namespace {

struct MatchData {
  // Sized from the pattern, so there is room for the offsets of all its groups.
  explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  // A copy would free the same match data twice.
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

}  // namespace

// The Compiled holder exists before compilation starts, so a throw from the body still releases
// whatever it holds.
TemplatePattern::TemplatePattern(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  // A call or a formula must not span lines, whichever line ends the text uses.
  pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  // Invalid UTF-8 in content is matched around rather than rejected.
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, context);
  // Released before the check, so that the throw below does not leak it.
  pcre2_compile_context_free(context);
  if (compiled_->code == nullptr) {
    throw ScriptError(fmt::format("the pattern {} does not compile at {}: {}", pattern, offset, ErrorText(error)));
  }
  pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE);  // without JIT the interpreter serves
}

// Defined here because destroying the unique_ptr needs the complete Compiled type.
TemplatePattern::~TemplatePattern() = default;

std::string TemplatePattern::ReplaceAll(std::string_view subject,
                                        const std::function<std::string(const TemplateMatch&)>& replace) const {
  // Each call has its own match data. This matters because the callback for Calls() can expand a
  // nested argument and so re-enter ReplaceAll on the same pattern.
  MatchData match(compiled_->code);
  pcre2_match_data* data = match.data;
  std::string result;
  PCRE2_SIZE position = 0;
  while (position <= subject.size()) {
    const int count = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                                  position, 0, data, nullptr);
    if (count == PCRE2_ERROR_NOMATCH) break;
    if (count < 0) throw ScriptError(fmt::format("matching templates in \"{}\" failed: {}", subject, ErrorText(count)));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const PCRE2_SIZE start = ovector[0];
    const PCRE2_SIZE end = ovector[1];
    // The views point into subject and are valid only while the callback runs, unless the caller
    // keeps the subject alive.
    const TemplateMatch found{subject.substr(start, end - start), Group(subject, ovector, 1, count),
                              Group(subject, ovector, 2, count)};
    // Copies the text between the previous match and this one. The replacement is appended without
    // being searched, and matching resumes behind the match in the original text.
    result.append(subject.substr(position, start - position));
    result.append(replace(found));
    // Both patterns match at least two characters; the guard keeps a loop impossible anyway.
    position = end > start ? end : end + 1;
  }
  // Adds the tail after the last match, or the whole subject when nothing matched.
  if (position < subject.size()) result.append(subject.substr(position));
  return result;
}

const TemplatePattern& TemplatePattern::Calls() {
  // "[ToRed(hi)]" gives the groups "ToRed" and "hi"; "[ATK]" gives only "ATK". The static is
  // compiled once, on first use, even with several threads.
  static const TemplatePattern pattern(R"(\[(.*?)(?:\(([^)]+)\))?\])");
  return pattern;
}

const TemplatePattern& TemplatePattern::Formulas() {
  // The lazy group ends at the nearest &, so "&1+1& and &2*3&" holds two formulas. An & without a
  // partner does not match and stays in the text.
  static const TemplatePattern pattern("&(.*?)&");
  return pattern;
}

}  // namespace script
