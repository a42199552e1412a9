// The diagnostics stages of the collection runs, each reading into the record and keeping its
// failures there.
#pragma once

#include <string>
#include <vector>

#include "inspect/collect/session.h"
#include "inspect/record/raw_data.h"
#include "services/diagnostics.h"

namespace velkaro::inspect {

// The battery's registry entry: by power-source class, else by the gauge's entry name. Fails
// only when the answer does not fit in `budget`.
Result<void> readBattery(services::DiagnosticsClient& diag, RawData& record, ReplyBudget& budget);

// The hardware parts named in `wanted` (all when empty), by the part table's queries. Fails only
// when an answer does not fit in `budget`; the parts before it are kept.
Result<void> readParts(services::DiagnosticsClient& diag, RawData& record, ReplyBudget& budget,
                       const std::vector<std::string>& wanted = {});

// Moves the factory block out of the MobileGestalt answer and parses it.
void readSysCfg(RawData& record);

// The diagnostics stage of the full run (everything the relay gives) or of the short run
// (battery and storage only); a relay that cannot be opened is recorded as
// StepStartDiagnostics.
void readDiagnostics(Session& session, RawData& record, bool full);

}  // namespace velkaro::inspect
