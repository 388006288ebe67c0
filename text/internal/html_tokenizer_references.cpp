#include "text/internal/html_tokenizer_references.h"

#include <gumbo.h>

#include <memory>

#include "text/utf8.h"

namespace jixia::html_tokenizer {
namespace {

// Length of the digits of a numeric reference starting at `at` ("&#" or
// "&#x" already seen), and whether their value lies beyond U+10FFFF.
struct NumberDigits {
  size_t length = 0;
  bool outOfRange = false;
};
NumberDigits ReadDigits(std::string_view text, size_t at, bool hex) {
  NumberDigits digits;
  unsigned long value = 0;
  for (size_t i = at; i < text.size(); ++i) {
    const int digit = ReferenceDigit(text[i], hex);
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    if (value > 0x10FFFF) {
      digits.outOfRange = true;
      value = 0x110000;  // saturated
    }
    ++digits.length;
  }
  return digits;
}

// "<" would open a tag and a double quote would end the attribute; the
// tokenizer turns CR and CR LF into LF. Each is written as a reference. The
// tokenizer's number reading also overflows, so that "&#4294967361;" would
// read as "A": a number beyond U+10FFFF is written as U+FFFD, which is what
// it stands for.
std::string Escaped(std::string_view utf8, Place place) {
  std::string out;
  out.reserve(utf8.size() + 16);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '<') {
      out += "&lt;";
    } else if (c == '\r') {
      out += "&#13;";
    } else if (c == '"' && place == Place::Attribute) {
      out += "&quot;";
    } else if (c == '&' && i + 1 < utf8.size() && utf8[i + 1] == '#') {
      const bool hex = i + 2 < utf8.size() && (utf8[i + 2] == 'x' || utf8[i + 2] == 'X');
      const size_t digitsAt = i + (hex ? 3 : 2);
      const NumberDigits digits = ReadDigits(utf8, digitsAt, hex);
      out.append(utf8.substr(i, digitsAt - i));
      out += digits.outOfRange ? (hex ? "FFFD" : "65533") : utf8.substr(digitsAt, digits.length);
      i = digitsAt + digits.length - 1;
    } else {
      out += c;
    }
  }
  return out;
}

struct OutputDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

// The first <div> below the document's root, or null.
const GumboNode* FindDiv(const GumboNode* node) {
  if (node->type != GUMBO_NODE_ELEMENT) return nullptr;
  if (node->v.element.tag == GUMBO_TAG_DIV) return node;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    if (const GumboNode* found = FindDiv(static_cast<const GumboNode*>(children.data[i]))) {
      return found;
    }
  }
  return nullptr;
}

// `utf8` decoded as a whole by the tokenizer, every character of it one that
// the tokenizer hands back as it is.
std::string DecodeRun(std::string_view utf8, Place place) {
  const std::string document = place == Place::Attribute
                                   ? "<div title=\"" + Escaped(utf8, place) + "\"></div>"
                                   : "<div>" + Escaped(utf8, place) + "</div>";
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, document.data(), document.size()));
  const GumboNode* div = output ? FindDiv(output->root) : nullptr;
  if (div == nullptr) return std::string(utf8);
  if (place == Place::Attribute) {
    const GumboAttribute* title = gumbo_get_attribute(&div->v.element.attributes, "title");
    return title ? std::string(title->value) : std::string(utf8);
  }
  std::string decoded;
  const GumboVector& children = div->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) {
      decoded += child->v.text.text;
    }
  }
  return decoded;
}

// True for a character that the tokenizer does not hand back as it is: it
// drops NUL from an element's text and turns it into U+FFFD in an attribute,
// and it turns the controls other than tab, LF, FF and CR (C0, DEL, C1) and
// the noncharacters into U+FFFD. Bytes that are not UTF-8 likewise.
bool IsReplacedByTokenizer(const Utf8Char& c) {
  const char32_t code = c.codePoint;
  if (!c.valid || code < 0x09 || code == 0x0B || (code >= 0x0E && code <= 0x1F)) return true;
  if (code >= 0x7F && code <= 0x9F) return true;
  return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

}  // namespace

int ReferenceDigit(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Such characters end any reference before them and belong to none, so the
// text between them is decoded run by run and they are kept as written.
std::string DecodeReferences(std::string_view utf8, Place place) {
  std::string decoded;
  size_t runStart = 0;
  const auto endRun = [&](size_t runEnd) {
    const std::string_view run = utf8.substr(runStart, runEnd - runStart);
    decoded += run.find('&') == std::string_view::npos ? std::string(run) : DecodeRun(run, place);
  };
  for (size_t at = 0; at < utf8.size();) {
    const Utf8Char c = DecodeUtf8Char(utf8.substr(at));
    if (IsReplacedByTokenizer(c)) {
      endRun(at);
      decoded.append(utf8.substr(at, c.length));
      runStart = at + c.length;
    }
    at += c.length;
  }
  endRun(utf8.size());
  return decoded;
}

}  // namespace jixia::html_tokenizer
