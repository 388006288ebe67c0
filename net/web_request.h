// WebRequest: one complete HTTP or HTTPS request, returning the body as GBK
// text. It adds the default request headers the caller did not give, sends
// and collects cookies, reports the status text or a numbered failure message
// and decodes the body from the charset the page declares in a meta tag (or,
// when it declares none, from the charset its Content-Type header names).
// Bodies sent compressed (gzip, deflate, br) are decompressed. Synchronous;
// with an event hook installed (net/event_hook.h) the window processes its
// events while the transfer waits and at the request's own event points.
#pragma once

#include "net/request_options.h"
#include "net/request_outcome.h"
#include "text/text.h"

namespace jixia {

// Numbered failure messages (GBK) written to `status`; the comment shows each.
// clang-format off
namespace web_request_status {
inline constexpr char k700NoPlatform[]  = "700 \xb5\xb1\xc7\xb0\xcf\xb5\xcd\xb3\xb2\xbb\xd6\xa7\xb3\xd6WinHttp\xb7\xfe\xce\xf1!";  // 700 当前系统不支持WinHttp服务!
inline constexpr char k701BadUrl[]      = "701 \xbd\xe2\xce\xf6URL\xb5\xd8\xd6\xb7\xca\xa7\xb0\xdc!";  // 701 解析URL地址失败!
inline constexpr char k702Session[]     = "702 \xb4\xb4\xbd\xa8WinHttp\xbb\xe1\xbb\xb0\xca\xa7\xb0\xdc!";  // 702 创建WinHttp会话失败!
inline constexpr char k703Connect[]     = "703 \xb4\xb4\xbd\xa8WinHttp\xc1\xac\xbd\xd3\xca\xa7\xb0\xdc!";  // 703 创建WinHttp连接失败!
inline constexpr char k704Request[]     = "704 \xb4\xb4\xbd\xa8WinHttp\xc7\xeb\xc7\xf3\xca\xa7\xb0\xdc!";  // 704 创建WinHttp请求失败!
inline constexpr char k705Timeouts[]    = "705 \xc9\xe8\xd6\xc3\xb3\xac\xca\xb1\xca\xb1\xbc\xe4\xca\xa7\xb0\xdc!";  // 705 设置超时时间失败!
inline constexpr char k707Credentials[] = "707 \xc9\xe8\xd6\xc3\xb4\xfa\xc0\xed\xc6\xbe\xd6\xa4\xca\xa7\xb0\xdc!";  // 707 设置代理凭证失败!
inline constexpr char k708Cookies[]     = "708 \xbd\xfb\xd6\xb9\xd7\xd4\xb6\xaf\xc9\xe8\xd6\xc3" "Cookies\xca\xa7\xb0\xdc!";  // 708 禁止自动设置Cookies失败!
inline constexpr char k709Redirects[]   = "709 \xd6\xd8\xb6\xa8\xcf\xf2\xc9\xe8\xd6\xc3\xca\xa7\xb0\xdc!";  // 709 重定向设置失败!
inline constexpr char k710Headers[]     = "710 \xc9\xe8\xd6\xc3\xd0\xad\xd2\xe9\xcd\xb7\xca\xa7\xb0\xdc!";  // 710 设置协议头失败!
inline constexpr char k711Send[]        = "711 \xb7\xa2\xcb\xcd\xc7\xeb\xc7\xf3\xca\xa7\xb0\xdc!";  // 711 发送请求失败!
inline constexpr char k712NoResponse[]  = "712 \xb7\xfe\xce\xf1\xc6\xf7\xce\xb4\xcf\xec\xd3\xa6!";  // 712 服务器未响应!
inline constexpr char k713Read[]        = "713 \xb6\xc1\xc8\xa1\xca\xfd\xbe\xdd\xca\xa7\xb0\xdc!";  // 713 读取数据失败!
}  // namespace web_request_status
// clang-format on

// The numbered message of stage `number` (700-713), or null for any other
// number (there is no 706).
const char* NumberedMessage(int number);

// How a failed request reads where failures are listed (GBK): the numbered
// message when a stage failed (713 for an answer whose body was cut), else
// `status`; followed by the transport's reason in full-width parentheses when
// there is one, e.g. "711 发送请求失败!（连接被拒绝）".
Text FailureText(const RequestOutcome& outcome, const Text& status);

// Performs the request (arguments: WebRequestOptions, net/request_options.h).
// Returns the body as GBK text up to its first NUL (decoded from a declared
// non-GBK charset), or the empty text on every failure, with the reason in
// *status and *outcome. *outcome also tells the address the page finally
// came from and the charset its body was read as.
Text WebRequest(const Text& url, const WebRequestOptions& options = {});

}  // namespace jixia
