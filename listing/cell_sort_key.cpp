/*
 * Builds sort keys by trying a post time on the raw GBK cell first, then a number with an optional
 * unit on the shown UTF-8 text. ReadCount trims blanks and one pair of parentheses and scans an
 * optional minus, digits and at most one point. It then multiplies by the factor of whatever unit
 * follows.
 */
#include "listing/cell_sort_key.h"

#include <cctype>
#include <charconv>
#include <string>

#include "listing/post_time.h"

namespace jixia {
namespace {

std::string_view TrimAsciiBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// `text` without one pair of enclosing parentheses, ASCII or full-width.
std::string_view WithoutParentheses(std::string_view text) {
  static constexpr std::string_view kPairs[][2] = {{"(", ")"}, {"（", "）"}};
  for (const auto& pair : kPairs) {
    if (text.size() >= pair[0].size() + pair[1].size() && text.starts_with(pair[0]) &&
        text.ends_with(pair[1])) {
      return TrimAsciiBlanks(
          text.substr(pair[0].size(), text.size() - pair[0].size() - pair[1].size()));
    }
  }
  return text;
}

// The factor of a unit after a number; false for an unknown one.
bool UnitFactor(std::string_view unit, double* factor) {
  std::string upper(unit);
  for (char& c : upper) {
    // Only ASCII letters are upper-cased, so "mb" matches "MB", while the multi-byte units compare
    // byte for byte.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // clang-format off
  static constexpr struct {
    std::string_view unit;
    double factor;
  } kUnits[] = {
    {"", 1},         {"B", 1},
    {"K", 1024.0},   {"KB", 1024.0},
    {"M", 1048576},  {"MB", 1048576},
    {"G", 1073741824.0},     {"GB", 1073741824.0},
    {"T", 1099511627776.0},  {"TB", 1099511627776.0},
    {"万", 1e4},     {"亿", 1e8},
  };
  // clang-format on
  for (const auto& u : kUnits) {
    if (upper == u.unit) {
      *factor = u.factor;
      return true;
    }
  }
  return false;
}

}  // namespace

bool ReadCount(std::string_view utf8, double* value) {
  const std::string_view text = WithoutParentheses(TrimAsciiBlanks(utf8));
  size_t end = text.starts_with('-') ? 1 : 0;
  const size_t digitsFrom = end;
  bool point = false;
  while (end < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[end])) || (text[end] == '.' && !point))) {
    point = point || text[end] == '.';
    ++end;
  }
  const std::string_view number = text.substr(0, end);
  // Rejects a lone "-" or ".": the scan must have found at least one digit after the sign.
  if (number.find_first_of("0123456789", digitsFrom) == std::string_view::npos) return false;
  double factor = 1;
  // The rest must be a known unit or nothing. For "61.56MB", "MB" gives 61.56 × 1048576, about
  // 64550339 bytes, while "12abc" is rejected.
  if (!UnitFactor(TrimAsciiBlanks(text.substr(end)), &factor)) return false;
  // from_chars reads "." whatever the locale the toolkit set.
  double parsed = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), parsed).ec != std::errc()) {
    return false;
  }
  *value = parsed * factor;
  return true;
}

CellSortKey SortKeyOf(std::string_view cellGbk, std::string_view shownUtf8,
                      std::int64_t nowSeconds) {
  if (const std::optional<std::int64_t> time = PostTimeSeconds(cellGbk, nowSeconds)) {
    return {CellSortKey::Kind::Time, static_cast<double>(*time)};
  }
  double number = 0;
  if (ReadCount(shownUtf8, &number)) return {CellSortKey::Kind::Number, number};
  // Neither matched: a Text key, whose value stays 0 and is left to the caller's text comparison.
  return {};
}

}  // namespace jixia
