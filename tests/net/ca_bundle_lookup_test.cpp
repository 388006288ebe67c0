// The lazily read CA bundle against OpenSSL's own whole reading of it: the
// same certificates found for every subject, chains verified or refused as
// with the whole file, and files it cannot take refused so that the caller
// reads them whole.
#include "net/internal/ca_bundle_lookup.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "test_support/test_tls_paths.h"

namespace jixia::net_internal {
namespace {

// Cases that need this file skip or fall back when it is absent.
constexpr char kSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

using Store = std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)>;
using StoreContext = std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)>;

// The store from X509_STORE_new is owned by the Store and freed with X509_STORE_free.
Store NewStore() {
  return Store(X509_STORE_new(), X509_STORE_free);
}

// Reads the whole file in binary; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file holding `text`, removed with the object.
class TempFile {
 public:
  // The process id plus a per-process serial keeps the names of TempFiles apart within one run and
  // across runs.
  explicit TempFile(const std::string& text) {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("jixia-ca-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".pem");
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Returns the file's first PEM certificate, or nullptr when the file won't open or parse; the
// caller owns the result.
X509* ReadCertificate(const std::string& path) {
  std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "r"), BIO_free);
  return file ? PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr) : nullptr;
}

// Whether `store` verifies the test server's certificate.
bool Verifies(X509_STORE* store) {
  // Verifies the leaf against the store with no untrusted intermediates; only a result of 1 counts
  // as verified.
  std::unique_ptr<X509, decltype(&X509_free)> leaf(ReadCertificate(test::kTestCertFile), X509_free);
  StoreContext context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  X509_STORE_CTX_init(context.get(), store, leaf.get(), nullptr);
  return X509_verify_cert(context.get()) == 1;
}

TEST(LazyCaBundle, FindsTheSameCertificatesAsTheWholeSystemBundle) {
  if (!std::filesystem::exists(kSystemBundle)) GTEST_SKIP() << "no system bundle";
  Store whole = NewStore();
  ASSERT_EQ(X509_STORE_load_file(whole.get(), kSystemBundle), 1);
  Store lazy = NewStore();
  ASSERT_TRUE(AddLazyCaBundle(lazy.get(), kSystemBundle));
  // Right after AddLazyCaBundle the store holds no objects, so no certificate has been read yet.
  EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(lazy.get())), 0);

  StoreContext context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  // A context with no leaf, used here only for lookups by subject.
  ASSERT_EQ(X509_STORE_CTX_init(context.get(), lazy.get(), nullptr, nullptr), 1);
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(whole.get());
  const int count = sk_X509_OBJECT_num(objects);
  // More than 100 certificates are required, so that a near-empty bundle cannot pass.
  ASSERT_GT(count, 100);
  for (int i = 0; i < count; ++i) {
    X509* expected = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
    ASSERT_NE(expected, nullptr);
    STACK_OF(X509)* found =
        X509_STORE_CTX_get1_certs(context.get(), X509_get_subject_name(expected));
    bool same = false;
    for (int f = 0; found != nullptr && f < sk_X509_num(found); ++f) {
      same = same || X509_cmp(sk_X509_value(found, f), expected) == 0;
    }
    sk_X509_pop_free(found, X509_free);
    EXPECT_TRUE(same) << "certificate " << i;
  }
  // Once every subject has been looked up, the lazy store holds as many objects as the whole one.
  EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(lazy.get())), count);
}

TEST(LazyCaBundle, VerifiesWithTheBundlesCertificatesOnly) {
  const struct {
    const char* name;
    std::string bundle;
    bool verifies;
  } kCases[] = {
      {"the test CA", Slurp(test::kTestCaFile), true},
      {"the test CA after others",
       std::filesystem::exists(kSystemBundle) ? Slurp(kSystemBundle) + Slurp(test::kTestCaFile)
                                              : Slurp(test::kTestCaFile),
       true},
      {"the server's own certificate, as a partial chain", Slurp(test::kTestCertFile), true},
      {"other CAs only", std::filesystem::exists(kSystemBundle) ? Slurp(kSystemBundle) : "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A case whose bundle is empty, because the system bundle is absent, is skipped.
    if (c.bundle.empty()) continue;
    TempFile file(c.bundle);
    Store lazy = NewStore();
    ASSERT_TRUE(AddLazyCaBundle(lazy.get(), file.Path()));
    // PARTIAL_CHAIN lets a non-self-signed certificate in the store act as the anchor, which the
    // server-certificate case relies on.
    X509_STORE_set_flags(lazy.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    EXPECT_EQ(Verifies(lazy.get()), c.verifies);
    // Again, from the certificates the first verification added.
    EXPECT_EQ(Verifies(lazy.get()), c.verifies);
  }
}

TEST(LazyCaBundle, RefusesFilesItCannotTakeWhole) {
  const std::string ca = Slurp(test::kTestCaFile);
  // The CA text past its first line, used to rewrap the certificate body under a
  // trusted-certificate header.
  const std::string body = ca.substr(ca.find('\n') + 1);
  const struct {
    const char* name;
    std::string text;
  } kCases[] = {
      {"empty", ""},
      {"a private key besides", ca + Slurp(test::kTestKeyFile)},
      {"a trusted-certificate block", "-----BEGIN TRUSTED CERTIFICATE-----\n" +
                                          body.substr(0, body.find("-----END")) +
                                          "-----END TRUSTED CERTIFICATE-----\n"},
      {"cut short", ca.substr(0, ca.size() / 2)},
      {"not base64 inside", "-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----\n"},
      {"a certificate without a subject",
       "-----BEGIN CERTIFICATE-----\nMAMCAQE=\n-----END CERTIFICATE-----\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.text);
    Store store = NewStore();
    EXPECT_FALSE(AddLazyCaBundle(store.get(), file.Path()));
  }
  Store store = NewStore();
  // A path that does not exist is refused as well.
  EXPECT_FALSE(AddLazyCaBundle(store.get(), "/nonexistent/ca.pem"));
}

}  // namespace
}  // namespace jixia::net_internal
