#include "net/simple_fetch.h"

#include <utility>

#include "net/cookies.h"
#include "net/internal/request_plan.h"
#include "net/internal/response_outputs.h"
#include "net/internal/staged_request.h"

namespace jixia {
namespace {

// A request that could not be made: only the outcome is written.
Bytes Unmade(const SimpleFetchOptions& options, int failure) {
  if (options.outcome != nullptr) *options.outcome = RequestOutcome::Failure(failure);
  return Bytes();
}

}  // namespace

Bytes SimpleFetch(const Text& url, const SimpleFetchOptions& options) {
  if (options.outcome != nullptr) *options.outcome = RequestOutcome();
  net_internal::RequestPlan plan;
  if (!net_internal::PlanSimpleFetch(url, options, &plan)) return Unmade(options, 701);
  net_internal::StagedRequest request(plan);
  const net_internal::SetUpStage refused = request.SetUp();
  if (refused == net_internal::SetUpStage::kHandle) return Unmade(options, 702);

  if (options.extraHeaders != nullptr) *options.extraHeaders = plan.headerText;
  if (options.bodyBytes != nullptr && plan.verb != "GET") *options.bodyBytes = plan.body;
  // Any other refused set-up stage (a header line that would split, an
  // option libcurl refuses) counts as a failed send: nothing is read, and the
  // outputs below come from an empty response.
  net_internal::TransferResult response;
  RequestOutcome outcome = RequestOutcome::Failure(711);
  if (refused == net_internal::SetUpStage::kReady) {
    response = request.Run();
    outcome = net_internal::OutcomeOf(response);
  }
  if (options.outcome != nullptr) *options.outcome = outcome;

  // The whole header block, whatever its size.
  const Text headers = net_internal::HandedOnHeaders(response.headerBlock);
  if (options.responseHeaders != nullptr) *options.responseHeaders = headers;
  const Text received =
      MergeReceivedCookies(CollectCookies(headers), options.cookies, options.mergeCookies);
  if (options.responseCookies != nullptr) *options.responseCookies = received;
  return std::move(response.body);
}

}  // namespace jixia
