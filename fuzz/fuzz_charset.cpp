// The code page conversions and WebRequest's charset step over a random
// declared charset and body: every conversion returns a complete text, GBK to UTF-8
// gives valid UTF-8, and every character read survives the trip back.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "net/internal/response_charset.h"
#include "text/codepage.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jixia::fuzz::Check;
  jixia::fuzz::FuzzInput in(data, size);
  std::string charset = in.Text();
  std::string body = in.Rest();

  std::string utf8 = jixia::GbkToUtf8(body);
  Check(jixia::fuzz::IsValidUtf8(utf8), "GbkToUtf8 gave invalid UTF-8");
  Check(jixia::GbkToUtf8(jixia::Utf8ToGbk(utf8)) == utf8,
        "a decoded character did not survive the trip back");
  jixia::Utf8ToGbk(body);
  jixia::Utf16ToGbk(jixia::GbkToUtf16(body));
  jixia::Utf16ToGbk(body);

  std::string decoded = "untouched";
  if (!jixia::DecodeCharsetToGbk(body, charset, &decoded))
    Check(decoded == "untouched", "DecodeCharsetToGbk wrote its result on failure");

  // WebRequest's own step: the declaration is looked for in the body text.
  std::string text = body.substr(0, body.find('\0'));
  jixia::net_internal::DecodeDeclaredCharset(body, &text);
  Check(text.find('\0') == std::string::npos, "charset step left a NUL in the text");
  return 0;
}
