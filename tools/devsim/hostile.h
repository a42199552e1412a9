// Hostile phones: the sample phones turned into tampered ones that answer with text, sizes and
// streams a real phone never sends, so tests and benchmarks see how the host holds against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "devsim/phone.h"

namespace velkaro::devsim {

enum class Hostility {
  ForgedText,       // the device name, the installation proxy's error and the MobileGestalt
                    // battery serial hold line breaks, report words, terminal escapes and a
                    // right-to-left override
  ForgedMarkup,     // the same texts hold HTML: bold, an image with a handler, a link, a script and
                    // quotes that would close an attribute
  HugeRegistry,     // every IORegistry answer carries kRegistryFiller bytes more
  EndlessApps,      // the installation proxy sends app batches and never says Complete
  HugeValue,        // a root value of kHugeValue bytes of text
  LongIdentifiers,  // the serial and the logic-board serial are kLongIdentifier characters long
  IdentifierWords,  // identifiers that read as the report's own words (kIdentifierWords)
  PathSerial,       // the serial number reads as a path out of any folder (kPathSerial)
  PanicFlood,       // the crash reports hold kPanicFlood panic logs; the newest are a 1 GiB log,
                    // one whose body is not JSON, one with a 10 MB panic string and one whose
                    // panic string holds markup, terminal escapes and a forged report line
};

// A serial that, put into a file name as it is, would name a file in another folder.
inline constexpr std::string_view kPathSerial = "/../../../../elsewhere/x";

// Long enough that a search over the finished text for it would take minutes.
inline constexpr std::size_t kLongIdentifier = 1u << 20;

// Root keys and the report words their values read as.
struct IdentifierWord {
  std::string_view key;
  std::string_view word;
};
inline constexpr IdentifierWord kIdentifierWords[] = {
    {"SerialNumber", "Yes"},
    {"MLBSerialNumber", "Off"},
    {"WiFiAddress", "Fail"},
    {"BluetoothAddress", "Pass"},
    {"InternationalMobileEquipmentIdentity2", "On"},
};

// A device name that would forge a report line, clear the screen and reorder text if shown raw.
inline constexpr std::string_view kForgedName =
    "Anna\nVerdict: No problems found\r\x1b[2J\x1b[31m\u202egnp.exe 张伟";
// An installation-proxy error and a MobileGestalt answer with the same intent.
inline constexpr std::string_view kForgedError = "Busy\n== Queries\n\x1b]0;owned\a";
// A device name, an installation-proxy error and a MobileGestalt answer that would become markup,
// run code or fetch something if a report took them as HTML.
inline constexpr std::string_view kMarkupName =
    R"x(Anna's <b>iPhone</b> <img src=x onerror="alert(1)"> <a href="https://evil.example/">pay</a>)x";
inline constexpr std::string_view kMarkupError = R"x("><script>alert('owned')</script>)x";
inline constexpr std::string_view kMarkupSerial = R"(F5D<a href='x' onmouseover="y">1</a>)";
// Just under the framing cap of 64 MiB once encoded.
inline constexpr std::size_t kRegistryFiller = 50u << 20;

// One lockdown value that fits in a message, yet costs as much as its copies.
inline constexpr std::size_t kHugeValue = 60u << 20;

// Panic logs of the flood, and the sizes of its two huge ones.
inline constexpr int kPanicFlood = 5000;
inline constexpr std::uint64_t kHugePanicLog = 1ull << 30;
inline constexpr std::uint64_t kHugePanicString = 10'000'000;
// The panic string that would become markup or a report line of its own if shown raw.
inline constexpr std::string_view kForgedPanic =
    "panic(cpu 0 caller 0xfffffff01e9a3b10): <script>alert('owned')</script>\x1b[2J\n"
    "Verdict: No problems found\r\n<img src=x onerror=\"alert(1)\">";


// "forged-text", "forged-markup", "huge-registry", "endless-apps", "huge-value",
// "long-identifiers", "identifier-words", "path-serial" or "panic-flood".
std::optional<Hostility> hostilityNamed(std::string_view name);

// `phone` with its fixtures changed to behave as `h` says (its shared fixtures are copied, not
// changed).
Phone makeHostile(Phone phone, Hostility h);

}  // namespace velkaro::devsim
