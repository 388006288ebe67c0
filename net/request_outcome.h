// What became of one request, as data: which numbered stage failed, the
// HTTP status code of the answer, whether its body arrived whole, the
// transport's own reason, the address the page finally came from and the
// charset its body was read as. Callers decide on these fields; the status
// text written beside them is for showing only.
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
  Text reason{};
  // The caller ended the request while it ran (WebRequestOptions::aborted):
  // `failure` says how far it got; callers that asked for it need not
  // report it as a failure of the site.
  bool aborted = false;
  // The address the final response came from, after every followed redirect
  // (program text: the bytes of the request line's address, the scheme in
  // lower case, the scheme's default port left out), e.g.
  // "http://h.example/moved/foo/bar" when "http://h.example/start" answered
  // with a redirect to /moved/foo/bar. Relative links on the page resolve
  // against it. A failed transfer gives the address last tried; empty when
  // no transfer ran (the request could not be set up). No fragment.
  Text finalUrl{};
  // The charset WebRequest read the body as: the one the page declares in a
  // meta tag within its first 1024 bytes, else the one its Content-Type
  // header names, as written there ("utf-8", "GB2312", ...). A GBK name
  // (gbk, gb2312, cp936, gb18030) means the bytes were kept as they came.
  // Empty when the page declares none or names one the converter does not
  // know: the bytes were taken as GBK as they came. Empty when no answer
  // came, and always from SimpleFetch, which hands on raw bytes.
  Text charset{};

  // An answer with a 2xx status whose body arrived whole.
  bool Succeeded() const { return failure == 0 && httpStatus >= 200 && httpStatus < 300; }
  // A response header arrived (whatever became of the body).
  bool Answered() const { return httpStatus != 0; }

  // A response with `code` read whole.
  static RequestOutcome Answer(int code) {
    RequestOutcome outcome;
    outcome.httpStatus = code;
    outcome.bodyComplete = true;
    return outcome;
  }
  // A failure at stage `number` (700-713) with its reason.
  static RequestOutcome Failure(int number, Text why = {}) {
    RequestOutcome outcome;
    outcome.failure = number;
    outcome.reason = std::move(why);
    return outcome;
  }
};

}  // namespace jixia
