// The numbered failure messages and the table that maps how far a transfer
// got to their numbers: every number a stage can give has its message.
#include <gtest/gtest.h>

#include <string>

#include "net/internal/response_outputs.h"
#include "net/web_request.h"

namespace jixia {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(NumberedMessage, EveryStageNumberHasItsOwnMessageAndThereIsNo706) {
  for (int number = 700; number <= 713; ++number) {
    SCOPED_TRACE(number);
    const char* message = NumberedMessage(number);
    if (number == 706) {
      EXPECT_EQ(message, nullptr);
      continue;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(StartsWith(message, std::to_string(number) + " ")) << message;
  }
  for (int number : {0, -1, 699, 714, 200}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(NumberedMessage(number), nullptr);
  }
}

// Only a finished transfer has no failure number; every other stage's number
// has its message, and an answer is handed on exactly where it is kept.
TEST(NumberedMessage, EveryTransferStageMapsToAMessageOrToNone) {
  using net_internal::TransferStage;
  for (TransferStage stage : {TransferStage::kDone, TransferStage::kBadUrl, TransferStage::kNotSent,
                              TransferStage::kNoResponse, TransferStage::kBody}) {
    SCOPED_TRACE(static_cast<int>(stage));
    const int failure = net_internal::FailureNumber(stage);
    EXPECT_EQ(failure == 0, stage == TransferStage::kDone);
    if (failure != 0) {
      EXPECT_NE(NumberedMessage(failure), nullptr);
    }

    net_internal::TransferResult result;
    result.stage = stage;
    result.httpStatus = 200;
    const RequestOutcome outcome = net_internal::OutcomeOf(result);
    EXPECT_EQ(outcome.failure, failure);
    EXPECT_EQ(outcome.Answered(), net_internal::AnswerKept(stage));
    EXPECT_EQ(outcome.bodyComplete, stage == TransferStage::kDone);
  }
}

}  // namespace
}  // namespace jixia
