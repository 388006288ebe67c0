/*
 * Include and exclude patterns are compiled once, then each row is checked against them. Text is
 * kept when some include pattern is found in it, or there are none, and no exclude pattern is
 * found. The scope picks that text: the row's title, or its shown cells from column 1 on, each
 * followed by a newline.
 */
#include "listing/post_filter.h"

namespace jixia {
namespace {

bool CompileAll(const std::vector<std::string>& patterns, std::vector<Utf8Pattern>* compiled,
                std::string* error) {
  for (const std::string& pattern : patterns) {
    std::optional<Utf8Pattern> one = Utf8Pattern::Compile(pattern, error);
    // The first pattern that fails to compile stops both lists, and Make then returns no filter.
    // The error pointer goes to Compile for that pattern.
    if (!one) return false;
    compiled->push_back(std::move(*one));
  }
  return true;
}

}  // namespace

std::optional<PostFilter> PostFilter::Make(const std::vector<std::string>& match,
                                           const std::vector<std::string>& exclude, Scope scope,
                                           std::string* error) {
  PostFilter filter;
  filter.scope_ = scope;
  if (!CompileAll(match, &filter.match_, error) || !CompileAll(exclude, &filter.exclude_, error)) {
    return std::nullopt;
  }
  return filter;
}

bool PostFilter::KeepsText(std::string_view utf8) const {
  bool matched = match_.empty();
  // Once one pattern has matched, the || skips the FoundIn calls of the rest.
  for (const Utf8Pattern& pattern : match_) matched = matched || pattern.FoundIn(utf8);
  if (!matched) return false;
  for (const Utf8Pattern& pattern : exclude_) {
    if (pattern.FoundIn(utf8)) return false;
  }
  return true;
}

bool PostFilter::Keeps(const FetchedBoard& board, int row) const {
  if (KeepsEverything()) return true;
  if (scope_ == Scope::Title) return KeepsText(board.Title(row));
  std::string cells;
  // Column 0, the sequence number, is left out, so a pattern such as a digit does not match every
  // row by its number.
  for (size_t c = 1; c < board.Columns().size(); ++c) {
    cells += board.ShownCell(row, static_cast<int>(c)) + '\n';
  }
  return KeepsText(cells);
}

}  // namespace jixia
