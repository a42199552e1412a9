// The cryptography of signed reports over OpenSSL: SHA-256, Base64, the station's Ed25519 key,
// signature checks, key fingerprints and the slow salted digest of a hidden identifier.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

struct evp_pkey_st;

namespace velkaro::attest {

// Raw 32 bytes.
std::string sha256(std::string_view bytes);

// SHA-256 fed in parts, for documents too large to hold twice.
class Hasher {
 public:
  Hasher();
  ~Hasher();
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;
  void add(std::string_view bytes);
  std::string finish();  // raw 32 bytes

 private:
  struct State;
  std::unique_ptr<State> state;
};

// Standard Base64 with padding and no line breaks; decoding refuses anything else.
std::string base64(std::string_view bytes);
std::optional<std::string> unbase64(std::string_view text);
std::string lowerHex(std::string_view bytes);

// An Ed25519 private key. The private half leaves it only as the PEM text written to the key
// file (privatePem), never into a report, a message or a log.
class SigningKey {
 public:
  static Result<SigningKey> generate();
  // A PEM private key; anything but Ed25519 is refused.
  static Result<SigningKey> fromPem(std::string_view pem);

  std::string privatePem() const;
  std::string publicKey() const;                     // raw 32 bytes
  std::string sign(std::string_view message) const;  // raw 64 bytes

 private:
  std::shared_ptr<evp_pkey_st> key;
};

// Whether `signature` is an Ed25519 signature of `message` by the raw public key.
bool verifySignature(std::string_view publicKey, std::string_view message,
                     std::string_view signature);

// The public key from a PEM text holding a public or private Ed25519 key; text around the PEM
// block (as -station-key prints it) is ignored.
Result<std::string> publicKeyFromPem(std::string_view pem);
std::string publicPem(std::string_view publicKey);

// SHA-256 of the key's SubjectPublicKeyInfo (what `openssl pkey -pubin -outform DER | sha256sum`
// gives), lower-case hex; empty for a key of the wrong length.
std::string fingerprint(std::string_view publicKey);
// "ABCD 1234 …": upper-case hex in groups of four.
std::string groupedFingerprint(std::string_view hexFingerprint);

// A salted PBKDF2 digest of an identifier, slow on purpose: a masked serial or IMEI leaves few
// digits to guess, and a plain hash of them would be undone by trying every one.
std::string identifierDigest(std::string_view salt, std::string_view identifier);
std::string randomBytes(std::size_t n);

}  // namespace velkaro::attest
