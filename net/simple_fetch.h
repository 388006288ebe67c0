// SimpleFetch: the short request procedure for raw bodies such as pictures.
// Smaller default headers, no failure messages; processes events only when
// asked to. Bodies sent compressed (gzip, deflate, br) are decompressed.
#pragma once

#include "net/request_options.h"
#include "net/request_outcome.h"
#include "text/text.h"

namespace jixia {

// Performs the request (arguments: SimpleFetchOptions, net/request_options.h)
// and returns the body bytes (what arrived of them when the body was cut).
// Empty when the request could not be made, with no argument but `outcome`
// written then. *outcome also tells the address the body finally came from.
Bytes SimpleFetch(const Text& url, const SimpleFetchOptions& options = {});

}  // namespace jixia
