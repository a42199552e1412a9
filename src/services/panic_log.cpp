#include "services/panic_log.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "base/ascii.h"
#include "base/local_time.h"
#include "plistx/utf.h"

namespace velkaro::services {
namespace {

using nlohmann::json;

// A real header line is a few hundred bytes; a longer first line is no header.
constexpr std::size_t kHeaderLimit = 64u << 10;
// The bug type of a full kernel panic report.
constexpr std::string_view kPanicBugType = "210";

std::string_view asText(ByteView b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// At most `limit` bytes of `s`, cut before a character rather than inside one.
std::string_view cutUtf8(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t end = limit;
  while (end > 0 && continuation(s[end])) --end;
  return s.substr(0, end);
}

// At most `limit` bytes of a log's text as the report may hold it: the phone's text like any
// other it sends, so it can neither forge nor break the report's identifier marks. A replaced
// byte grows into three, so the text is cut again after.
std::string keptText(std::string_view s, std::size_t limit) {
  std::string clean;
  plistx::appendWithoutMarkRange(clean, cutUtf8(s, limit));
  clean.resize(cutUtf8(clean, limit).size());
  return clean;
}

std::string_view trimmedView(std::string_view s) {
  const auto first = s.find_first_not_of(kAsciiSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kAsciiSpace) - first + 1);
}

std::vector<std::string> firstLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size() && lines.size() < kPanicLinesKept) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmedView(text.substr(from, end - from));
    from = end + 1;
    if (line.empty()) continue;
    const std::string_view kept = cutUtf8(line, kPanicLineBytes);
    lines.emplace_back(kept);
    if (kept.size() < line.size()) lines.back() += "…";
  }
  return lines;
}

void setPanic(PanicFields& f, std::string_view panic) {
  f.Text = keptText(panic, kPanicTextKept);
  f.Lines = firstLines(f.Text);
}

int digits(std::string_view s, std::size_t at, std::size_t n, bool& ok) {
  int v = 0;
  if (at + n > s.size()) {
    ok = false;
    return 0;
  }
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') ok = false;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// Takes the top-level strings the report keeps from a JSON body and ignores everything else,
// so a body of any size or depth costs no more memory than its largest kept string.
class BodyFields : public json::json_sax_t {
 public:
  std::optional<std::string> panicString, build, product, date;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool string(string_t& s) override {
    if (depth == 1) {
      if (lastKey == "panicString") panicString = std::move(s);
      if (lastKey == "build") build = std::move(s);
      if (lastKey == "product") product = std::move(s);
      if (lastKey == "date") date = std::move(s);
    }
    // Nothing after these four is needed: stop reading the rest of the body.
    return !(panicString && build && product && date);
  }
  bool start_object(std::size_t) override { return enter(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool end_array() override { return leave(); }
  bool key(string_t& k) override {
    if (depth == 1) lastKey = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool value() { return true; }
  bool enter() {
    ++depth;
    return true;
  }
  bool leave() {
    --depth;
    return true;
  }
  std::size_t depth = 0;
  std::string lastKey;
};

Result<void> readJsonBody(std::string_view body, PanicFields& f) {
  BodyFields fields;
  // A body cut by the read limit, or damaged after its start, still gives the fields met first.
  (void)json::sax_parse(body.begin(), body.end(), &fields, json::input_format_t::json, false);
  if (!fields.panicString) return fail("panic log: the body holds no panicString");
  setPanic(f, *fields.panicString);
  if (fields.build) f.Build = keptText(*fields.build, kPanicLineBytes);
  if (fields.product) f.Product = keptText(*fields.product, kPanicLineBytes);
  if (fields.date)
    if (auto t = panicTime(*fields.date)) f.Time = t;
  return {};
}

// The older text body: "Key: value" lines, then the panic text from its "panic(" line on.
Result<void> readTextBody(std::string_view body, PanicFields& f) {
  std::size_t from = 0;
  while (from < body.size()) {
    std::size_t end = body.find('\n', from);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view line = trimmedView(body.substr(from, end - from));
    auto valueOf = [&](std::string_view key) -> std::optional<std::string_view> {
      if (!line.starts_with(key)) return std::nullopt;
      return trimmedView(line.substr(key.size()));
    };
    if (line.starts_with("panic(") || line.starts_with("Panic(")) {
      setPanic(f, body.substr(from));
      return {};
    }
    if (auto v = valueOf("Hardware Model:")) f.Product = keptText(*v, kPanicLineBytes);
    if (auto v = valueOf("OS Version:")) f.Build = keptText(*v, kPanicLineBytes);
    if (auto v = valueOf("Date/Time:"))
      if (auto t = panicTime(*v)) f.Time = t;
    from = end + 1;
  }
  return fail("panic log: the body holds no panic( line");
}

std::string headerString(const json& header, const char* key) {
  auto it = header.find(key);
  if (it == header.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  return {};
}

}  // namespace

bool isPanicLog(std::string_view name) {
  const std::string n = asciiLower(name);
  return (n.starts_with("panic-full") || n.starts_with("panic-base")) &&
         n.find(".ips") != std::string::npos;
}

// Read by hand: GCC 12's library has no std::chrono::parse, and the form is fixed.
std::optional<std::chrono::system_clock::time_point> panicTime(std::string_view text) {
  const std::string_view s = trimmedView(text);
  bool ok = s.size() >= 19 && s[4] == '-' && s[7] == '-' && (s[10] == ' ' || s[10] == 'T') &&
            s[13] == ':' && s[16] == ':';
  if (!ok) return std::nullopt;
  std::tm t{};
  t.tm_year = digits(s, 0, 4, ok) - 1900;
  t.tm_mon = digits(s, 5, 2, ok) - 1;
  t.tm_mday = digits(s, 8, 2, ok);
  t.tm_hour = digits(s, 11, 2, ok);
  t.tm_min = digits(s, 14, 2, ok);
  t.tm_sec = digits(s, 17, 2, ok);
  if (!ok) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(t.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(t.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(t.tm_mday))};
  if (!ymd.ok() || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 60) return std::nullopt;
  std::size_t at = 19;
  if (at < s.size() && s[at] == '.')
    for (++at; at < s.size() && s[at] >= '0' && s[at] <= '9';) ++at;
  long offset = 0;
  const std::string_view zone = trimmedView(s.substr(at));
  if (!zone.empty()) {
    bool zoneOk = zone.size() == 5 && (zone[0] == '+' || zone[0] == '-');
    const int hh = digits(zone, 1, 2, zoneOk), mm = digits(zone, 3, 2, zoneOk);
    if (!zoneOk || hh > 23 || mm > 59) return std::nullopt;
    offset = (zone[0] == '-' ? -1 : 1) * (hh * 3600L + mm * 60L);
  } else if (at != s.size()) {
    return std::nullopt;
  }
  // The clock counts nanoseconds in 64 bits (years 1678 to 2262); a log may say year 9999.
  using namespace std::chrono;
  constexpr auto latest = duration_cast<seconds>(system_clock::duration::max()).count();
  constexpr auto earliest = duration_cast<seconds>(system_clock::duration::min()).count();
  const std::time_t when = fromUtcCalendar(t) - offset;
  if (when >= latest || when <= earliest) return std::nullopt;
  return system_clock::from_time_t(when);
}

Result<PanicFields> ParsePanicLog(ByteView log) {
  const std::string_view text = asText(log).substr(0, kPanicLogReadLimit);
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos || newline > kHeaderLimit)
    return fail("panic log: no header line");
  const json header = json::parse(text.substr(0, newline), nullptr, false);
  if (!header.is_object()) return fail("panic log: the header line is not a JSON object");
  const std::string bugType = headerString(header, "bug_type");
  if (bugType != kPanicBugType)
    return fail("panic log: bug_type " + keptText(bugType, 16) + " is no panic");

  PanicFields f;
  f.Build = keptText(headerString(header, "os_version"), kPanicLineBytes);
  f.Product = keptText(headerString(header, "product"), kPanicLineBytes);
  f.Time = panicTime(headerString(header, "timestamp"));

  const std::string_view body = text.substr(newline + 1);
  const std::size_t start = body.find_first_not_of(kAsciiSpace);
  if (start == std::string_view::npos) return fail("panic log: no body after the header");
  if (body[start] == '{') {
    VK_TRY(readJsonBody(body.substr(start), f));
  } else {
    VK_TRY(readTextBody(body.substr(start), f));
  }
  return f;
}

}  // namespace velkaro::services
