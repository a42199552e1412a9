/*
 * Stores pair records as one file per UDID, next to a file holding the BUID, all in one folder.
 * The methods that touch the disk hold mu while they do so, and the file helpers rely on that
 * instead of locking. UDIDs from callers are checked before they become part of a path.
 */
#include "devsim/pair_store.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "devsim/random_id.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

// A file that cannot be opened gives nullopt, whereas an existing empty file gives empty Bytes.
std::optional<Bytes> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Result<void> writeFile(const std::filesystem::path& p, ByteView data) {
  // Written beside and renamed, so a reader never sees half a record.
  std::filesystem::path tmp = p;
  // The temporary name is the same for every write to a record, so writers must be kept apart by
  // mu. Being in the same folder also keeps the rename within one file system.
  tmp += ".tmp";
  {
    // The inner block closes the stream before the rename, so the buffered bytes have left it by
    // then.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) return fail(fmt::format("write {}: failed", tmp.string()));
  }
  std::error_code ec;
  std::filesystem::rename(tmp, p, ec);
  if (ec) return fail(fmt::format("rename {}: {}", p.string(), ec.message()));
  return {};
}

}  // namespace

PairStore::PairStore(std::filesystem::path f) : folder(std::move(f)) {}

// Only letters, digits and '-' pass, so a UDID cannot contain a path separator or a dot and
// recordPath stays inside the folder.
bool PairStore::validUdid(std::string_view udid) {
  if (udid.empty() || udid.size() > 64) return false;
  for (char c : udid) {
    bool ok =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path PairStore::recordPath(std::string_view udid) const {
  return folder / (std::string(udid) + ".plist");
}

// Returns the stored ID, or creates one if the file is missing, unreadable or has no usable
// string. The lock covers both the read and the write, so two first callers get the same ID.
Result<std::string> PairStore::buid() {
  std::lock_guard lock(mu);
  std::filesystem::path file = folder / "SystemConfiguration.plist";
  if (auto data = readFile(file)) {
    if (auto d = plistx::Decode(*data)) {
      const plistx::Value* v = plistx::find(*d, "SystemBUID");
      if (auto s = v ? plistx::String(*v) : std::nullopt; s && !s->empty()) return *s;
    }
  }
  std::error_code ec;
  // An error here is ignored because the write that follows fails and reports it.
  std::filesystem::create_directories(folder, ec);
  std::string id = newUuid();
  VK_ASSIGN_OR_RETURN(Bytes xml, plistx::encodeXML(plistx::Dictionary{{"SystemBUID", id}}));
  VK_TRY(writeFile(file, xml));
  return id;
}

std::optional<Bytes> PairStore::read(std::string_view udid) {
  if (!validUdid(udid)) return std::nullopt;
  std::lock_guard lock(mu);
  return readFile(recordPath(udid));
}

Result<void> PairStore::save(std::string_view udid, ByteView record) {
  if (!validUdid(udid)) return fail(fmt::format("invalid UDID {:?}", udid));
  std::lock_guard lock(mu);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return writeFile(recordPath(udid), record);
}

// False covers an invalid UDID, a record that does not exist and a failed removal alike.
bool PairStore::remove(std::string_view udid) {
  if (!validUdid(udid)) return false;
  std::lock_guard lock(mu);
  std::error_code ec;
  return std::filesystem::remove(recordPath(udid), ec);
}

}  // namespace velkaro::devsim
