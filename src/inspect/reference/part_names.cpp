#include "inspect/reference/part_names.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>

#include "base/ascii.h"

namespace velkaro::inspect {

std::optional<std::string> cameraCode(std::string_view key) {
  static const RE2 kCameraKey("^(.*?)(CameraModule)?SerialNumString$");
  std::string code;
  if (!RE2::FullMatch(key, kCameraKey, &code)) return std::nullopt;
  return code;
}

std::string cameraName(const locales::Messages& m, std::string_view key) {
  const auto code = cameraCode(key).value_or(std::string());
  if (code == "Back") return m.PartBackWide();
  if (code == "BackTele") return m.PartBackTele();
  if (code == "BackSuperWide") return m.PartBackUltraWide();
  if (code == "Front") return m.PartFront();
  if (code == "FrontIR") return m.PartFaceIDCamera();
  if (code == "FrontIRStructuredLightProjector") return m.PartFaceIDProjector();
  return std::string(key);
}

std::string cutAtPlus(std::string_view serial) {
  return std::string(serial.substr(0, serial.find('+')));
}

bool equalFold(std::string_view x, std::string_view y) { return equalsIgnoreCase(x, y); }

}  // namespace velkaro::inspect
