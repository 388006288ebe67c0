/*
 * Compresses a whole text into one gzip member with a single zlib call. The output buffer is sized
 * by deflateBound up front, so one deflate with Z_FINISH can end the stream, and the string is
 * then cut to the bytes actually written.
 */
#include "apps/jixia-fetch/gzip_text.h"

#include <zlib.h>

namespace jixia::fetch_tool {

std::optional<std::string> GzipCompressed(std::string_view bytes) {
  z_stream stream{};
  constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header and trailer
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  // deflateBound is the most this stream can produce for that input length, which is why no loop
  // over output buffers is needed.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  // The stream is freed before the status is checked, so zlib's state is released on failure too.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace jixia::fetch_tool
