#include "net/internal/ca_bundle_lookup.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace jixia::net_internal {
namespace {

struct Entry {
  X509_NAME* subject;
  std::string der;          // the whole certificate
  X509* decoded = nullptr;  // once asked for; the store holds it from then on
};

struct Bundle {
  std::mutex mutex;
  std::vector<Entry> entries;
  ~Bundle() {
    for (Entry& entry : entries) {
      X509_NAME_free(entry.subject);
      X509_free(entry.decoded);
    }
  }
};

// Moves `at` past one DER element (tag, length, content) that must end by
// `end`; false when it does not.
bool SkipElement(const unsigned char*& at, const unsigned char* end) {
  long length = 0;
  int tag = 0;
  int tagClass = 0;
  const unsigned char* content = at;
  if (ASN1_get_object(&content, &length, &tag, &tagClass, end - at) & 0x80) return false;
  if (length < 0 || length > end - content) return false;
  at = content + length;
  return true;
}

// Moves `at` into the content of the SEQUENCE that starts there.
bool EnterSequence(const unsigned char*& at, const unsigned char* end) {
  long length = 0;
  int tag = 0;
  int tagClass = 0;
  if (ASN1_get_object(&at, &length, &tag, &tagClass, end - at) & 0x80) return false;
  return tag == V_ASN1_SEQUENCE && length >= 0 && length <= end - at;
}

// The subject name of a certificate (RFC 5280: Certificate, tbsCertificate,
// [0] version, serialNumber, signature, issuer, validity, subject) read
// without decoding its key; null when it cannot be read.
X509_NAME* SubjectOf(const std::string& der) {
  const auto* at = reinterpret_cast<const unsigned char*>(der.data());
  const unsigned char* end = at + der.size();
  if (!EnterSequence(at, end) || !EnterSequence(at, end) || at >= end) return nullptr;
  if (*at == 0xA0 && !SkipElement(at, end)) return nullptr;  // the explicit version
  for (int field = 0; field < 4; ++field) {
    if (!SkipElement(at, end)) return nullptr;
  }
  const unsigned char* subject = at;
  if (!SkipElement(at, end)) return nullptr;
  return d2i_X509_NAME(nullptr, &subject, at - subject);
}

// Every certificate of the PEM file at `path`, with its subject; false when
// the file cannot be read or holds anything else.
bool ReadBundle(const std::string& path, Bundle* bundle) {
  std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "r"), BIO_free);
  if (!file) return false;
  ERR_set_mark();
  for (;;) {
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    if (PEM_read_bio(file.get(), &name, &header, &data, &length) != 1) break;
    const bool certificate = std::strcmp(name, PEM_STRING_X509) == 0;
    std::string der(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(data);
    X509_NAME* subject = certificate ? SubjectOf(der) : nullptr;
    if (subject == nullptr) {
      ERR_pop_to_mark();
      return false;
    }
    bundle->entries.push_back({subject, std::move(der)});
  }
  // The loop ends at the end of the file, or at a block it cannot read.
  const unsigned long error = ERR_peek_last_error();
  const bool atEnd =
      ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE;
  ERR_pop_to_mark();
  return atEnd && !bundle->entries.empty();
}

// The lookup: decodes the certificates of the bundle whose subject is
// `name`, adds them to the store and hands back the first, as the store's
// hashed-directory lookup does (the store keeps the reference).
int GetBySubject(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name,
                 X509_OBJECT* result) {
  if (type != X509_LU_X509 || name == nullptr) return 0;
  auto* bundle = static_cast<Bundle*>(X509_LOOKUP_get_method_data(lookup));
  X509_STORE* store = X509_LOOKUP_get_store(lookup);
  std::lock_guard lock(bundle->mutex);
  X509* first = nullptr;
  for (Entry& entry : bundle->entries) {
    if (X509_NAME_cmp(entry.subject, name) != 0) continue;
    if (entry.decoded == nullptr) {
      const auto* der = reinterpret_cast<const unsigned char*>(entry.der.data());
      entry.decoded = d2i_X509(nullptr, &der, static_cast<long>(entry.der.size()));
      if (entry.decoded == nullptr) continue;  // not trusted, as a whole load would refuse it
      X509_STORE_add_cert(store, entry.decoded);
    }
    if (first == nullptr) first = entry.decoded;
  }
  if (first == nullptr) return 0;
  // The result points at the certificate without a reference of its own:
  // the caller takes one, and the store and this bundle hold theirs.
  if (X509_OBJECT_set1_X509(result, first) != 1) return 0;
  X509_free(first);
  return 1;
}

void FreeBundle(X509_LOOKUP* lookup) {
  delete static_cast<Bundle*>(X509_LOOKUP_get_method_data(lookup));
}

X509_LOOKUP_METHOD* LazyBundleMethod() {
  static X509_LOOKUP_METHOD* const method = [] {
    X509_LOOKUP_METHOD* made = X509_LOOKUP_meth_new("jixia lazy CA bundle");
    if (made != nullptr) {
      X509_LOOKUP_meth_set_get_by_subject(made, GetBySubject);
      X509_LOOKUP_meth_set_free(made, FreeBundle);
    }
    return made;
  }();
  return method;
}

}  // namespace

bool AddLazyCaBundle(X509_STORE* store, const std::string& path) {
  auto bundle = std::make_unique<Bundle>();
  if (LazyBundleMethod() == nullptr || !ReadBundle(path, bundle.get())) return false;
  X509_LOOKUP* lookup = X509_STORE_add_lookup(store, LazyBundleMethod());
  if (lookup == nullptr || X509_LOOKUP_get_method_data(lookup) != nullptr) return false;
  X509_LOOKUP_set_method_data(lookup, bundle.release());
  return true;
}

}  // namespace jixia::net_internal
