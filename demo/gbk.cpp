#include "demo/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <functional>

namespace jixia::demo {
namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The code point of the valid UTF-8 sequence `sequence`, or -1.
long CodePoint(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
  const size_t n = sequence.empty() ? 0 : Utf8SequenceLength(byte(0));
  if (n < 2 || sequence.size() < n) return -1;
  long cp = byte(0) & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return cp;
}

// Converts `in` from `from` to `to`. Where iconv stops on a sequence it
// cannot convert (invalid, cut off, or without a counterpart), appends what
// `replacement` makes of that sequence and skips it: one byte for GBK input,
// the whole character for UTF-8 input.
std::string Convert(std::string_view in, const char* from, const char* to,
                    const std::function<std::string(std::string_view)>& replacement,
                    bool utf8Input) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 3 / 2);
  char buffer[4096];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      size_t skip = utf8Input ? Utf8SequenceLength(static_cast<unsigned char>(*src)) : 1;
      if (skip > srcLeft) skip = srcLeft;
      out += replacement(std::string_view(src, skip));
      src += skip;
      srcLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  return Convert(
      utf8, "UTF-8", "CP936", [](std::string_view) { return std::string("?"); }, true);
}

std::string Utf8ToGbkHtml(std::string_view utf8) {
  return Convert(
      utf8, "UTF-8", "CP936",
      [](std::string_view sequence) {
        const long cp = CodePoint(sequence);
        return cp < 0 ? std::string("?") : "&#" + std::to_string(cp) + ";";
      },
      true);
}

std::string GbkToUtf8(std::string_view gbk) {
  return Convert(
      gbk, "CP936", "UTF-8", [](std::string_view) { return std::string("\xEF\xBF\xBD"); }, false);
}

}  // namespace jixia::demo
