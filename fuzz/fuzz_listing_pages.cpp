// Every listing source over a random page: the page goes through the whole
// parse of a fetch (cut marker, main and pair pattern, cleaning steps, rows)
// with the page fetcher handing out the fuzzer's bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "listing/listing_fetch.h"
#include "listing/plain_ui.h"
#include "listing/source_table.h"

namespace {

class NoMessages : public jixia::MessageSink {
 public:
  void ShowMessage(const jixia::Text&) override {}
};

class NoOpener : public jixia::AddressOpener {
 public:
  void OpenAddress(const jixia::Text&) override {}
};

const std::vector<jixia::ListingSource>& Sources() {
  static const std::vector<jixia::ListingSource> sources = jixia::BuildSourceTable(
      {"a.test", "b.test", "c.test", "d1.test", "d2.test", "d3.test", "d4.test"});
  return sources;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jixia::fuzz::FuzzInput in(data, size);
  std::string page = in.Text();
  jixia::PlainBoard board;
  NoMessages messages;
  NoOpener opener;
  jixia::ListingBindings bindings = board.Bind([&page](const jixia::Text&, jixia::Text* status) {
    if (status) *status = "200 OK";
    return page;
  });
  bindings.messages = &messages;
  bindings.opener = &opener;
  for (const jixia::ListingSource& source : Sources()) {
    jixia::ListingFetch(source, bindings);
    board.list.Select(board.list.RowCount() - 1);  // the last row, or none
    jixia::ListingOpen(source, bindings);
  }
  return 0;
}
