#include "history/legacy_marks.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "inspect/record/id_mark.h"

namespace velkaro::history {
namespace {

using inspect::IdKind;

constexpr std::size_t kSearchedLength = 7;

// Every identifier the report names, with the forms the texts quote it in.
class Known {
 public:
  void add(IdKind kind, std::string_view value) {
    if (value.empty() || value.starts_with('{') || value.starts_with('[')) return;
    ids.try_emplace(std::string(value), kind);
    if (const auto plus = value.find('+'); plus != std::string_view::npos && plus > 0)
      ids.try_emplace(std::string(value.substr(0, plus)), kind);
    if (kind == IdKind::Ecid) {
      std::uint64_t n = 0;
      if (std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc())
        ids.try_emplace(fmt::format("{:X}", n), kind);
    }
    // The factory record's address bytes in hexadecimal, as the checks quote them.
    if (kind == IdKind::Address && value.size() >= 12 && value.find(':') == std::string_view::npos)
      ids.try_emplace(fmt::format("{}:{}:{}:{}:{}:{}", value.substr(0, 2), value.substr(2, 2),
                                  value.substr(4, 2), value.substr(6, 2), value.substr(8, 2),
                                  value.substr(10, 2)),
                      kind);
  }

  std::optional<IdKind> kindOf(const std::string& value) const {
    const auto it = ids.find(value);
    return it == ids.end() ? std::nullopt : std::optional(it->second);
  }

  // The text with each identifier long enough to look for marked where it occurs; at one place
  // the longest wins, as it holds the shorter forms (a serial and its part before "+").
  std::string markedIn(std::string_view text) const {
    struct Hit {
      std::size_t at, size;
      IdKind kind;
    };
    std::vector<Hit> hits;
    for (const auto& [id, kind] : ids) {
      if (id.size() < kSearchedLength) continue;
      for (std::size_t at = text.find(id); at != std::string_view::npos;
           at = text.find(id, at + id.size()))
        hits.push_back({at, id.size(), kind});
    }
    if (hits.empty()) return std::string(text);
    std::ranges::sort(hits, [](const Hit& a, const Hit& b) {
      return a.at != b.at ? a.at < b.at : a.size > b.size;
    });
    std::string out;
    std::size_t pos = 0;
    for (const Hit& h : hits) {
      if (h.at < pos) continue;
      out += text.substr(pos, h.at - pos);
      out += inspect::markId(h.kind, text.substr(h.at, h.size));
      pos = h.at + h.size;
    }
    out += text.substr(pos);
    return out;
  }

 private:
  std::map<std::string, IdKind, std::less<>> ids;
};

// The identifier rows of the identifiers section whose labels are the same in every language.
std::optional<IdKind> kindOfLabel(std::string_view label) {
  if (label == "UDID") return IdKind::Udid;
  if (label == "ECID") return IdKind::Ecid;
  if (label == "IMEI" || label == "IMEI 2") return IdKind::Imei;
  if (label == "MEID") return IdKind::Meid;
  return std::nullopt;
}

}  // namespace

void deriveMarks(inspect::Report& r) {
  Known known;
  known.add(IdKind::Udid, r.UDID);
  known.add(IdKind::Serial, r.Summary.Serial);
  known.add(IdKind::Imei, r.Summary.IMEI);
  if (r.Battery) known.add(IdKind::PartSerial, r.Battery->Serial);
  for (const inspect::RawGroup& g : r.Raw)
    for (const inspect::Field& f : g.Items)
      if (const auto kind = inspect::idKindOfKey(f.Label)) known.add(*kind, f.Value);
  for (const inspect::Section& s : r.Sections)
    for (const inspect::Field& f : s.Fields)
      if (const auto kind = kindOfLabel(f.Label)) known.add(*kind, f.Value);

  const auto mark = [&](std::string& text) { text = known.markedIn(text); };
  for (inspect::RawGroup& g : r.Raw)
    for (inspect::Field& f : g.Items) {
      const auto kind = inspect::idKindOfKey(f.Label);
      if (kind && !f.Value.starts_with('{') && !f.Value.starts_with('['))
        f.Value = inspect::markId(*kind, f.Value);
      else
        mark(f.Value);
    }
  for (inspect::Section& s : r.Sections)
    for (inspect::Field& f : s.Fields) {
      if (const auto kind = known.kindOf(f.Value))
        f.Value = inspect::markId(*kind, f.Value);
      else
        mark(f.Value);
    }
  for (inspect::Check& c : r.Checks) {
    if (const auto kind = known.kindOf(c.Value))
      c.Value = inspect::markId(*kind, c.Value);
    else
      mark(c.Value);
    mark(c.Detail);
  }
  for (std::string& item : r.Manual) mark(item);
  for (std::string& item : r.Errors) mark(item);
}

std::string markedRowText(const Inspection& row, std::string_view text) {
  Known known;
  known.add(IdKind::Udid, row.udid);
  known.add(IdKind::Serial, row.serial);
  known.add(IdKind::Imei, row.imei);
  known.add(IdKind::Imei, row.imei2);
  return known.markedIn(text);
}

}  // namespace velkaro::history
