/*
 * Maps a transfer's final stage to what the caller sees, through one table row per TransferStage.
 * Each row gives the numbered failure message and whether the status, header block and body are
 * handed on. OutcomeOf builds the RequestOutcome from a TransferResult by way of that row.
 */
#include "net/internal/response_outputs.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "text/search.h"

namespace jixia::net_internal {
namespace {

struct StageRow {
  TransferStage stage;
  int failure;      // the numbered message's number, 0 for none
  bool answerKept;  // the answer (status, header block, body) is handed on
};

// One row per stage, in the order of TransferStage.
constexpr StageRow kStages[] = {
    {TransferStage::kDone, 0, true},       {TransferStage::kBadUrl, 701, false},
    {TransferStage::kNotSent, 711, false}, {TransferStage::kNoResponse, 712, false},
    {TransferStage::kBody, 713, true},
};

// This is checked at compile time so that RowOf can index kStages by the enum value; a stage added
// or reordered without its row fails the build.
constexpr bool RowsInStageOrder() {
  if (std::size(kStages) != static_cast<size_t>(TransferStage::kBody) + 1) return false;
  for (size_t i = 0; i < std::size(kStages); ++i) {
    if (static_cast<size_t>(kStages[i].stage) != i) return false;
  }
  return true;
}
static_assert(RowsInStageOrder(), "kStages must hold one row per stage, in TransferStage order");

const StageRow& RowOf(TransferStage stage) {
  return kStages[static_cast<size_t>(stage)];
}

}  // namespace

int FailureNumber(TransferStage stage) {
  return RowOf(stage).failure;
}

bool AnswerKept(TransferStage stage) {
  return RowOf(stage).answerKept;
}

RequestOutcome OutcomeOf(const TransferResult& result) {
  const StageRow& row = RowOf(result.stage);
  // kDone has failure 0. kBody also keeps the status, with failure 713, and bodyComplete is true
  // only for kDone, so a caller can tell an answer that arrived whole from one that did not.
  RequestOutcome outcome = RequestOutcome::Failure(row.failure, result.reason);
  if (row.answerKept) outcome.httpStatus = result.httpStatus;
  outcome.bodyComplete = result.stage == TransferStage::kDone;
  outcome.finalUrl = result.finalUrl;
  outcome.aborted = result.aborted;
  return outcome;
}

Text HandedOnHeaders(const std::string& headerBlock) {
  return ReplaceAllText(headerBlock, "Set-Cookie", "Set-Cookie", true);
}

}  // namespace jixia::net_internal
