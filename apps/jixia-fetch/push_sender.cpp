/*
 * Sends new posts to push receivers over HTTP POST. PushSender puts each post on a WorkQueue, and
 * PushAll then sends it to every target in turn. A json target gets the post's JSON as the body.
 * An ntfy target gets the title as the body, with site, board and address in headers made ASCII by
 * HeaderText. Each target gets one more try after a failure, and a second failure is only logged.
 */
#include "apps/jixia-fetch/push_sender.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>

#include "net/simple_fetch.h"
#include "net/url_parts.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

constexpr long long kPushTimeoutMs = 15000;

// One POST; an empty text when it was answered with 2xx, else why not.
std::string Post(const std::string& url, const std::string& headers, const std::string& body) {
  // The environment's proxy is used, and both the connect and the idle limits are 15 s.
  RequestOutcome outcome;
  Text headerLines = headers;
  SimpleFetch(url, {.method = request_method::kPost,
                    .body = body,
                    .extraHeaders = &headerLines,
                    .outcome = &outcome,
                    .proxyFromEnvironment = true,
                    .connectTimeoutMs = kPushTimeoutMs,
                    .idleTimeoutMs = kPushTimeoutMs});
  // A 2xx answer gives an empty string, which PushAll reads as success.
  if (outcome.Succeeded()) return std::string();
  if (outcome.Answered()) return "answered " + std::to_string(outcome.httpStatus);
  return "no answer (" + std::to_string(outcome.failure) + " " + GbkToUtf8(outcome.reason) + ")";
}

// A header value as ASCII: text with any other byte (or a line end) as an
// RFC 2047 encoded word, =?UTF-8?B?…?=, which ntfy and mail tools read.
std::string HeaderText(const std::string& text) {
  // Only printable ASCII, 0x20 to 0x7E, passes unchanged; a tab or line end forces encoding.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  if (plain) return text;
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  // Base64 in groups of three bytes. "é" (0xC3 0xA9) gives n = 2 and bits 0xC3A900, so three
  // characters are written and then one '=', giving "=?UTF-8?B?w6k=?=".
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t n = std::min<size_t>(3, text.size() - i);
    std::uint32_t bits = 0;
    for (size_t k = 0; k < 3; ++k) {
      bits = bits << 8 | (k < n ? static_cast<unsigned char>(text[i + k]) : 0);
    }
    for (size_t k = 0; k < 4; ++k) {
      encoded += k <= n ? kAlphabet[(bits >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return "=?UTF-8?B?" + encoded + "?=";
}

std::string PushOnce(const PushTarget& target, const WatchedPost& post) {
  if (target.kind == PushTarget::Kind::Json) {
    return Post(target.url, "Content-Type: application/json", post.json);
  }
  // The middle dot is not ASCII, so the Title value always goes out as an encoded word.
  std::string headers =
      "Title: " + HeaderText(post.site + " · " + post.board) + "\r\nTags: " + HeaderText(post.site);
  if (!post.url.empty()) headers += "\r\nClick: " + HeaderText(post.url);
  return Post(target.url, headers, post.title);
}

}  // namespace

std::optional<PushTarget> ParsePushTarget(const std::string& text) {
  // Split at the first colon only, so the colon of "https:" stays in the URL.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string kind = text.substr(0, colon);
  const std::string url = text.substr(colon + 1);
  if (!IsWebAddress(url)) return std::nullopt;
  if (kind == "ntfy") return PushTarget{PushTarget::Kind::Ntfy, url};
  if (kind == "json") return PushTarget{PushTarget::Kind::Json, url};
  return std::nullopt;
}

PushSender::PushSender(std::vector<PushTarget> targets)
    : targets_(std::move(targets)),
      queue_(targets_.empty() ? 0 : 1, [this](const WatchedPost& post) { PushAll(post); }) {}

void PushSender::PushAll(const WatchedPost& post) {
  for (const PushTarget& target : targets_) {
    std::string why = PushOnce(target, post);
    // One more attempt, and only when the first one failed.
    if (!why.empty()) why = PushOnce(target, post);
    if (!why.empty()) {
      // The line is built first, so its parts reach std::cerr in one insertion rather than five.
      std::ostringstream line;
      line << "push " << target.url << ": " << why << " for " << post.url << '\n';
      std::cerr << line.str() << std::flush;
    }
  }
}

}  // namespace jixia::fetch_tool
