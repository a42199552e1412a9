/*
 * Loads the answers of a phone's device services from the files in its folder. Defaults are set
 * first and files or JSON entries then replace them, so a missing optional file leaves an empty or
 * default answer, while one that is present but malformed fails the whole load. The small readers
 * build on each other, from bytes to a property list to a dictionary, and name the path in their
 * errors.
 */
#include "devsim/service_fixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "devsim/duration.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The name of each plane's root entry on a phone.
const std::map<std::string, std::string> kPlaneRoots = {{"IOService", "Root"},
                                                        {"IODeviceTree", "device-tree"}};

Result<Bytes> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return fail(fmt::format("{}: cannot open", p.string()));
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Result<plistx::Value> readValue(const fs::path& p) {
  VK_ASSIGN_OR_RETURN(Bytes data, readBytes(p));
  auto v = plistx::parse(data);
  if (!v) return failWrap(p.string(), v.error());
  return v;
}

Result<plistx::Dictionary> readDict(const fs::path& p) {
  VK_ASSIGN_OR_RETURN(plistx::Value v, readValue(p));
  auto* d = v.get<plistx::Dictionary>();
  if (!d) return fail(fmt::format("{}: not a dictionary", p.string()));
  return std::move(*d);
}

// Each plane folder holds one file per entry below the root (sorted by file name, which is the
// order of the root's children); an entry may carry its own IORegistryEntryChildren.
Result<void> readIORegistry(ServiceFixture& f, const fs::path& dir) {
  if (!fs::exists(dir)) return {};
  for (const auto& [plane, rootName] : kPlaneRoots) {
    const fs::path planeDir = dir / plane;
    // A plane without a folder gets no entry in the map at all, whereas an empty folder gives a
    // root with no children.
    if (!fs::exists(planeDir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(planeDir))
      if (e.path().extension() == ".plist") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    plistx::Dictionary root{{"IORegistryEntryName", rootName}};
    plistx::Array children;
    for (const fs::path& p : files) {
      VK_ASSIGN_OR_RETURN(plistx::Dictionary entry, readDict(p));
      const plistx::Value* name = plistx::find(entry, "IORegistryEntryName");
      // Applies to "_root.plist" too, so that file must also carry a name, which then replaces the
      // default root name.
      if (!name || !name->holds<std::string>())
        return fail(fmt::format("{}: no IORegistryEntryName", p.string()));
      if (p.stem() == "_root") {
        // Properties of the plane's root entry itself.
        for (auto& [k, v] : entry) root[k] = std::move(v);
        continue;
      }
      children.emplace_back(std::move(entry));
    }
    // Set after the loop, so the children collected from the files replace any that "_root.plist"
    // brought along.
    root["IORegistryEntryChildren"] = std::move(children);
    f.ioregistry[plane] = std::move(root);
  }
  return {};
}

Result<void> readBehaviour(ServiceFixture& f, const json* s) {
  // No "services" entry is fine and keeps the values the caller has already set.
  if (!s) return {};
  if (!s->is_object()) return fail("\"services\" is not an object");
  // Passing the current value as the default keeps it when the key is absent.
  f.relayRefusals = s->value("relayRefusals", f.relayRefusals);
  f.mobileGestalt = s->value("mobileGestalt", f.mobileGestalt);
  f.browseBatch = s->value("browseBatch", f.browseBatch);
  f.browseError = s->value("browseError", f.browseError);
  // Checked after reading, so it covers both given and default values.
  if (f.relayRefusals < 0 || f.browseBatch < 1)
    return fail("\"relayRefusals\" must be 0 or more and \"browseBatch\" 1 or more");
  if (s->contains("moverDelay")) {
    VK_ASSIGN_OR_RETURN(f.moverDelay, parseDuration(s->at("moverDelay").get<std::string>()));
  }
  return {};
}

}  // namespace

bool gestaltDisabledOn(const std::string& productVersion) {
  int major = 0, minor = 0;
  // One number is enough: "18" reads as 18.0 and gives true. "17.4.1" reads as 17 and 4 and gives
  // true, "17.3" gives false, and text without a leading number, such as an empty version, gives
  // false.
  if (std::sscanf(productVersion.c_str(), "%d.%d", &major, &minor) < 1) return false;
  return major > 17 || (major == 17 && minor >= 4);
}

Result<ServiceFixture> loadServiceFixture(const fs::path& folder, const json* services,
                                          const std::string& productVersion,
                                          const std::string& buildVersion) {
  ServiceFixture f;
  // Must precede readBehaviour(), so that an explicit "mobileGestalt" in phone.json wins over the
  // default drawn from the version.
  f.mobileGestalt = !gestaltDisabledOn(productVersion);
  VK_TRY(readBehaviour(f, services));
  const fs::path diag = folder / "diagnostics";
  VK_TRY(readIORegistry(f, diag / "ioregistry"));
  if (fs::exists(diag / "gestalt.plist")) {
    VK_ASSIGN_OR_RETURN(f.gestalt, readDict(diag / "gestalt.plist"));
  }
  // Without the file sysCfg stays nullopt, which differs from an empty file: that gives a block of
  // zero bytes.
  if (fs::exists(diag / "syscfg.bin")) {
    VK_ASSIGN_OR_RETURN(f.sysCfg, readBytes(diag / "syscfg.bin"));
  }
  if (fs::exists(diag / "all.plist")) {
    VK_ASSIGN_OR_RETURN(f.all, readDict(diag / "all.plist"));
  }
  // Both parts may be empty; version 16.5 with no known build gives "iPhone OS 16.5 ()".
  const std::string osVersion = fmt::format("iPhone OS {} ({})", productVersion, buildVersion);
  VK_ASSIGN_OR_RETURN(f.crashReports, loadAfcTree(folder / "crash-reports",
                                                  folder / "crash-reports.json", osVersion));
  VK_ASSIGN_OR_RETURN(f.rootFiles, loadAfcTree(folder / "afc2", folder / "afc2.json", osVersion));
  if (fs::exists(folder / "apps.plist")) {
    VK_ASSIGN_OR_RETURN(plistx::Value apps, readValue(folder / "apps.plist"));
    auto* list = apps.get<plistx::Array>();
    if (!list) return fail(fmt::format("{}: not an array", (folder / "apps.plist").string()));
    f.apps = std::move(*list);
  }
  // A phone without profiles still answers with the three keys, each empty. list.plist replaces
  // this dictionary as a whole and is not merged, so it has to bring every key it needs.
  f.profileList = {{"OrderedIdentifiers", plistx::Array{}},
                   {"ProfileManifest", plistx::Dictionary{}},
                   {"ProfileMetadata", plistx::Dictionary{}}};
  if (fs::exists(folder / "profiles" / "list.plist")) {
    VK_ASSIGN_OR_RETURN(f.profileList, readDict(folder / "profiles" / "list.plist"));
  }
  if (fs::exists(folder / "profiles" / "cloud-configuration.plist")) {
    VK_ASSIGN_OR_RETURN(f.cloudConfiguration,
                        readDict(folder / "profiles" / "cloud-configuration.plist"));
  }
  return f;
}

}  // namespace velkaro::devsim
