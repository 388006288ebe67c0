// What a finished transfer hands back to the caller of either request
// procedure: its typed outcome, its header block as handed on and the
// cookies it set. Internal to net.
#pragma once

#include <string>

#include "net/internal/curl_transfer.h"
#include "net/request_outcome.h"
#include "text/text.h"

namespace jixia::net_internal {

// The numbered failure a transfer that ended at `stage` gives, from one
// table: 0 when it was done, 701 for an address libcurl could not use, 711
// when nothing was sent, 712 when no complete answer came, 713 when the
// answer's body failed.
int FailureNumber(TransferStage stage);

// Whether a transfer that ended at `stage` brought an answer to hand on (its
// status, header block and body): when done, and when only the body failed.
bool AnswerKept(TransferStage stage);

// The typed outcome of `result`: its stage's failure number, the HTTP status
// when the answer is kept (else 0), whether the body arrived whole, the
// transport's reason and the final address. The charset is left empty.
RequestOutcome OutcomeOf(const TransferResult& result);

// `headerBlock` as both procedures hand it on: every "Set-Cookie" in any
// letter case written "Set-Cookie", everything else as received.
Text HandedOnHeaders(const std::string& headerBlock);

}  // namespace jixia::net_internal
