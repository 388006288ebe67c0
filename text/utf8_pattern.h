// A regular expression a user types to pick posts (a watch's --match, a feed's
// match=): PCRE2 over UTF-8 texts, letter case ignored.
// Chinese words match as they are typed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace jixia {

class Utf8Pattern {
 public:
  // The compiled `pattern` (UTF-8); nullopt with *error (one line, UTF-8,
  // naming the offset) when it does not compile or is not UTF-8.
  static std::optional<Utf8Pattern> Compile(std::string_view pattern, std::string* error);

  // True when the pattern matches somewhere in `utf8`. Text that is not
  // valid UTF-8 is read with each bad byte as U+FFFD. A match that runs
  // into the engine's limits counts as no match.
  bool FoundIn(std::string_view utf8) const;

  const std::string& Source() const { return source_; }

 private:
  struct Code;
  Utf8Pattern(std::string source, std::shared_ptr<const Code> code);
  std::string source_;
  std::shared_ptr<const Code> code_;  // shared by copies; matching is thread-safe
};

}  // namespace jixia
