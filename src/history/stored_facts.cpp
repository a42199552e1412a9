#include "history/stored_facts.h"

#include "history/stored_json.h"
#include "inspect/report/json_writer.h"

namespace velkaro::history {
namespace {

using inspect::JsonWriter;
using stored::flag;
using stored::integer;
using stored::json;
using stored::member;
using stored::str;

void put(JsonWriter& w, std::string_view name, std::string_view value) {
  w.key(name);
  w.string(value);
}

// One text in each language, by language tag.
template <typename Get>
void words(JsonWriter& w, std::string_view name, const std::vector<Facts>& inEach, Get get) {
  w.key(name);
  w.beginObject();
  for (const Facts& f : inEach) put(w, f.lang, get(f));
  w.endObject();
}

void putPairs(JsonWriter& w, std::string_view name,
              const std::vector<std::pair<std::string, std::string>>& pairs) {
  w.key(name);
  w.beginArray();
  for (const auto& [a, b] : pairs) {
    w.beginArray();
    w.string(a);
    w.string(b);
    w.endArray();
  }
  w.endArray();
}

void putCheck(JsonWriter& w, std::string_view name, const std::vector<Facts>& inEach,
              CheckState Facts::*which) {
  const CheckState& en = inEach.front().*which;
  w.key(name);
  w.beginObject();
  w.key("Present");
  w.boolean(en.present);
  put(w, "Status", inspect::String(en.status));
  words(w, "Value", inEach, [&](const Facts& f) { return (f.*which).value; });
  w.endObject();
}

// The words in `lang`, else the English ones.
std::string wordsIn(const json& j, const char* key, std::string_view lang) {
  const json& all = member(j, key);
  const json& in = member(all, std::string(lang).c_str());
  return in.is_string() ? in.get<std::string>() : str(all, "en");
}

std::vector<std::pair<std::string, std::string>> pairs(const json& j, const char* key) {
  std::vector<std::pair<std::string, std::string>> out;
  const json& v = member(j, key);
  if (!v.is_array()) return out;
  for (const json& p : v) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) continue;
    out.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
  }
  return out;
}

CheckState getCheck(const json& facts, const char* key, std::string_view lang) {
  const json& c = member(facts, key);
  if (!c.is_object()) return {};
  return {.present = flag(c, "Present"),
          .status = stored::status(str(c, "Status")),
          .value = wordsIn(c, "Value", lang),
          .key = wordsIn(c, "Value", "en")};
}

Facts readFacts(const json& j, std::string_view lang) {
  Facts f;
  f.lang = std::string(lang);
  f.neutral = true;
  f.udid = str(j, "UDID");
  f.serial = str(j, "Serial");
  f.imei = str(j, "IMEI");
  f.imei2 = str(j, "IMEI2");
  f.wifiAddress = str(j, "WiFiAddress");
  f.bluetoothAddress = str(j, "BluetoothAddress");
  f.cellularAddress = str(j, "CellularAddress");
  f.logicBoard = str(j, "LogicBoard");
  f.ios = str(j, "IOS");
  f.storage = str(j, "Storage");
  f.parts = pairs(j, "Parts");
  if (const json& b = member(j, "Battery"); b.is_object())
    f.battery = BatteryFacts{.serial = str(b, "Serial"),
                             .maker = wordsIn(b, "Maker", lang),
                             .makerKey = wordsIn(b, "Maker", "en"),
                             .health = static_cast<long>(integer(b, "Health")),
                             .cycles = static_cast<long>(integer(b, "Cycles")),
                             .hasCycles = flag(b, "HasCycles")};
  f.activationLock = getCheck(j, "ActivationLock", lang);
  f.icloudBackup = str(j, "ICloudBackup");
  f.supervision = getCheck(j, "Supervision", lang);
  f.management = getCheck(j, "Management", lang);
  f.jailbreak = getCheck(j, "Jailbreak", lang);
  f.profiles = pairs(j, "Profiles");
  const json& v = member(j, "Verdict");
  f.verdict = stored::status(str(v, "Status"));
  f.verdictText = wordsIn(v, "Text", lang);
  f.verdictKey = wordsIn(v, "Text", "en");
  f.firstIssue = wordsIn(v, "FirstIssue", lang);
  return f;
}

struct Read {
  Facts facts;
  bool kept = false;  // read from the facts member
};

Result<Read> readStored(std::string_view text, std::string_view lang) {
  VK_ASSIGN_OR_RETURN(const json doc, stored::parse(text));
  if (const json& facts = member(doc, kFactsMember); facts.is_object())
    return Read{readFacts(facts, lang), true};
  VK_ASSIGN_OR_RETURN(Facts f, factsOf(text));
  return Read{std::move(f), false};
}

}  // namespace

Result<std::string> factsJSON(const std::vector<Facts>& inEach) {
  if (inEach.empty()) return fail("history: no facts to keep");
  const Facts& f = inEach.front();
  JsonWriter w;
  w.beginObject();
  put(w, "UDID", f.udid);
  put(w, "Serial", f.serial);
  put(w, "IMEI", f.imei);
  put(w, "IMEI2", f.imei2);
  put(w, "WiFiAddress", f.wifiAddress);
  put(w, "BluetoothAddress", f.bluetoothAddress);
  put(w, "CellularAddress", f.cellularAddress);
  put(w, "LogicBoard", f.logicBoard);
  put(w, "IOS", f.ios);
  put(w, "Storage", f.storage);
  putPairs(w, "Parts", f.parts);
  w.key("Battery");
  if (f.battery) {
    w.beginObject();
    put(w, "Serial", f.battery->serial);
    words(w, "Maker", inEach, [](const Facts& x) { return x.battery ? x.battery->maker : ""; });
    w.key("Health");
    w.integer(f.battery->health);
    w.key("Cycles");
    w.integer(f.battery->cycles);
    w.key("HasCycles");
    w.boolean(f.battery->hasCycles);
    w.endObject();
  } else {
    w.null();
  }
  putCheck(w, "ActivationLock", inEach, &Facts::activationLock);
  put(w, "ICloudBackup", f.icloudBackup);
  putCheck(w, "Supervision", inEach, &Facts::supervision);
  putCheck(w, "Management", inEach, &Facts::management);
  putCheck(w, "Jailbreak", inEach, &Facts::jailbreak);
  putPairs(w, "Profiles", f.profiles);
  w.key("Verdict");
  w.beginObject();
  put(w, "Status", inspect::String(f.verdict));
  words(w, "Text", inEach, [](const Facts& x) { return x.verdictText; });
  words(w, "FirstIssue", inEach, [](const Facts& x) { return x.firstIssue; });
  w.endObject();
  w.endObject();
  return std::move(w).finish();
}

Result<Facts> storedFacts(std::string_view reportJson, std::string_view lang) {
  VK_ASSIGN_OR_RETURN(Read r, readStored(reportJson, lang));
  return std::move(r.facts);
}

Result<std::vector<Change>> compareStored(std::string_view olderJson, std::string_view newerJson,
                                          std::string_view lang) {
  VK_ASSIGN_OR_RETURN(Read older, readStored(olderJson, lang));
  VK_ASSIGN_OR_RETURN(Read newer, readStored(newerJson, lang));
  if (older.kept != newer.kept) {
    // One row keeps only its own language's words: the other is read in that language and the
    // two are compared the way two rows of one language always were.
    Read& bare = older.kept ? newer : older;
    Read& kept = older.kept ? older : newer;
    VK_ASSIGN_OR_RETURN(kept, readStored(older.kept ? olderJson : newerJson, bare.facts.lang));
    kept.facts.neutral = false;
  }
  return compare(older.facts, newer.facts);
}

}  // namespace velkaro::history
