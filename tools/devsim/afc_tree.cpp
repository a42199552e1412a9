#include "devsim/afc_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/local_time.h"
#include "devsim/duration.h"
#include "devsim/panic_log_file.h"

namespace velkaro::devsim {
namespace {

using nlohmann::json;

constexpr std::int64_t kNanos = 1'000'000'000;
// What an entry without any other date is dated: the day the sample phones were "read".
constexpr const char* kDefaultModified = "2024-06-20T09:00:00Z";

Result<std::int64_t> parseTime(const std::string& text) {
  // Only the one form the manifests use; a date library would be more than this needs.
  std::tm t{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &t.tm_year, &t.tm_mon, &t.tm_mday,
                  &t.tm_hour, &t.tm_min, &t.tm_sec, &consumed) != 6 ||
      consumed != static_cast<int>(text.size()))
    return fail(fmt::format("time {:?} is not YYYY-MM-DDTHH:MM:SSZ", text));
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return static_cast<std::int64_t>(fromUtcCalendar(t)) * kNanos;
}

// The date an analytics log carries in its name (as the phone's clock wrote it), if any: the
// first "YYYY-MM-DD-hhmmss" in it.
std::optional<std::int64_t> dateInName(const std::string& name, std::string* timestamp) {
  constexpr std::string_view kShape = "dddd-dd-dd-dddddd";
  for (std::size_t at = 0; at + kShape.size() <= name.size(); ++at) {
    bool fits = true;
    for (std::size_t i = 0; fits && i < kShape.size(); ++i) {
      const char c = name[at + i];
      fits = kShape[i] == 'd' ? c >= '0' && c <= '9' : c == '-';
    }
    if (!fits) continue;
    const std::string d = name.substr(at, kShape.size());
    auto t = parseTime(fmt::format("{}T{}:{}:{}Z", d.substr(0, 10), d.substr(11, 2),
                                   d.substr(13, 2), d.substr(15, 2)));
    if (!t) return std::nullopt;
    if (timestamp)
      *timestamp = fmt::format("{} {}:{}:{}.00 +0000", d.substr(0, 10), d.substr(11, 2),
                               d.substr(13, 2), d.substr(15, 2));
    return *t;
  }
  return std::nullopt;
}

std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void addFolder(AfcTree& tree, const std::string& path) {
  if (tree.folders.contains(path)) return;
  tree.folders[path];
  if (path == "/") return;
  addFolder(tree, parentOf(path));
  tree.folders[parentOf(path)].push_back(nameOf(path));
}

Result<void> addFile(AfcTree& tree, const std::string& path, AfcFile file) {
  if (path.size() < 2 || path[0] != '/' || path.back() == '/')
    return fail(fmt::format("path {:?} is not absolute", path));
  if (tree.files.contains(path) || tree.folders.contains(path))
    return fail(fmt::format("path {:?} is given twice", path));
  addFolder(tree, parentOf(path));
  tree.folders[parentOf(path)].push_back(nameOf(path));
  tree.files[path] = std::move(file);
  return {};
}

Result<json> readManifest(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) return fail("cannot open");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    return fail(e.what());
  }
}

Result<void> addFromManifest(AfcTree& tree, const json& m, const std::string& osVersion,
                             std::int64_t defaultTime) {
  static const json kNone = json::array();
  for (const json& f : m.contains("folders") ? m.at("folders") : kNone)
    addFolder(tree, f.get<std::string>());
  for (const json& log : m.contains("logs") ? m.at("logs") : kNone) {
    const std::string path = log.at("path").get<std::string>();
    std::string timestamp;
    std::optional<std::int64_t> named = dateInName(nameOf(path), &timestamp);
    AfcFile file;
    if (log.contains("modified")) {
      VK_ASSIGN_OR_RETURN(file.mtimeNanos, parseTime(log.at("modified").get<std::string>()));
    } else {
      file.mtimeNanos = named.value_or(defaultTime);
    }
    if (timestamp.empty()) {
      std::time_t secs = file.mtimeNanos / kNanos;
      std::tm t = utcCalendar(secs).value_or(std::tm{});
      timestamp = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.00 +0000", t.tm_year + 1900,
                              t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    }
    std::map<std::string, std::int64_t> battery;
    if (log.contains("battery"))
      for (const auto& [k, v] : log.at("battery").items()) battery[k] = v.get<std::int64_t>();
    const std::uint64_t size = log.at("size").get<std::uint64_t>();
    file.generated =
        std::make_shared<GeneratedLog>(nameOf(path), timestamp, osVersion, size, battery);
    file.size = size;
    VK_TRY(addFile(tree, path, std::move(file)));
  }
  // Panic logs dated before the day the phone is loaded, so that their age at an inspection is
  // about what the fixture says, and two simulators loaded on one day serve the same names:
  // "count" logs "every" apart, the newest "newest" before that day's start (UTC).
  const auto loaded = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  int serial = 0;
  for (const json& p : m.contains("panics") ? m.at("panics") : kNone) {
    VK_ASSIGN_OR_RETURN(auto newest, parseDuration(p.value("newest", "0s")));
    VK_ASSIGN_OR_RETURN(auto every, parseDuration(p.value("every", "0s")));
    const std::string folder = p.value("folder", "/");
    for (int i = 0; i < p.value("count", 1); ++i) {
      const auto when =
          std::chrono::time_point_cast<std::chrono::seconds>(loaded - newest - every * i);
      auto text = std::make_shared<const std::string>(
          panicLogFile({.when = when,
                        .osVersion = osVersion,
                        .product = p.at("product").get<std::string>(),
                        .panicString = p.at("panicString").get<std::string>(),
                        .textBody = p.value("textBody", false),
                        .serial = ++serial}));
      AfcFile file;
      file.size = text->size();
      file.made = std::move(text);
      file.mtimeNanos =
          std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
      VK_TRY(
          addFile(tree, (folder == "/" ? "" : folder) + "/" + panicLogName(when), std::move(file)));
    }
  }
  return {};
}

}  // namespace

Result<Bytes> AfcFile::read(std::uint64_t offset, std::size_t n) const {
  if (generated) return generated->read(offset, n);
  if (made) {
    const std::uint64_t end = std::min<std::uint64_t>(size, offset + n);
    Bytes out;
    for (std::uint64_t at = offset; at < end; ++at)
      out.push_back(at < made->size() ? static_cast<std::uint8_t>((*made)[at])
                                      : static_cast<std::uint8_t>(fill));
    return out;
  }
  std::ifstream in(disk, std::ios::binary);
  if (!in) return fail(fmt::format("{}: cannot open", disk.string()));
  Bytes out(
      static_cast<std::size_t>(std::min<std::uint64_t>(n, size > offset ? size - offset : 0)));
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

const AfcFile* AfcTree::file(const std::string& path) const {
  auto it = files.find(path);
  return it == files.end() ? nullptr : &it->second;
}

Result<AfcTree> loadAfcTree(const std::filesystem::path& root,
                            const std::filesystem::path& manifest, const std::string& osVersion) {
  AfcTree tree;
  tree.folders["/"];
  json m = json::object();
  if (std::filesystem::exists(manifest)) {
    auto read = readManifest(manifest);
    if (!read) return failWrap(manifest.string(), read.error());
    m = std::move(*read);
  }
  try {
    VK_ASSIGN_OR_RETURN(std::int64_t defaultTime,
                        parseTime(m.value("defaultModified", std::string(kDefaultModified))));
    tree.folderMtimeNanos = defaultTime;
    std::map<std::string, std::int64_t> modified;
    if (m.contains("modified"))
      for (const auto& [path, when] : m.at("modified").items()) {
        VK_ASSIGN_OR_RETURN(modified[path], parseTime(when.get<std::string>()));
      }

    if (std::filesystem::exists(root)) {
      std::vector<std::filesystem::path> found;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        found.push_back(entry.path());
      std::sort(found.begin(), found.end());
      for (const auto& p : found) {
        const std::string path = "/" + std::filesystem::relative(p, root).generic_string();
        if (std::filesystem::is_directory(p)) {
          addFolder(tree, path);
          continue;
        }
        AfcFile file;
        file.disk = p;
        file.size = std::filesystem::file_size(p);
        auto given = modified.find(path);
        file.mtimeNanos = given != modified.end()
                              ? given->second
                              : dateInName(nameOf(path), nullptr).value_or(defaultTime);
        VK_TRY(addFile(tree, path, std::move(file)));
      }
    }
    if (auto r = addFromManifest(tree, m, osVersion, defaultTime); !r)
      return failWrap(manifest.string(), r.error());
  } catch (const json::exception& e) {
    return fail(fmt::format("{}: {}", manifest.string(), e.what()));
  } catch (const std::filesystem::filesystem_error& e) {
    return fail(fmt::format("{}: {}", root.string(), e.what()));
  }
  for (auto& [path, names] : tree.folders) std::sort(names.begin(), names.end());
  return tree;
}

}  // namespace velkaro::devsim
