// Compiles a user's pattern once with PCRE2 in UTF mode, with Unicode properties and caseless
// matching, and tests UTF-8 texts against it. Compile gives the compiled code to a shared Code
// holder, which frees it when the last copy goes. FoundIn turns the subject into valid UTF-8, then
// runs one match from offset zero.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "text/utf8_pattern.h"

#include <pcre2.h>

#include "text/utf8.h"

namespace jixia {

struct Utf8Pattern::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

Utf8Pattern::Utf8Pattern(std::string source, std::shared_ptr<const Code> code)
    : source_(std::move(source)), code_(std::move(code)) {}

std::optional<Utf8Pattern> Utf8Pattern::Compile(std::string_view pattern, std::string* error) {
  int status = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                    PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &status, &offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(status, message, sizeof message);
    *error = "\"" + std::string(pattern) + "\" at offset " + std::to_string(offset) + ": " +
             reinterpret_cast<const char*>(message);
    return std::nullopt;
  }
  // JIT compiling only speeds matching up, because pcre2_match runs the interpreted code when no
  // JIT code exists.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  auto shared = std::make_shared<Code>();
  shared->code = code;
  return Utf8Pattern(std::string(pattern), std::move(shared));
}

bool Utf8Pattern::FoundIn(std::string_view utf8) const {
  // Bad bytes become U+FFFD so that the UTF mode never refuses a subject.
  std::string subject;
  subject.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Char c = DecodeUtf8Char(utf8);
    AppendUtf8(c.codePoint, subject);
    utf8.remove_prefix(c.length);
  }
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
  const int found = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                subject.size(), 0, 0, data, nullptr);
  pcre2_match_data_free(data);
  // A negative result covers both "no match" and errors such as limit overruns, so either one
  // counts as not found.
  return found >= 0;
}

}  // namespace jixia
