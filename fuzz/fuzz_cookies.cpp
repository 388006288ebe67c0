// Cookie collection over random header blocks and the merge over random
// cookie texts: the merge writes its result into the sent text, leaves the
// received text blank-free and keeps no item twice. Header lines normalised
// to CR LF hold no other line end; neither collected cookies nor the lines
// handed to libcurl hold a control byte that could split a request line.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "net/cookies.h"
#include "net/internal/default_headers.h"
#include "net/internal/header_block.h"
#include "text/search.h"

namespace {

// The block as the transfer hands it on: each received line (up to and
// including its LF) ending in CR LF.
std::string Normalised(const std::string& block) {
  std::string out;
  size_t start = 0;
  while (start < block.size()) {
    size_t end = block.find('\n', start);
    end = end == std::string::npos ? block.size() : end + 1;
    const std::string line = jixia::net_internal::WithCrLf(block.substr(start, end - start));
    jixia::fuzz::Check(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 &&
                           line.find('\n') == line.size() - 1,
                       "a normalised line does not end in exactly one CR LF");
    out += line;
    start = end;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jixia::fuzz::Check;
  jixia::fuzz::FuzzInput in(data, size);
  std::string block = in.Text();
  std::string sent = in.Text();
  std::string received = in.Text();

  std::string collected = jixia::CollectCookies(Normalised(block));
  Check(!jixia::net_internal::HasControlByte(collected), "a collected cookie holds a control byte");
  std::vector<std::string> lines;
  if (jixia::net_internal::HeaderLinesForCurl(block, true, &lines)) {
    for (const std::string& line : lines)
      Check(!jixia::net_internal::HasControlByte(line), "header line split");
  }
  std::string fromBlock = collected;
  std::string merged = jixia::CookieMerge(sent, received);
  Check(merged == sent, "CookieMerge result differs from the rewritten cookie text");
  Check(jixia::RemoveBlanks(received) == received, "incoming text kept a blank");
  std::set<std::string> seen;
  for (const std::string& item : jixia::SplitText(merged, "; ")) {
    Check(seen.insert(item).second, "merged text holds an item twice");
  }
  jixia::CookieMerge(merged, fromBlock);
  return 0;
}
