#include "inspect/analysis/analyze.h"

#include <fmt/format.h>

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/manual.h"
#include "inspect/analysis/panics.h"
#include "inspect/analysis/raw_groups.h"
#include "inspect/analysis/sections.h"
#include "inspect/record/error_text.h"
#include "inspect/reference/colors.h"
#include "inspect/reference/regions.h"

namespace velkaro::inspect {

void summary(Analysis& a) {
  Summary& s = a.report.Summary;
  s.Marketing = a.known ? a.model.Name : a.v.gestaltStr("ArtworkDeviceProductDescription");
  if (s.Marketing.empty()) s.Marketing = a.productType;
  s.DeviceName = a.v.str("DeviceName");
  s.ProductType = a.productType;
  s.IOS = trimmed(fmt::format("{} ({})", a.v.str("ProductVersion"), a.v.str("BuildVersion")));
  if (s.IOS == "()") s.IOS.clear();
  s.ModelNumber = a.modelNumber + a.regionInfo;
  s.Serial = a.v.str("SerialNumber");
  s.IMEI = a.v.str("InternationalMobileEquipmentIdentity");
  if (auto total = a.v.domainNum("com.apple.disk_usage", "TotalDiskCapacity"); total && *total > 0)
    s.Capacity = NominalCapacity(*total);
  const auto colors = a.v.colors();
  s.Color = colors.back.empty() ? colors.front : colors.back;
  if (s.Color.starts_with("#") && s.Color.size() == 7)
    s.ColorHex = s.Color;
  else
    s.ColorName = colorName(a.lang, a.productType, colors.back, ColorSide::Back);
  s.Region = RegionName(a.regionInfo, a.lang).value_or(a.regionInfo);
}

Report Analyze(const RawData& raw, TimePoint now, std::string_view lang) {
  Analysis a(raw, now, lang);
  summary(a);
  basics(a);
  identity(a);
  security(a);
  cellular(a);
  battery(a);
  faceID(a);
  touchID(a);
  // A phone that restarts by itself is the most pressing of the parts' findings: listed first.
  panicLogs(a);
  factory(a);
  partDates(a);
  other(a);
  a.report.Sections = buildSections(a, a.report.Battery);
  a.report.Raw = buildRaw(lang, raw);
  // The checks may have put their own items to check by hand first (the panic logs do).
  for (auto& item : manualChecks(lang, a.productType)) a.report.Manual.push_back(std::move(item));
  return std::move(a.report);
}

}  // namespace velkaro::inspect
