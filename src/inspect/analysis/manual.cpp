#include "inspect/analysis/manual.h"

#include <algorithm>
#include <array>

#include "inspect/reference/models.h"
#include "locales/messages.h"

namespace velkaro::inspect {

bool hasFaceID(std::string_view productType) {
  // The iPhone SE (2nd and 3rd generation) came after 2018 with a Home button.
  if (productType == "iPhone12,8" || productType == "iPhone14,6") return false;
  const auto& list = ModelList();
  auto it = list.find(productType);
  if (it == list.end()) return false;
  return it->second.Year >= 2018 || productType == "iPhone10,3" || productType == "iPhone10,6";
}

bool hasTouchID(std::string_view productType) {
  static constexpr std::array<std::string_view, 13> kTouchID = {
      "iPhone8,1",  "iPhone8,2",  "iPhone8,4",  "iPhone9,1",  "iPhone9,2",
      "iPhone9,3",  "iPhone9,4",  "iPhone10,1", "iPhone10,2", "iPhone10,4",
      "iPhone10,5", "iPhone12,8", "iPhone14,6"};
  return std::find(kTouchID.begin(), kTouchID.end(), productType) != kTouchID.end();
}

std::vector<std::string> manualChecks(std::string_view lang, std::string_view productType) {
  const auto m = locales::In(lang);
  const std::string bio = hasFaceID(productType)    ? m.BioFace()
                          : hasTouchID(productType) ? m.BioTouch()
                                                    : m.BioFaceOrTouch();
  return {m.ManualPartsHistory(bio), m.ManualBatteryHealth(), m.ManualTrueTone(),
          m.ManualCoverage(),        m.ManualCarrierLock(),   m.ManualFunctions(bio),
          m.ManualExterior()};
}

}  // namespace velkaro::inspect
