// The panic logs' analysis: the logs grouped by what they point to, the rule that tells a fault
// that repeats from isolated or old panics, and the "Panic logs" check built from them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"
#include "inspect/reference/panic_signatures.h"
#include "locales/messages.h"
#include "services/analytics.h"

namespace velkaro::inspect {

struct Analysis;

// Panics this close before the inspection count as recent; two recent ones of a kind repeat.
inline constexpr std::chrono::hours kPanicRecent{24 * 30};

// The part in catalogue words: as a name ("Charging-port flex") and inside a sentence ("the
// charging-port flex").
std::string panicPartName(const locales::Messages& m, PanicPart part);
std::string panicPartPhrase(const locales::Messages& m, PanicPart part);

// The logs that were read, grouped by signature and what it names (unrecognised ones by their
// first line), the group with the newest panic first. `productType` decides model-limited rows
// (the log's own product when empty).
std::vector<PanicGroup> groupPanics(const std::vector<services::PanicLog>& logs,
                                    const PanicSignatureTable& table, std::string_view productType,
                                    TimePoint now, const locales::Messages& m);

// The interval of panics that come at a steady rhythm: three or more, every gap between
// consecutive ones within half and twice their median gap. None otherwise.
std::optional<std::chrono::seconds> steadyRhythm(std::vector<TimePoint> times);

// Adds the "Panic logs" check, the report's grouped panics and, when they point to a part, the
// manual check that goes with them.
void panicLogs(Analysis& a);

}  // namespace velkaro::inspect
