// The basic checks that place the device: model, unit type, region, chip, system and storage.
#include <fmt/format.h>
#include <re2/re2.h>

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/identity.h"
#include "inspect/reference/regions.h"

namespace velkaro::inspect {
namespace {

// Starts a check with only category and title. Its callers leave the status untouched when the
// value could not be read, so the default is what marks a check as unknown.
Check basic(const Analysis& a, std::string title) {
  return Check{.Category = a.m.CategoryBasic(), .Title = std::move(title)};
}

void model(Analysis& a) {
  Check c = basic(a, a.m.CheckModel());
  if (a.productType.empty()) {
    c.Detail = a.m.KeyNotRead("ProductType");
  } else {
    // Relies on summary having run. For a model that is not in the table the name shown is the
    // device's own description or, failing that, the product type again.
    c.Value = a.m.ValueWithCode(a.report.Summary.Marketing, a.productType);
    c.Status = a.known ? Status::Pass : Status::Info;
    if (!a.known) c.Detail = a.m.ModelNotInTable();
  }
  a.add(std::move(c));
}

void unitType(Analysis& a) {
  Check c = basic(a, a.m.CheckUnitType());
  auto kind = UnitKindOf(a.modelNumber, a.lang);
  // Number and region are joined without a space, as one order number: MLPF3 and LL/A show as
  // MLPF3LL/A. Without a model number the region is left out as well.
  c.Value = a.modelNumber.empty() ? kind.text : kind.text + " · " + a.modelNumber + a.regionInfo;
  c.Status = kind.status;
  c.Detail = std::move(kind.detail);
  a.add(std::move(c));
}

void region(Analysis& a) {
  Check c = basic(a, a.m.CheckRegion());
  if (a.regionInfo.empty()) {
    // A region the table does not know still shows its raw code, as information and not as a
    // warning, since a gap in the table says nothing about the device.
    c.Detail = a.m.KeyNotRead("RegionInfo");
  } else if (auto name = RegionName(a.regionInfo, a.lang)) {
    c.Value = a.m.ValueWithCode(*name, a.regionInfo);
    c.Status = Status::Pass;
  } else {
    c.Value = a.regionInfo;
    c.Status = Status::Info;
    c.Detail = a.m.RegionNotInTable();
  }
  a.add(std::move(c));
}

bool upperStartsWithCH(std::string_view region) {
  // The size is tested first so that the three positions exist. The slash is part of the match:
  // CH/A and ch/a count, a longer code such as CHX/A does not.
  return region.size() >= 3 && (region[0] == 'C' || region[0] == 'c') &&
         (region[1] == 'H' || region[1] == 'h') && region[2] == '/';
}

void regionConsistency(Analysis& a) {
  auto brick = boolean(a.v.domain("com.apple.mobile.software_behavior", "ChinaBrick"));
  // Without both sides there is nothing to compare, so no check is added at all, where most checks
  // here would report an unread key.
  if (!brick || a.regionInfo.empty()) return;
  Check c = basic(a, a.m.CheckRegionConsistency());
  const std::string_view flag = *brick ? "true" : "false";
  // Compares two yes-or-no answers, so agreement in either direction passes: the flag off with
  // LL/A is consistent, the flag on with LL/A is not, nor is the flag off with CH/A.
  if (*brick == upperStartsWithCH(a.regionInfo)) {
    c.Value = a.m.ValueConsistent();
    c.Status = Status::Pass;
    c.Detail = a.m.RegionChinaBrick(a.regionInfo, flag);
  } else {
    c.Value = a.m.ValueInconsistent();
    c.Status = Status::Warn;
    c.Detail = a.m.RegionChinaBrickMismatch(a.regionInfo, flag);
  }
  a.add(std::move(c));
}

void productionChip(Analysis& a) {
  Check c = basic(a, a.m.CheckProductionChip());
  auto soc = boolean(a.v.root("ProductionSOC"));
  // A missing flag must not count as false, because false means failure here.
  if (!soc) {
    c.Detail = a.m.KeyNotRead("ProductionSOC");
  } else if (*soc) {
    c.Value = a.m.ProductionChipYes();
    c.Status = Status::Pass;
    c.Detail = "ProductionSOC = true";
  } else {
    c.Value = a.m.ProductionChipNo();
    c.Status = Status::Fail;
    c.Detail = a.m.ProductionChipNoDetail();
  }
  a.add(std::move(c));
}

void internal(Analysis& a) {
  auto isInternal = boolean(a.v.domain("com.apple.mobile.internal", "IsInternal"));
  // This flag is optional: when it is absent the check is left out and not shown as unknown.
  if (!isInternal) return;
  Check c = basic(a, a.m.CheckInternal());
  if (*isInternal) {
    c.Value = a.m.InternalApple();
    c.Status = Status::Fail;
    c.Detail = "com.apple.mobile.internal IsInternal = true";
  } else {
    c.Value = a.m.ValueNo();
    c.Status = Status::Pass;
  }
  a.add(std::move(c));
}

void systemVersion(Analysis& a) {
  Check c = basic(a, a.m.CheckSystemVersion());
  const auto version = a.v.str("ProductVersion");
  if (!version.empty()) {
    const auto build = a.v.str("BuildVersion");
    c.Value = fmt::format("iOS {} ({})", version, build);
    // A beta build ends in a small letter: 21A5248v matches, 21A329 does not. FullMatch tests the
    // whole text, so an empty build does not match either and the check passes on the version
    // alone. The pattern is static so that it is compiled only once.
    static const RE2 kBetaBuild(R"(^\d+[A-Z]\d+[a-z]$)");
    if (RE2::FullMatch(build, kBetaBuild)) {
      c.Status = Status::Info;
      c.Detail = a.m.BetaBuildDetail();
    } else {
      c.Status = Status::Pass;
    }
  }
  a.add(std::move(c));
}

void releaseType(Analysis& a) {
  const auto type = a.v.str("ReleaseType");
  // Most devices need no remark here, so a missing release type adds no check; whatever text is
  // present gives at least an information line, even when it is neither of the known kinds.
  if (type.empty()) return;
  Check c = basic(a, a.m.CheckReleaseType());
  c.Value = type;
  if (type == "Beta") {
    c.Status = Status::Info;
    c.Detail = a.m.ReleaseBetaDetail();
  } else if (type == "Internal" || type == "NonUI") {
    c.Status = Status::Fail;
    c.Detail = a.m.ReleaseInternalDetail(type);
  } else {
    c.Status = Status::Info;
    c.Detail = a.m.ReleaseOtherDetail(type);
  }
  a.add(std::move(c));
}

void storage(Analysis& a) {
  Check c = basic(a, a.m.CheckStorage());
  auto total = a.v.domainNum("com.apple.disk_usage", "TotalDiskCapacity");
  // Zero or less is treated like a missing figure. The second number is in decimal gigabytes, so
  // 127,989,000,000 bytes appear as about 127.99 beside the nominal size.
  if (total && *total > 0) {
    c.Value = a.m.StorageValue(NominalCapacity(*total), static_cast<double>(*total) / 1e9);
    c.Status = Status::Pass;
  } else {
    c.Detail = a.m.KeyNotRead("TotalDiskCapacity");
  }
  a.add(std::move(c));
}

}  // namespace

// The order of the calls is the order of the checks in the report.
void basics(Analysis& a) {
  model(a);
  unitType(a);
  region(a);
  regionConsistency(a);
  productionChip(a);
  internal(a);
  systemVersion(a);
  releaseType(a);
  storage(a);
}

}  // namespace velkaro::inspect
