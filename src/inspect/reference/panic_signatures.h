// Panic signatures: which panic strings point to which part, and how firm that is. The table is
// compiled in (panic_signatures.json) and may be replaced by a file of the same form, found the
// way the device table is; it is chosen once at start-up and then only read.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace re2 {
class RE2;
}

namespace velkaro::inspect {

// The parts a signature may name; each has catalogue words of its own.
enum class PanicPart {
  Battery,
  ChargingPortFlex,
  Microphone,
  Barometer,
  Proximity,
  FaceID,
  WiFi,
  Modem,
  Storage,
  SecureEnclave,
  LogicBoard,
  SensorFlex,
};

// How firm the mapping from the panic to the part is.
enum class PanicFirmness {
  Established,  // the part itself raised the panic
  Technicians,  // repair technicians report it consistently
  Model,        // which part it is depends on the model
};

struct PanicSignature {
  std::string Id;
  std::string Pattern;
  PanicPart Part = PanicPart::LogicBoard;
  PanicFirmness Firmness = PanicFirmness::Model;
  bool Missing = false;             // the pattern's group names a sensor the phone misses
  std::vector<std::string> Models;  // ProductType prefixes; empty for every model
  std::string Example;
  std::shared_ptr<const re2::RE2> Re;

  bool appliesTo(std::string_view productType) const;
};

// What a panic string was recognised as.
struct PanicMatch {
  const PanicSignature* Signature = nullptr;
  std::string What;  // the pattern's first group, if it has one
};

struct PanicSignatureTable {
  std::string Version;
  std::vector<PanicSignature> Rows;

  // The first row, in table order, that applies to the model and matches the string.
  std::optional<PanicMatch> match(std::string_view panic, std::string_view productType) const;
};

// Reads a table file (JSON, comments allowed); an error names the first row that is unusable.
Result<PanicSignatureTable> ParsePanicSignatures(std::string_view text);

const PanicSignatureTable& BuiltinPanicSignatures();
std::string_view BuiltinPanicSignaturesJson();

// The process-wide table: set once at start-up, before any reader exists.
void SetCurrentPanicSignatures(PanicSignatureTable table);
const PanicSignatureTable& CurrentPanicSignatures();

// Where a table file is looked for: VELKARO_PANIC_SIGNATURES, then
// devices_table/panic_signatures.json below the working directory.
std::vector<std::filesystem::path> PanicSignaturePaths();

struct FoundPanicSignatures {
  std::optional<PanicSignatureTable> table;  // none when no file exists or it was unusable
  std::string path;                          // the file that ended the search
  std::optional<Error> error;                // why that file was unusable
};
FoundPanicSignatures FindPanicSignatures(const std::vector<std::filesystem::path>& paths);

}  // namespace velkaro::inspect
