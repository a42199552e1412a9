#include "attest/qr_svg.h"

#include <fmt/format.h>

#if VELKARO_QR
#include <qrencode.h>

#include <memory>
#endif

namespace velkaro::attest {

std::string qrSvg([[maybe_unused]] std::string_view text, [[maybe_unused]] int sizeMM) {
#if VELKARO_QR
  // Level M survives a crease or a smudge on paper; a longer code falls back to level L.
  QRcode* made = nullptr;
  for (QRecLevel level : {QR_ECLEVEL_M, QR_ECLEVEL_L}) {
    made = QRcode_encodeData(static_cast<int>(text.size()),
                             reinterpret_cast<const unsigned char*>(text.data()), 0, level);
    if (made) break;
  }
  if (!made) return {};
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(made, QRcode_free);
  constexpr int kQuiet = 4;
  const int width = code->width;
  std::string path;
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width;) {
      if (!(code->data[y * width + x] & 1)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < width && (code->data[y * width + x + run] & 1)) ++run;
      path += fmt::format("M{} {}h{}v1h-{}z", x + kQuiet, y + kQuiet, run, run);
      x += run;
    }
  }
  const int side = width + 2 * kQuiet;
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" class="qr" viewBox="0 0 {0} {0}" width="{1}mm" height="{1}mm" style="flex:none" shape-rendering="crispEdges" role="img"><rect width="{0}" height="{0}" fill="#fff"/><path fill="#000" d="{2}"/></svg>)",
      side, sizeMM, path);
#else
  return {};
#endif
}

}  // namespace velkaro::attest
