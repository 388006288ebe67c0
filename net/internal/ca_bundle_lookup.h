// A certificate store's lookup over a PEM bundle of CA certificates, read
// lazily: reading the bundle only finds each certificate's subject name; a
// certificate is decoded whole, and added to the store, when a verification
// first asks for its subject. A process that meets two CAs decodes two
// certificates instead of the 140 and more of a system bundle (decoding
// them is most of the CPU a short HTTPS run spends). The store trusts
// exactly the bundle's certificates, as loading the file whole would.
#pragma once

#include <openssl/x509_vfy.h>

#include <string>

namespace jixia::net_internal {

// Adds a lookup of the bundle at `path` (PEM "CERTIFICATE" blocks) to
// `store`. False, with nothing added, when the file cannot be read or holds
// anything else (another kind of block, a certificate whose subject cannot
// be read): load such a file whole instead. One bundle per store.
bool AddLazyCaBundle(X509_STORE* store, const std::string& path);

}  // namespace jixia::net_internal
