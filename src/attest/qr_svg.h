// The QR code of a signed code, drawn as one SVG path.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::attest {

// An <svg> element with the code's dark modules as one path and a quiet zone of four modules,
// `sizeMM` millimetres wide; empty when the text does not fit a QR code or the build has no
// QR encoder.
std::string qrSvg(std::string_view text, int sizeMM);

}  // namespace velkaro::attest
