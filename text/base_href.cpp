// A small scan of the HTML tokenizer's rules for tags and attributes. Every
// byte it looks for ("<", ">", quotes, "=", "/", blanks) is ASCII below 0x40,
// never a trail byte, so program text is scanned as its characters are.
#include "text/base_href.h"

#include "text/html_references.h"
#include "text/search.h"

namespace jixia {
namespace {

bool IsHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// True when the tag or attribute name `name` is `lower` in any letter case.
bool IsName(std::string_view name, std::string_view lower) {
  return name.size() == lower.size() && StartsWithIgnoringCase(name, lower);
}

// Index just past the name of the tag that opens at `at` (a "<" followed by
// an ASCII letter); at + 1 when no tag opens there.
size_t TagNameEnd(std::string_view page, size_t at) {
  size_t i = at + 1;
  if (i >= page.size() || !IsAsciiLetter(page[i])) return i;
  while (i < page.size() && !IsHtmlSpace(page[i]) && page[i] != '/' && page[i] != '>') ++i;
  return i;
}

// Index just past the text `closing` found from `from` on, letter case
// ignored; the page's size when it does not occur.
size_t After(std::string_view page, size_t from, std::string_view closing) {
  const int found = FindText(page, closing, static_cast<int>(from) + 1, true);
  return found == -1 ? page.size() : static_cast<size_t>(found) - 1 + closing.size();
}

// Reads the attributes of the tag whose name ends at `at`, up to its ">".
// Returns the first href value (raw), or nullopt; *end is set to the ">" (or
// the page's end).
std::optional<std::string_view> FirstHrefOfTag(std::string_view page, size_t at, size_t* end) {
  std::optional<std::string_view> href;
  size_t i = at;
  while (i < page.size() && page[i] != '>') {
    if (IsHtmlSpace(page[i]) || page[i] == '/') {
      ++i;
      continue;
    }
    const size_t nameStart = i++;
    while (i < page.size() && !IsHtmlSpace(page[i]) && page[i] != '/' && page[i] != '>' &&
           page[i] != '=') {
      ++i;
    }
    const std::string_view name = page.substr(nameStart, i - nameStart);
    while (i < page.size() && IsHtmlSpace(page[i])) ++i;
    std::string_view value;
    if (i < page.size() && page[i] == '=') {
      ++i;
      while (i < page.size() && IsHtmlSpace(page[i])) ++i;
      const char quote = i < page.size() ? page[i] : '\0';
      const bool quoted = quote == '"' || quote == '\'';
      const size_t valueStart = quoted ? i + 1 : i;
      i = valueStart;
      while (i < page.size() &&
             (quoted ? page[i] != quote : !IsHtmlSpace(page[i]) && page[i] != '>')) {
        ++i;
      }
      value = page.substr(valueStart, i - valueStart);
      if (quoted && i < page.size()) ++i;
    }
    if (!href && IsName(name, "href")) href = value;
  }
  *end = i;
  return href;
}

// False when no "<base" (any letter case) occurs in `page`: then no tag of
// it is a <base>, and the page need not be read tag by tag.
bool MayHoldBase(std::string_view page) {
  for (size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    const char next = at + 1 < page.size() ? page[at + 1] : '\0';
    if ((next == 'b' || next == 'B') && StartsWithIgnoringCase(page.substr(at + 1, 4), "base")) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Text> FindBaseHref(std::string_view page) {
  if (!MayHoldBase(page)) return std::nullopt;
  size_t at = page.find('<');
  while (at != std::string_view::npos) {
    if (page.substr(at, 4) == "<!--") {
      at = page.find('<', After(page, at + 4, "-->"));
      continue;
    }
    const size_t nameEnd = TagNameEnd(page, at);
    if (nameEnd == at + 1) {
      at = page.find('<', at + 1);
      continue;
    }
    const std::string_view name = page.substr(at + 1, nameEnd - at - 1);
    size_t end = 0;
    const std::optional<std::string_view> href = FirstHrefOfTag(page, nameEnd, &end);
    if (IsName(name, "base") && href) return DecodeAddressReferences(*href);
    if (IsName(name, "script")) end = After(page, end, "</script");
    if (IsName(name, "style")) end = After(page, end, "</style");
    at = page.find('<', end);
  }
  return std::nullopt;
}

}  // namespace jixia
