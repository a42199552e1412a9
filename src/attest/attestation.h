// The attestation: what a station signs about one report, as lines of "key=value" text under one
// header line. The same text is the QR code's content (with its signature line), the JSON's
// Signature member and the block that ends the HTML page and the text report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attest/crypto.h"

namespace velkaro::attest {

inline constexpr std::string_view kHeader = "velkaro-attestation 1";

// The keys an attestation may hold, in the order they are written. "part" may repeat.
namespace key {
inline constexpr std::string_view kReport = "report";  // Base64 SHA-256 of the canonical JSON
inline constexpr std::string_view kPage = "page";      // the same of the page it ends
inline constexpr std::string_view kTime = "time";
inline constexpr std::string_view kProgram = "program";
inline constexpr std::string_view kStation = "station";
inline constexpr std::string_view kKey = "key";  // Base64 raw Ed25519 public key
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kCapacity = "capacity";
inline constexpr std::string_view kColour = "colour";
inline constexpr std::string_view kSerial = "serial";
inline constexpr std::string_view kSerialDigest = "serial-digest";
inline constexpr std::string_view kIMEI = "imei";
inline constexpr std::string_view kIMEIDigest = "imei-digest";
inline constexpr std::string_view kSalt = "salt";
inline constexpr std::string_view kIOS = "ios";
inline constexpr std::string_view kVerdict = "verdict";
inline constexpr std::string_view kBatteryHealth = "battery-health";
inline constexpr std::string_view kBatteryCycles = "battery-cycles";
inline constexpr std::string_view kPart = "part";                       // "<status> <part name>"
inline constexpr std::string_view kActivationLock = "activation-lock";  // "<status> <value>"
inline constexpr std::string_view kManagement = "management";           // "<status> <value>"
inline constexpr std::string_view kSignature = "signature";
}  // namespace key

struct Attestation {
  std::vector<std::pair<std::string, std::string>> lines;

  // Adds a line; the value is kept to one line of plain text of bounded length.
  void add(std::string_view k, std::string_view value);
  // The first value of `k`, empty when absent.
  std::string get(std::string_view k) const;
  std::vector<std::string> all(std::string_view k) const;
};

// The exact bytes that are signed: the header and every line, each ending in a line feed.
std::string attestationText(const Attestation& a);
// The attestation text with its signature line: the compact form of the QR code.
std::string signedCode(const Attestation& a, const SigningKey& key);

struct Code {
  Attestation attestation;  // without the signature line
  std::string signature;    // raw bytes
};

// Reads a signed code as a phone's camera gives it (line ends of either kind, the last line feed
// perhaps gone). Nothing for text that is not one: too long, unknown keys, no signature line.
std::optional<Code> readCode(std::string_view text);
// Reads the lines of an unsigned attestation (the JSON's); the same rules without a signature.
std::optional<Attestation> readAttestation(std::string_view text);

// Whether the code's signature is that of its own key over its attestation text.
bool signatureHolds(const Code& code);

}  // namespace velkaro::attest
