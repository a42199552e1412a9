// The history's record of a finished inspection: the columns a list shows and the stored
// document, which is the report JSON the command line prints plus what a later reader needs to
// show and compare it in any language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "history/inspection.h"
#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"

namespace velkaro::history {

// `report` is the analysis of `raw` in the language of the moment; the record also keeps its
// model and facts in every stored language, analysed from `raw` at the report's time. A record
// cut short is refused: the history holds finished inspections only. `signedJSON`, when given,
// is the printed JSON as its station signed it: its signature is kept with the record, so that
// the stored inspection exported later carries the signature it was made with.
Result<Inspection> recordOf(const inspect::RawData& raw, const inspect::Report& report,
                            std::string_view signedJSON = {});

// The report JSON the command line printed, byte for byte, out of a stored document: the
// document itself for a row from before the models were kept.
std::string printedJSON(std::string_view stored);

// The printed JSON with the signature it was stored with put back where its station wrote it,
// byte for byte the signed document; nothing when the record keeps no signature.
std::optional<std::string> signedJSON(std::string_view stored);

}  // namespace velkaro::history
