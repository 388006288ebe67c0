// The decoding is the HTML tokenizer's own (libgumbo): the text is placed as
// the content or the attribute value of one element, with everything that is
// not a reference written so that the tokenizer hands it back unchanged.
#include "text/html_references.h"

#include <gumbo.h>

#include <memory>

#include "text/codepage.h"

namespace jixia {
namespace {

enum class Place { Content, Attribute };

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
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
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

std::string Decode(std::string_view text, Place place) {
  std::string utf8 = GbkToUtf8(text);
  if (utf8.find('&') == std::string::npos) return utf8;
  const std::string document = place == Place::Attribute
                                   ? "<div title=\"" + Escaped(utf8, place) + "\"></div>"
                                   : "<div>" + Escaped(utf8, place) + "</div>";
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, document.data(), document.size()));
  const GumboNode* div = output ? FindDiv(output->root) : nullptr;
  if (div == nullptr) return utf8;
  if (place == Place::Attribute) {
    const GumboAttribute* title = gumbo_get_attribute(&div->v.element.attributes, "title");
    return title ? std::string(title->value) : utf8;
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

}  // namespace

std::string DecodeReferencesToUtf8(std::string_view cell) {
  return Decode(cell, Place::Content);
}

std::string DecodeAddressReferencesToUtf8(std::string_view address) {
  return Decode(address, Place::Attribute);
}

Text DecodeAddressReferences(std::string_view address) {
  return Utf8ToGbk(DecodeAddressReferencesToUtf8(address));
}

}  // namespace jixia
