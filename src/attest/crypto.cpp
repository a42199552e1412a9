#include "attest/crypto.h"

#include <fmt/format.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cctype>
#include <functional>

namespace velkaro::attest {
namespace {

using Key = std::shared_ptr<EVP_PKEY>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

Error sslError(std::string_view what) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  char reason[256] = "unknown reason";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  return Error(fmt::format("{}: {}", what, reason));
}

const unsigned char* bytesOf(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

Key rawPublic(std::string_view publicKey) {
  if (publicKey.size() != 32) return nullptr;
  return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey), 32),
             EVP_PKEY_free);
}

std::string pemOf(const std::function<int(BIO*)>& write) {
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || write(bio.get()) != 1) return {};
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

}  // namespace

std::string sha256(std::string_view bytes) {
  Hasher h;
  h.add(bytes);
  return h.finish();
}

struct Hasher::State {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Hasher::Hasher() : state(std::make_unique<State>()) {
  EVP_DigestInit_ex(state->ctx.get(), EVP_sha256(), nullptr);
}
Hasher::~Hasher() = default;

void Hasher::add(std::string_view bytes) {
  EVP_DigestUpdate(state->ctx.get(), bytes.data(), bytes.size());
}

std::string Hasher::finish() {
  std::string out(32, '\0');
  unsigned int n = 0;
  EVP_DigestFinal_ex(state->ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n);
  return out;
}

std::string base64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(bytes),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> unbase64(std::string_view text) {
  // EVP_DecodeBlock skips white space and counts padding as zero bytes: refuse the first, undo
  // the second, and insist on the one encoding base64() makes.
  if (text.size() % 4 != 0 || text.size() > (1u << 20)) return std::nullopt;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
      return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(text),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  out.resize(static_cast<std::size_t>(n) - padding);
  if (base64(out) != text) return std::nullopt;
  return out;
}

std::string lowerHex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
  return out;
}

Result<SigningKey> SigningKey::generate() {
  EVP_PKEY* made = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (!made) return fail(sslError("make station key"));
  SigningKey k;
  k.key = Key(made, EVP_PKEY_free);
  return k;
}

Result<SigningKey> SigningKey::fromPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  EVP_PKEY* read = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
  if (!read) return fail(sslError("read station key"));
  Key key(read, EVP_PKEY_free);
  if (EVP_PKEY_get_id(read) != EVP_PKEY_ED25519) return fail("station key: not an Ed25519 key");
  SigningKey k;
  k.key = std::move(key);
  return k;
}

std::string SigningKey::privatePem() const {
  return pemOf([this](BIO* b) {
    return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

std::string SigningKey::publicKey() const {
  std::string out(32, '\0');
  std::size_t n = out.size();
  EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(out.data()), &n);
  out.resize(n);
  return out;
}

std::string SigningKey::sign(std::string_view message) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::string out(64, '\0');
  std::size_t n = out.size();
  if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n, bytesOf(message),
                     message.size()) != 1)
    return {};
  out.resize(n);
  return out;
}

bool verifySignature(std::string_view publicKey, std::string_view message,
                     std::string_view signature) {
  Key key = rawPublic(publicKey);
  if (!key || signature.size() != 64) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const bool good = EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), bytesOf(signature), signature.size(),
                                     bytesOf(message), message.size()) == 1;
  ERR_clear_error();
  return good;
}

Result<std::string> publicKeyFromPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  EVP_PKEY* read = bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr;
  if (!read) {
    ERR_clear_error();
    auto priv = SigningKey::fromPem(pem);
    if (!priv) return fail("trusted key: no Ed25519 key in PEM form");
    return priv->publicKey();
  }
  Key key(read, EVP_PKEY_free);
  if (EVP_PKEY_get_id(read) != EVP_PKEY_ED25519) return fail("trusted key: not an Ed25519 key");
  std::string out(32, '\0');
  std::size_t n = out.size();
  EVP_PKEY_get_raw_public_key(read, reinterpret_cast<unsigned char*>(out.data()), &n);
  out.resize(n);
  return out;
}

std::string publicPem(std::string_view publicKey) {
  Key key = rawPublic(publicKey);
  if (!key) return {};
  return pemOf([&](BIO* b) { return PEM_write_bio_PUBKEY(b, key.get()); });
}

std::string fingerprint(std::string_view publicKey) {
  Key key = rawPublic(publicKey);
  if (!key) return {};
  unsigned char* der = nullptr;
  const int n = i2d_PUBKEY(key.get(), &der);
  if (n <= 0) return {};
  std::string digest = sha256(std::string_view(reinterpret_cast<char*>(der), n));
  OPENSSL_free(der);
  return lowerHex(digest);
}

std::string groupedFingerprint(std::string_view hexFingerprint) {
  std::string out;
  for (std::size_t i = 0; i < hexFingerprint.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += ' ';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(hexFingerprint[i])));
  }
  return out;
}

std::string identifierDigest(std::string_view salt, std::string_view identifier) {
  // PBKDF2-HMAC-SHA256 at 600 000 rounds (OWASP's figure for it): a few tenths of a second a try.
  // Fixed here, never taken from a document, so a forged one cannot ask for more. (scrypt would
  // be harder on guessing hardware, but the Windows build's OpenSSL leaves it out.)
  std::string out(32, '\0');
  if (PKCS5_PBKDF2_HMAC(identifier.data(), static_cast<int>(identifier.size()), bytesOf(salt),
                        static_cast<int>(salt.size()), 600000, EVP_sha256(), 32,
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    return {};
  return out;
}

std::string randomBytes(std::size_t n) {
  std::string out(n, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n));
  return out;
}

}  // namespace velkaro::attest
