/*
 * Builds phones from their fixture folders and refuses those that contradict themselves. Within
 * one phone the order matters: the lockdown values load first, the identity fields are settled
 * against them, and the resulting product version then steers the loading of the service files.
 * Helpers read JSON with calls that throw on a missing key or wrong type; loadPhone() catches
 * these and turns them into an error naming the file. loadPhones() adds the one check that spans
 * phones, the uniqueness of DeviceIDs.
 */
#include "devsim/phone.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "devsim/duration.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

using nlohmann::json;

Result<ScheduledChange> changeFrom(const json& j) {
  ScheduledChange c;
  // "at" and "event" are both required: at() throws when one is missing, and loadPhone() reports
  // it.
  VK_ASSIGN_OR_RETURN(c.after, parseDuration(j.at("at").get<std::string>()));
  std::string event = j.at("event").get<std::string>();
  if (event != "attach" && event != "detach")
    return fail(fmt::format("event {:?} is neither attach nor detach", event));
  c.attach = event == "attach";
  return c;
}

Result<Link> linkFrom(const json& j) {
  Link l;
  l.deviceId = j.at("deviceId").get<std::int64_t>();
  if (l.deviceId <= 0) return fail("deviceId must be positive");
  // Each optional key falls back to the member's current value, so the defaults live only in the
  // Link struct.
  l.connectionType = j.value("type", l.connectionType);
  l.productId = j.value("productId", l.productId);
  l.locationId = j.value("locationId", l.locationId);
  l.connectionSpeed = j.value("connectionSpeed", l.connectionSpeed);
  l.networkAddress = j.value("networkAddress", l.networkAddress);
  l.interfaceIndex = j.value("interfaceIndex", l.interfaceIndex);
  l.attachedAtStart = j.value("attached", true);
  for (const json& c : j.value("schedule", json::array())) {
    VK_ASSIGN_OR_RETURN(auto change, changeFrom(c));
    l.schedule.push_back(change);
  }
  return l;
}

// A field of phone.json that the lockdown values also give.
Result<std::string> identityField(const json& j, const char* field, const Phone& p,
                                  const std::string& key, const char* fallback) {
  // Stays empty without a lockdown folder, without the key, or when the value is not a string; in
  // those cases there is nothing to disagree with.
  std::optional<std::string> fromLockdown;
  if (p.lockdown)
    if (const plistx::Value* v = p.lockdown->rootValue(key))
      if (const std::string* s = v->get<std::string>()) fromLockdown = *s;
  // An absent field takes the lockdown value first and the fallback last. A field that is present
  // but empty still counts as given, so "" fails against a lockdown value of "iPhone14,5".
  if (!j.contains(field)) return fromLockdown.value_or(fallback);
  std::string given = j.at(field).get<std::string>();
  if (fromLockdown && *fromLockdown != given)
    return fail(fmt::format("{} {:?} disagrees with the lockdown value {} {:?}", field, given, key,
                            *fromLockdown));
  return given;
}

Result<Phone> phoneFrom(const json& j, const std::filesystem::path& folder) {
  Phone p;
  p.folder = folder;
  p.udid = j.at("udid").get<std::string>();
  p.serialNumber = j.value("serialNumber", p.udid);
  if (p.udid.empty()) return fail("udid is empty");
  // Must come before the identityField() calls below, which look into p.lockdown.
  if (std::filesystem::exists(folder / "lockdown")) {
    auto it = j.find("lockdown");
    VK_ASSIGN_OR_RETURN(auto fixture, loadLockdownFixture(folder, it == j.end() ? nullptr : &*it));
    p.lockdown = std::make_shared<const LockdownFixture>(std::move(fixture));
  } else if (j.contains("lockdown")) {
    return fail("\"lockdown\" is given but there is no lockdown folder");
  }
  VK_ASSIGN_OR_RETURN(p.name, identityField(j, "name", p, "DeviceName", "iPhone"));
  VK_ASSIGN_OR_RETURN(p.productType, identityField(j, "productType", p, "ProductType", ""));
  VK_ASSIGN_OR_RETURN(p.productVersion,
                      identityField(j, "productVersion", p, "ProductVersion", ""));
  if (p.lockdown) {
    const plistx::Value* id = p.lockdown->rootValue("UniqueDeviceID");
    const std::string* text = id ? id->get<std::string>() : nullptr;
    // A lockdown folder that has no UniqueDeviceID text passes; only a differing one is refused.
    if (text && *text != p.udid)
      return fail(fmt::format("UniqueDeviceID {:?} is not the udid {:?}", *text, p.udid));
  }
  // Stays empty when there is no lockdown folder or it gives no usable BuildVersion; that is not
  // an error.
  std::string build;
  if (p.lockdown)
    if (const plistx::Value* v = p.lockdown->rootValue("BuildVersion"))
      build = plistx::String(*v).value_or("");
  auto services = j.find("services");
  VK_ASSIGN_OR_RETURN(auto fixture,
                      loadServiceFixture(folder, services == j.end() ? nullptr : &*services,
                                         p.productVersion, build));
  p.services = std::make_shared<const ServiceFixture>(std::move(fixture));
  // A missing "connections" key throws here, while an empty array gets through the loop and is
  // refused after it.
  for (const json& l : j.at("connections")) {
    VK_ASSIGN_OR_RETURN(auto link, linkFrom(l));
    p.links.push_back(std::move(link));
  }
  if (p.links.empty()) return fail("no connections");
  return p;
}

}  // namespace

Result<Phone> loadPhone(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / "phone.json";
  std::ifstream in(file);
  if (!in) return fail(fmt::format("phone {}: cannot open", file.string()));
  try {
    auto phone = phoneFrom(json::parse(in), folder);
    // Adds the file name to errors returned as values; the catch below does the same for thrown
    // JSON errors, including text that does not parse.
    if (!phone) return failWrap(fmt::format("phone {}", file.string()), phone.error());
    return phone;
  } catch (const json::exception& e) {
    return fail(fmt::format("phone {}: {}", file.string(), e.what()));
  }
}

Result<std::vector<Phone>> loadPhones(const std::filesystem::path& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> folders;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_directory() && std::filesystem::exists(entry.path() / "phone.json"))
      folders.push_back(entry.path());
  // When the folder cannot be opened, the iterator equals the end and the loop body never runs, so
  // the error is picked up here rather than taken for an empty folder.
  if (ec) return fail(fmt::format("phones {}: {}", dir.string(), ec.message()));
  // Directory iteration has no defined order. Sorting fixes the order of the result and also which
  // phone is named when an ID is used twice.
  std::sort(folders.begin(), folders.end());

  std::vector<Phone> phones;
  std::set<std::int64_t> ids;
  for (const auto& f : folders) {
    VK_ASSIGN_OR_RETURN(Phone p, loadPhone(f));
    // The set spans all phones and links, so two links of one phone cannot share an ID either.
    for (const Link& l : p.links)
      if (!ids.insert(l.deviceId).second)
        return fail(fmt::format("phone {}: DeviceID {} is used twice", f.string(), l.deviceId));
    phones.push_back(std::move(p));
  }
  return phones;
}

}  // namespace velkaro::devsim
