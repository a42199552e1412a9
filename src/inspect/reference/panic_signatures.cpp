#include "inspect/reference/panic_signatures.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "base/environment.h"
#include "base/file_name.h"
#include "devtable/table_file.h"

namespace velkaro::inspect {

// Generated at build time from panic_signatures.json.
extern const unsigned char kBuiltinPanicSignatures[];
extern const std::size_t kBuiltinPanicSignaturesSize;

namespace {

using nlohmann::json;

// A table is a few dozen rows; anything near this is no table.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// What a group may name ("mic2", "TG0B"): a short word, never a paragraph of device text.
constexpr std::size_t kWhatBytes = 40;

constexpr std::pair<std::string_view, PanicPart> kParts[] = {
    {"battery", PanicPart::Battery},
    {"chargingPortFlex", PanicPart::ChargingPortFlex},
    {"microphone", PanicPart::Microphone},
    {"barometer", PanicPart::Barometer},
    {"proximity", PanicPart::Proximity},
    {"faceID", PanicPart::FaceID},
    {"wifi", PanicPart::WiFi},
    {"modem", PanicPart::Modem},
    {"storage", PanicPart::Storage},
    {"secureEnclave", PanicPart::SecureEnclave},
    {"logicBoard", PanicPart::LogicBoard},
    {"sensorFlex", PanicPart::SensorFlex},
};

constexpr std::pair<std::string_view, PanicFirmness> kFirmness[] = {
    {"established", PanicFirmness::Established},
    {"technicians", PanicFirmness::Technicians},
    {"model", PanicFirmness::Model},
};

template <typename T, std::size_t N>
std::optional<T> lookUp(const std::pair<std::string_view, T> (&names)[N], std::string_view name) {
  for (const auto& [n, v] : names)
    if (n == name) return v;
  return std::nullopt;
}

Result<PanicSignature> row(const json& j, std::size_t index) {
  const auto bad = [&](std::string_view why) {
    return fail(fmt::format("panic signature {}: {}", index + 1, why));
  };
  if (!j.is_object()) return bad("not an object");
  PanicSignature s;
  s.Id = j.value("id", "");
  s.Pattern = j.value("pattern", "");
  s.Example = j.value("example", "");
  s.Missing = j.value("missing", false);
  if (s.Id.empty() || s.Pattern.empty()) return bad("wants an id and a pattern");
  const auto part = lookUp(kParts, j.value("part", ""));
  if (!part) return bad(fmt::format("{}: unknown part {:?}", s.Id, j.value("part", "")));
  s.Part = *part;
  const auto firmness = lookUp(kFirmness, j.value("firmness", ""));
  if (!firmness)
    return bad(fmt::format("{}: unknown firmness {:?}", s.Id, j.value("firmness", "")));
  s.Firmness = *firmness;
  if (auto models = j.find("models"); models != j.end()) {
    if (!models->is_array()) return bad(fmt::format("{}: models is no list", s.Id));
    for (const json& m : *models) {
      if (!m.is_string()) return bad(fmt::format("{}: a model is no text", s.Id));
      s.Models.push_back(m.get<std::string>());
    }
  }
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_shared<const RE2>(s.Pattern, options);
  if (!re->ok()) return bad(fmt::format("{}: pattern: {}", s.Id, re->error()));
  s.Re = std::move(re);
  return s;
}

PanicSignatureTable parsedBuiltin() {
  const std::string_view text = BuiltinPanicSignaturesJson();
  // A table that fails to parse is a broken build, caught by the table's tests; the program
  // still runs then and keeps every panic as unrecognised.
  return ParsePanicSignatures(text).value_or(PanicSignatureTable{});
}

std::atomic<const PanicSignatureTable*> current{nullptr};

}  // namespace

bool PanicSignature::appliesTo(std::string_view productType) const {
  return Models.empty() || std::any_of(Models.begin(), Models.end(), [&](const std::string& m) {
           return productType.starts_with(m);
         });
}

std::optional<PanicMatch> PanicSignatureTable::match(std::string_view panic,
                                                     std::string_view productType) const {
  const re2::StringPiece text(panic.data(), panic.size());
  for (const PanicSignature& s : Rows) {
    if (!s.appliesTo(productType)) continue;
    re2::StringPiece groups[2];
    const int n = std::min(2, s.Re->NumberOfCapturingGroups() + 1);
    if (!s.Re->Match(text, 0, text.size(), RE2::UNANCHORED, groups, n)) continue;
    PanicMatch m{.Signature = &s, .What = {}};
    if (n == 2 && groups[1].data() != nullptr) {
      std::string_view what(groups[1].data(), std::min(groups[1].size(), kWhatBytes));
      const auto last = what.find_last_not_of(" \t\r");
      m.What = std::string(what.substr(0, last == std::string_view::npos ? 0 : last + 1));
    }
    return m;
  }
  return std::nullopt;
}

Result<PanicSignatureTable> ParsePanicSignatures(std::string_view text) {
  if (text.size() > kMaxFileBytes) return fail("panic signatures: the file is too large");
  const json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) return fail("panic signatures: not a JSON object");
  auto rows = doc.find("Signatures");
  if (rows == doc.end() || !rows->is_array()) return fail("panic signatures: no Signatures list");
  PanicSignatureTable table;
  table.Version = doc.value("version", "");
  for (std::size_t i = 0; i < rows->size(); ++i) {
    VK_ASSIGN_OR_RETURN(PanicSignature s, row((*rows)[i], i));
    table.Rows.push_back(std::move(s));
  }
  return table;
}

std::string_view BuiltinPanicSignaturesJson() {
  return {reinterpret_cast<const char*>(kBuiltinPanicSignatures), kBuiltinPanicSignaturesSize};
}

const PanicSignatureTable& BuiltinPanicSignatures() {
  static const PanicSignatureTable table = parsedBuiltin();
  return table;
}

void SetCurrentPanicSignatures(PanicSignatureTable table) {
  // Readers may keep references for the life of the process: a table once set is never freed.
  current.store(new PanicSignatureTable(std::move(table)), std::memory_order_release);
}

const PanicSignatureTable& CurrentPanicSignatures() {
  const PanicSignatureTable* t = current.load(std::memory_order_acquire);
  return t != nullptr ? *t : BuiltinPanicSignatures();
}

std::vector<std::filesystem::path> PanicSignaturePaths() {
  std::vector<std::filesystem::path> paths;
  if (std::string file = environmentValue("VELKARO_PANIC_SIGNATURES").value_or(""); !file.empty())
    paths.push_back(pathFromUtf8(file));
  paths.push_back(std::filesystem::path("devices_table") / "panic_signatures.json");
  return paths;
}

FoundPanicSignatures FindPanicSignatures(const std::vector<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    std::string bytes;
    Error err("");
    switch (devtable::readTableFile(path, kMaxFileBytes, bytes, err)) {
      case devtable::FileRead::Missing:
        continue;
      case devtable::FileRead::Failed:
        return {.table = std::nullopt, .path = utf8Name(path), .error = err};
      case devtable::FileRead::Ok:
        break;
    }
    auto parsed = ParsePanicSignatures(bytes);
    if (!parsed) return {.table = std::nullopt, .path = utf8Name(path), .error = parsed.error()};
    return {.table = std::move(*parsed), .path = utf8Name(path), .error = std::nullopt};
  }
  return {};
}

}  // namespace velkaro::inspect
