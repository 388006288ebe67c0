// Character references over random cells and addresses: the result is the
// HTML tokenizer's own decoding of the whole text, valid UTF-8, a text without
// "&" only changes encoding, and decoding never takes away markup, quotes or
// line ends (a reference may add them, never remove).
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "text/codepage.h"
#include "text/html_references.h"
#include "text/internal/html_tokenizer_references.h"

namespace {

using jixia::fuzz::Check;

bool KeepsEvery(const std::string& before, const std::string& after, char c) {
  return std::count(after.begin(), after.end(), c) >= std::count(before.begin(), before.end(), c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jixia::fuzz::FuzzInput in(data, size);
  const std::string text = in.Text();
  const std::string plain = jixia::GbkToUtf8(text);

  const std::string cell = jixia::DecodeReferencesToUtf8(text);
  const std::string address = jixia::DecodeAddressReferencesToUtf8(text);
  using jixia::html_tokenizer::Place;
  Check(cell == jixia::html_tokenizer::DecodeReferences(plain, Place::Content),
        "a cell decoded otherwise than by the tokenizer");
  Check(address == jixia::html_tokenizer::DecodeReferences(plain, Place::Attribute),
        "an address decoded otherwise than by the tokenizer");
  for (const std::string* decoded : {&cell, &address}) {
    Check(jixia::fuzz::IsValidUtf8(*decoded), "decoding gave invalid UTF-8");
    if (text.find('&') == std::string::npos) {
      Check(*decoded == plain, "a text without references changed");
    }
    for (char kept : {'<', '>', '"', '\r', '\n'}) {
      Check(KeepsEvery(plain, *decoded, kept), "decoding took away markup or a line end");
    }
  }
  Check(jixia::DecodeAddressReferences(text) == jixia::Utf8ToGbk(address),
        "the GBK address differs from the UTF-8 one");
  return 0;
}
