/*
 * Reads the configuration profiles and the cloud configuration over one connection to the profile
 * service. ReadMC opens the stream and readWith makes two exchanges on it: the profile list, whose
 * failure fails the whole read, then the cloud configuration, whose failure is ignored.
 * profilesFrom merges the two places where the list reply names profiles, while Kept enforces the
 * bounds.
 */
#include "services/profiles.h"

#include <set>

#include "plistx/plist.h"
#include "services/call.h"
#include "services/errors.h"

namespace velkaro::services {
namespace {

// An identifier without a metadata dictionary still gives a profile, with empty texts and both
// flags false.
Profile profileFrom(const std::string& id, const plistx::Dictionary* metadata) {
  Profile p{id, "", "", false, false};
  const plistx::Value* entry = metadata ? plistx::find(*metadata, id) : nullptr;
  const plistx::Dictionary* meta = entry ? plistx::Dict(*entry) : nullptr;
  if (!meta) return p;
  p.DisplayName = plistx::StringAt(*meta, "PayloadDisplayName");
  p.Organization = plistx::StringAt(*meta, "PayloadOrganization");
  p.IsMDM = plistx::BoolAt(*meta, "IsMDMProfile");
  p.RemovalDisallowed = plistx::BoolAt(*meta, "PayloadRemovalDisallowed");
  return p;
}

// Keeps profiles up to the bounds; false once a profile did not fit.
class Kept {
 public:
  explicit Kept(std::vector<Profile>& out) : out(out) {}
  bool add(Profile p) {
    // Added before the test, so a refused profile stays counted; profilesFrom stops at the first
    // refusal.
    bytes += p.Identifier.size() + p.DisplayName.size() + p.Organization.size();
    if (out.size() == kMaxProfiles || bytes > kMaxProfileBytes) return false;
    out.push_back(std::move(p));
    return true;
  }

 private:
  std::vector<Profile>& out;
  std::size_t bytes = 0;
};

// The profiles, and whether they all fitted within the bounds.
bool profilesFrom(const plistx::Dictionary& reply, std::vector<Profile>& out) {
  const plistx::Value* metaValue = plistx::find(reply, "ProfileMetadata");
  const plistx::Dictionary* metadata = metaValue ? plistx::Dict(*metaValue) : nullptr;
  Kept kept(out);
  // Identifiers already seen, so that each gives one profile. Ordered identifiers A, B, A with
  // metadata for A and C give A, B, C.
  std::set<std::string> taken;
  if (const plistx::Value* ordered = plistx::find(reply, "OrderedIdentifiers"))
    if (const auto* ids = ordered->get<plistx::Array>())
      for (const plistx::Value& v : *ids)
        if (const std::string* id = v.get<std::string>(); id && taken.insert(*id).second)
          if (!kept.add(profileFrom(*id, metadata))) return false;
  if (metadata)
    for (const auto& [id, meta] : *metadata)
      if (taken.insert(id).second && !kept.add(profileFrom(id, metadata))) return false;
  return true;
}

Result<MCInfo> readWith(Stream& s) {
  MCInfo info;
  VK_ASSIGN_OR_RETURN(info.RawProfiles,
                      callTimeout(s, {{"RequestType", "GetProfileList"}}, kProfileTimeout));
  if (!profilesFrom(info.RawProfiles, info.Profiles)) {
    info.Cut = tooLarge({TooLarge::What::Profiles, kMaxProfiles, kMaxProfileBytes});
    // The raw answer holds the same oversized list, so it is dropped too. The cloud configuration
    // is still asked for after a cut.
    info.RawProfiles.clear();
  }
  // Older systems and unmanaged phones may not answer this; the profiles still stand.
  if (auto cloud = callTimeout(s, {{"RequestType", "GetCloudConfiguration"}}, kProfileTimeout)) {
    auto it = cloud->find("CloudConfiguration");
    const plistx::Dictionary* config = it == cloud->end() ? nullptr : plistx::Dict(it->second);
    if (config && !config->empty()) info.Cloud = *config;
  }
  return info;
}

}  // namespace

Result<MCInfo> ReadMC(ServiceHost& host) {
  VK_ASSIGN_OR_RETURN(std::unique_ptr<Stream> stream, host.OpenService(kProfileService));
  auto info = readWith(*stream);
  // The result is held rather than returned at once, so the stream is closed after a failed read
  // as well.
  stream->close();
  return info;
}

Result<MCInfo> ReadMC(lockdown::Client& client) {
  LockdownHost host(client);
  return ReadMC(host);
}

}  // namespace velkaro::services
