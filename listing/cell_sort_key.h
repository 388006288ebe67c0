// What a cell of a board sorts by when its list is sorted by its column: the
// time a date or time text stands for, the value of a number or a size, or
// else its shown text.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace jixia {

// Times sort before numbers, numbers before other text; within a kind by
// value (text by its characters, which the caller compares).
struct CellSortKey {
  enum class Kind { Time, Number, Text };
  Kind kind = Kind::Text;
  double value = 0;  // seconds since 1970 (UTC) for a time, the number's value for a number
};

// The key of a cell: a date or time the boards write in `cellGbk` (read as
// UTC+8, the relative ones against `nowSeconds`; listing/post_time.h), else
// the number its shown text `shownUtf8` spells, else Text.
CellSortKey SortKeyOf(std::string_view cellGbk, std::string_view shownUtf8,
                      std::int64_t nowSeconds);

// The value of a number as the boards write counts and sizes: "12", "-3",
// "61.56MB", "3 KB" (in bytes, units of 1024), "1.2万", also in ASCII or
// full-width parentheses ("(10)", "（10）"), blanks around it ignored.
// False for any other text.
bool ReadCount(std::string_view utf8, double* value);

}  // namespace jixia
