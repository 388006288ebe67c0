// Most texts with an "&" hold only a few common references, each ending with
// ";" and standing for a character that the HTML tokenizer gives back as it
// is, in the text of an element and in an attribute value alike, and maybe
// an "&" that begins no reference at all ("AT&T", "Q & A"). Such a text is
// decoded here in one pass; any other "&" (an unknown or legacy name, a
// reference without ";", a number the tokenizer maps to another character)
// hands the whole text to the tokenizer (text/internal/), so that the result
// is the tokenizer's in every case.
#include "text/html_references.h"

#include <optional>

#include "text/codepage.h"
#include "text/internal/html_tokenizer_references.h"
#include "text/search.h"
#include "text/utf8.h"

namespace jixia {
namespace {

using html_tokenizer::Place;

struct NamedReference {
  std::string_view name;  // after the "&", with the ";"
  std::string_view utf8;
};
constexpr NamedReference kCommonNames[] = {
    {"amp;", "&"}, {"nbsp;", "\u00A0"}, {"quot;", "\""}, {"lt;", "<"}, {"gt;", ">"}, {"apos;", "'"},
};

// True for the numbers decoded here: code points that the tokenizer gives
// for "&#N;" as they are (checked against it for every code point), leaving
// out NUL, the controls (C0, DEL, C1: most of 80..9F stand for other
// characters), the surrogates and the noncharacters, where it might not.
bool DecodesAsItself(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;
  return c <= 0x10FFFF;
}

// Appends the character of the numeric reference at the front of `text`
// (just after "&#": digits, or "x"/"X" and hexadecimal digits, then ";") to
// `out`. Returns the length read from `text`; 0 (and nothing appended) when
// the reference is not one that decodes as itself.
size_t AppendNumericReference(std::string_view text, std::string& out) {
  const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
  size_t at = hex ? 1 : 0;
  const size_t digitsAt = at;
  char32_t value = 0;
  for (int digit; at < text.size() && (digit = html_tokenizer::ReferenceDigit(text[at], hex)) >= 0;
       ++at) {
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (value > 0x10FFFF) return 0;
  }
  if (at == digitsAt || at == text.size() || text[at] != ';' || !DecodesAsItself(value)) return 0;
  AppendUtf8(value, out);
  return at + 1;
}

// The names the tokenizer also reads without a ";" (the legacy references).
constexpr std::string_view kNamesWithoutSemicolon[] = {
    "AElig",  "AMP",    "Aacute", "Acirc",  "Agrave", "Aring",  "Atilde", "Auml",   "COPY",
    "Ccedil", "ETH",    "Eacute", "Ecirc",  "Egrave", "Euml",   "GT",     "Iacute", "Icirc",
    "Igrave", "Iuml",   "LT",     "Ntilde", "Oacute", "Ocirc",  "Ograve", "Oslash", "Otilde",
    "Ouml",   "QUOT",   "REG",    "THORN",  "Uacute", "Ucirc",  "Ugrave", "Uuml",   "Yacute",
    "aacute", "acirc",  "acute",  "aelig",  "agrave", "amp",    "aring",  "atilde", "auml",
    "brvbar", "ccedil", "cedil",  "cent",   "copy",   "curren", "deg",    "divide", "eacute",
    "ecirc",  "egrave", "eth",    "euml",   "frac12", "frac14", "frac34", "gt",     "iacute",
    "icirc",  "iexcl",  "igrave", "iquest", "iuml",   "laquo",  "lt",     "macr",   "micro",
    "middot", "nbsp",   "not",    "ntilde", "oacute", "ocirc",  "ograve", "ordf",   "ordm",
    "oslash", "otilde", "ouml",   "para",   "plusmn", "pound",  "quot",   "raquo",  "reg",
    "sect",   "shy",    "sup1",   "sup2",   "sup3",   "szlig",  "thorn",  "times",  "uacute",
    "ucirc",  "ugrave", "uml",    "uuml",   "yacute", "yen",    "yuml",
};

// True when the tokenizer reads the "&" just before `text` as itself: nothing
// follows it, or neither a letter, a digit nor "#", or a run of letters and
// digits that is not closed by ";" and begins with none of the names read
// without one.
bool BeginsNoReference(std::string_view text) {
  size_t run = 0;
  while (run < text.size() && IsAsciiAlphanumeric(text[run])) ++run;
  if (run == 0) return text.empty() || text[0] != '#';
  if (run < text.size() && text[run] == ';') return false;
  for (const std::string_view name : kNamesWithoutSemicolon) {
    if (text.substr(0, run).starts_with(name)) return false;
  }
  return true;
}

// Appends the character of the common reference at the front of `text` (just
// after its "&") to `out`. Returns the length read from `text`; 0 (and
// nothing appended) when it is none of them.
size_t AppendCommonReference(std::string_view text, std::string& out) {
  if (!text.empty() && text[0] == '#') {
    const size_t length = AppendNumericReference(text.substr(1), out);
    return length == 0 ? 0 : length + 1;
  }
  for (const NamedReference& named : kCommonNames) {
    if (text.substr(0, named.name.size()) == named.name) {
      out += named.utf8;
      return named.name.size();
    }
  }
  return 0;
}

// `utf8` with its references decoded and every other byte kept when each "&"
// begins a common reference or none; nullopt otherwise.
std::optional<std::string> DecodeCommonReferences(std::string_view utf8) {
  std::string decoded;
  decoded.reserve(utf8.size());
  size_t from = 0;
  for (size_t amp = utf8.find('&'); amp != std::string_view::npos; amp = utf8.find('&', from)) {
    decoded.append(utf8.substr(from, amp - from));
    const std::string_view after = utf8.substr(amp + 1);
    const size_t length = AppendCommonReference(after, decoded);
    if (length == 0) {
      if (!BeginsNoReference(after)) return std::nullopt;
      decoded += '&';
    }
    from = amp + 1 + length;
  }
  decoded.append(utf8.substr(from));
  return decoded;
}

std::string Decode(std::string_view text, Place place) {
  std::string utf8 = GbkToUtf8(text);
  if (utf8.find('&') == std::string::npos) return utf8;
  if (std::optional<std::string> decoded = DecodeCommonReferences(utf8)) {
    return std::move(*decoded);
  }
  return html_tokenizer::DecodeReferences(utf8, place);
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
