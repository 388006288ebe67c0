#include "net/web_request.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "net/connection_scope.h"
#include "net/cookies.h"
#include "net/event_hook.h"
#include "net/internal/request_plan.h"
#include "net/internal/response_charset.h"
#include "net/internal/response_outputs.h"
#include "net/internal/staged_request.h"
#include "text/codepage.h"
#include "text/search.h"

namespace jixia {
namespace {

namespace status = web_request_status;
using net_internal::SetUpStage;

// Each numbered message, by its number.
struct NumberedRow {
  int number;
  const char* message;
};
constexpr NumberedRow kNumbered[] = {
    {700, status::k700NoPlatform},  {701, status::k701BadUrl},  {702, status::k702Session},
    {703, status::k703Connect},     {704, status::k704Request}, {705, status::k705Timeouts},
    {707, status::k707Credentials}, {708, status::k708Cookies}, {709, status::k709Redirects},
    {710, status::k710Headers},     {711, status::k711Send},    {712, status::k712NoResponse},
    {713, status::k713Read},
};

// The number of the message each refused set-up stage gives, one row per
// stage in SetUpStage order.
struct SetUpRow {
  SetUpStage stage;
  int number;
};
constexpr SetUpRow kSetUpFailures[] = {
    {SetUpStage::kHandle, 702},      {SetUpStage::kConnection, 702},
    {SetUpStage::kAddress, 703},     {SetUpStage::kMethod, 704},
    {SetUpStage::kCredentials, 707}, {SetUpStage::kHeaderLines, 710},
    {SetUpStage::kCookieMode, 708},
};

constexpr bool SetUpRowsInStageOrder() {
  if (std::size(kSetUpFailures) != static_cast<size_t>(SetUpStage::kReady)) return false;
  for (size_t i = 0; i < std::size(kSetUpFailures); ++i) {
    if (static_cast<size_t>(kSetUpFailures[i].stage) != i) return false;
  }
  return true;
}
static_assert(SetUpRowsInStageOrder(), "one row per refusable set-up stage, in SetUpStage order");

// Writes `outcome` and its numbered message to the caller's status and
// outcome and returns the empty text. The give-ups after the credential,
// cookie and redirect switches (707-709) return at once; every other one lets
// pending events run on its way out.
Text GiveUp(const WebRequestOptions& options, const RequestOutcome& outcome) {
  if (options.status != nullptr) *options.status = NumberedMessage(outcome.failure);
  if (options.outcome != nullptr) *options.outcome = outcome;
  if (outcome.failure < 707 || outcome.failure > 709) ProcessPendingEvents();
  return Text();
}

// The status text: the first line of the header block from byte 10 on.
Text StatusText(const Text& headerBlock) {
  if (headerBlock.size() < 10) return Text();
  const size_t end = headerBlock.find("\r\n", 9);
  if (end == std::string::npos) return Text();
  return headerBlock.substr(9, end - 9);
}

// Hands on the answer's header block: the status text, the block itself,
// its cookies (merged into the caller's), the last Location value, with
// pending events run after each header line. Returns the block as handed on.
Text HandOnHeaders(const std::string& headerBlock, const WebRequestOptions& options) {
  if (options.status != nullptr) *options.status = StatusText(headerBlock);
  const Text headers = net_internal::HandedOnHeaders(headerBlock);
  if (options.responseHeaders != nullptr) *options.responseHeaders = headers;

  const Text received = CollectCookies(headers);
  if (options.responseCookies != nullptr) *options.responseCookies = received;
  for (const Text& line : SplitText(headers, "\r\n")) {
    if (options.location != nullptr && line.size() >= 10 &&
        AsciiLower(line.substr(0, 10)) == "location: ") {
      *options.location = line.substr(10);
    }
    ProcessPendingEvents();
  }
  // The merge reads the caller's cookie text as it stands now: a handler run
  // at an event point above may have rewritten it.
  if (options.mergeCookies && options.cookies != nullptr) {
    const Text merged = MergeReceivedCookies(received, options.cookies, true);
    if (options.responseCookies != nullptr) *options.responseCookies = merged;
  }
  return headers;
}

// The result text: `body` up to its first NUL, decoded to GBK from the
// charset the page declares in a meta tag, else from the one `headers` name;
// *charset the one it was read as. The body's bytes go to the caller.
Text DecodedBody(Bytes body, const Text& headers, const WebRequestOptions& options, Text* charset) {
  // The body moves on rather than being copied: into the result text when it
  // is all of it and the caller wants no bytes, else into the caller's bytes.
  // The decoders read the body whole before they write the result.
  const size_t nul = body.find('\0');
  const bool bodyIsResult = nul == std::string::npos && options.responseBytes == nullptr;
  Text result = bodyIsResult ? std::move(body) : body.substr(0, nul);
  const Bytes& bytes = bodyIsResult ? result : body;
  if (net_internal::DecodeDeclaredCharset(bytes, &result, charset)) {
    ProcessPendingEvents();
  } else {
    *charset =
        net_internal::DecodeHeaderCharset(bytes, net_internal::HeaderCharset(headers), &result);
  }
  if (options.responseBytes != nullptr) *options.responseBytes = std::move(body);
  return result;
}

}  // namespace

const char* NumberedMessage(int number) {
  for (const NumberedRow& row : kNumbered) {
    if (row.number == number) return row.message;
  }
  return nullptr;
}

Text FailureText(const RequestOutcome& outcome, const Text& status) {
  const char* numbered = NumberedMessage(outcome.failure);
  Text text = numbered != nullptr ? Text(numbered) : status;
  if (!outcome.reason.empty()) text += Utf8ToGbk("（") + outcome.reason + Utf8ToGbk("）");
  return text;
}

Text WebRequest(const Text& url, const WebRequestOptions& options) {
  if (options.outcome != nullptr) *options.outcome = RequestOutcome();
  net_internal::RequestPlan plan;
  if (!net_internal::PlanWebRequest(url, options, &plan)) {
    return GiveUp(options, RequestOutcome::Failure(701));
  }
  // The fetch's kept connection, when the caller gave one.
  if (options.connection != nullptr) {
    plan.share = options.connection->NativeHandle();
    plan.multi = options.connection->TransferDriver();
  }
  net_internal::StagedRequest request(plan);
  if (const SetUpStage refused = request.SetUp(); refused != SetUpStage::kReady) {
    const int failure = kSetUpFailures[static_cast<size_t>(refused)].number;
    return GiveUp(options, RequestOutcome::Failure(failure));
  }

  net_internal::TransferResult response = request.Run();
  const RequestOutcome outcome = net_internal::OutcomeOf(response);
  if (!net_internal::AnswerKept(response.stage)) return GiveUp(options, outcome);
  // A cut body keeps the bytes read so far; the status text written below
  // replaces its message, the outcome keeps the cut.
  if (outcome.failure != 0 && options.status != nullptr) {
    *options.status = NumberedMessage(outcome.failure);
  }
  if (options.outcome != nullptr) *options.outcome = outcome;
  if (!response.haveHeaderBlock) {
    ProcessPendingEvents();
    return Text();
  }

  const Text headers = HandOnHeaders(response.headerBlock, options);
  Text charset;
  Text result = DecodedBody(std::move(response.body), headers, options, &charset);
  if (options.outcome != nullptr) options.outcome->charset = charset;
  ProcessPendingEvents();
  ProcessPendingEvents();
  return result;
}

}  // namespace jixia
