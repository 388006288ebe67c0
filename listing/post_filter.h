// Which posts a watch reports and a filtered feed lists: a post is kept when
// one of the match patterns is found (or there is none) and no exclude
// pattern is. Patterns are Utf8Pattern (PCRE2, UTF-8, letter case ignored).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/fetched_board.h"
#include "text/utf8_pattern.h"

namespace jixia {

class PostFilter {
 public:
  // What the patterns are tested against.
  enum class Scope {
    Title,     // the row's title (FetchedBoard::Title)
    AllCells,  // every shown cell but the sequence number, one a line
  };

  // The filter of these patterns (UTF-8); nullopt with *error naming the
  // first that does not compile.
  static std::optional<PostFilter> Make(const std::vector<std::string>& match,
                                        const std::vector<std::string>& exclude, Scope scope,
                                        std::string* error);

  // A filter that keeps every post.
  PostFilter() = default;

  bool Keeps(const FetchedBoard& board, int row) const;
  // Whether a post whose tested text is `utf8` is kept.
  bool KeepsText(std::string_view utf8) const;

  bool KeepsEverything() const { return match_.empty() && exclude_.empty(); }

 private:
  std::vector<Utf8Pattern> match_;
  std::vector<Utf8Pattern> exclude_;
  Scope scope_ = Scope::Title;
};

}  // namespace jixia
