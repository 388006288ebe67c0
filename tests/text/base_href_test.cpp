/*
 * Checks FindBaseHref against a table of pages, each paired with the href expected from the first
 * base element that carries one, or nullopt when none does. The rows cover three quoting styles,
 * letter case and blanks around the name, a '>' inside another quoted value, references decoded in
 * the value, and GBK text kept as its bytes. They also cover base-like text inside comments,
 * scripts, styles, other tags' attributes and a longer tag name, none of which may count; a
 * comment left open hides the rest of the page.
 */
#include "text/base_href.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/codepage.h"

namespace jixia {
namespace {

TEST(FindBaseHref, FirstBaseElementWithAnHref) {
  const struct {
    const char* name;
    std::string page;
    // nullopt means no href was found at all; an empty string is an element whose href is empty,
    // and the two must not be confused.
    std::optional<std::string> href;
  } kCases[] = {
      {"none", "<html><head><title>t</title></head><body><a href=\"x\">x</a>", std::nullopt},
      {"double quotes", "<head><base href=\"https://h.test/a/\"></head>", "https://h.test/a/"},
      {"single quotes", "<base href='/b/'>", "/b/"},
      {"unquoted", "<base href=/c/ target=_blank>", "/c/"},
      {"letter case and blanks", "<BASE\n TARGET=_top HREF = \"d/\" />", "d/"},
      {"the first with an href", "<base target=_blank><base href=e/><base href=f/>", "e/"},
      {"the first href of the element", "<base href=g/ href=h/>", "g/"},
      {"'>' inside a quoted value", "<base target='a>b' href=i/>", "i/"},
      {"references decoded", "<base href=\"/s?a=1&amp;b=2&copy=3\">", "/s?a=1&b=2&copy=3"},
      {"empty", "<base href=\"\">", ""},
      {"program text kept", Utf8ToGbk("<base href=\"/标签/\">"), Utf8ToGbk("/标签/")},
      {"in a comment", "<!-- <base href=x/> --><base href=j/>", "j/"},
      {"in a script", "<script>s='<base href=x/>'</script><base href=k/>", "k/"},
      {"in a style", "<STYLE>/*<base href=x/>*/</STYLE><base href=l/>", "l/"},
      {"in another tag's attribute", "<a title='<base href=x/>'>a</a><base href=m/>", "m/"},
      {"another element", "<basefont href=x/><base href=n/>", "n/"},
      {"unclosed comment", "<!-- <base href=x/>", std::nullopt},
  };
  for (const auto& c : kCases) {
    // Names the row in any failure, so one loop still shows which page went wrong.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindBaseHref(c.page), c.href);
  }
}

}  // namespace
}  // namespace jixia
