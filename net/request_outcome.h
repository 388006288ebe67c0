// What became of one request, as data: which numbered stage failed, the
// HTTP status code of the answer, whether its body arrived whole and the
// transport's own reason. Callers decide on these fields; the status text
// written beside them is for showing only.
#pragma once

#include <utility>

#include "text/text.h"

namespace jixia {

// Request methods (the numeric values are the ones callers pass).
namespace request_method {
inline constexpr int kGet = 0;
inline constexpr int kPost = 1;
inline constexpr int kHead = 2;
inline constexpr int kPut = 3;
}  // namespace request_method

struct RequestOutcome {
  // Number of the stage that failed, 700-713 (see web_request_status), or 0.
  // 713 together with an HTTP status: the answer arrived but its body was
  // cut short, over the size cap or could not be decompressed.
  int failure = 0;
  // Status code of the final response (200, 302, 404, ...); 0 when no
  // complete response header arrived.
  int httpStatus = 0;
  // True when the final response's body arrived whole (an empty body too).
  bool bodyComplete = false;
  // Why the transport failed (GBK): a short Chinese reason for the common
  // cases (refused, timed out, name not found, certificate, TLS), libcurl's
  // own text otherwise. Empty when nothing failed in the transport.
  Text reason;

  // An answer with a 2xx status whose body arrived whole.
  bool Succeeded() const { return failure == 0 && httpStatus >= 200 && httpStatus < 300; }
  // A response header arrived (whatever became of the body).
  bool Answered() const { return httpStatus != 0; }

  // A response with `code` read whole.
  static RequestOutcome Answer(int code) { return {0, code, true, {}}; }
  // A failure at stage `number` (700-713) with its reason.
  static RequestOutcome Failure(int number, Text why = {}) {
    return {number, 0, false, std::move(why)};
  }
};

}  // namespace jixia
