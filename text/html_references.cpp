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

// "<" would open a tag and a double quote would end the attribute; the
// tokenizer turns CR and CR LF into LF. Each is written as a reference.
std::string Escaped(std::string_view utf8, Place place) {
  std::string out;
  out.reserve(utf8.size() + 16);
  for (char c : utf8) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '\r') {
      out += "&#13;";
    } else if (c == '"' && place == Place::Attribute) {
      out += "&quot;";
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
