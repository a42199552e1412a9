// The report as a PDF, printed by Qt from the same page the HTML report is, so that it has the
// same content and order; the fonts it uses, Chinese and German letters included, are embedded.
#pragma once

#include <QByteArray>
#include <string_view>

#include "attest/station.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui {

// A4, or Letter where the system measures in US units; 12 mm margins as the page's print style.
// `hideIDs` masks as the window does. Safe on any thread while a QGuiApplication exists.
// With a `signer`, page 1 ends with the signature's QR code and "Signed by" line.
QByteArray reportPdf(const inspect::Report& r, bool hideIDs,
                     const attest::Station* signer = nullptr, std::string_view canonicalJSON = {});

}  // namespace velkaro::gui
