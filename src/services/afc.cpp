/*
 * Carries out directory listings, file information and bounded file reads as request and answer
 * pairs on one stream. The public operations encode their parameters, pass them to exchange and
 * decode the packet that comes back. The packet counter and the broken and closed flags are shared
 * by them all, so a failure in one operation can shut out the later ones.
 */
#include "services/afc.h"

#include <fmt/format.h>

#include <charconv>

#include "services/errors.h"

namespace velkaro::services {
namespace {

Bytes pathParams(std::string_view path) {
  Bytes out(path.begin(), path.end());
  out.push_back(0);
  return out;
}

// NUL-separated strings, empty pieces dropped.
std::vector<std::string> splitNul(ByteView data) {
  std::vector<std::string> out;
  std::string_view rest = asChars(data);
  while (!rest.empty()) {
    std::size_t end = rest.find('\0');
    std::string_view piece = rest.substr(0, end);
    if (!piece.empty()) out.emplace_back(piece);
    // The last string may lack its NUL; it has been kept by now and nothing follows it.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

template <typename T>
T parseDecimal(std::string_view s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number in range: "12x", an empty string or an overflow gives 0, not a
  // partial value.
  if (ec != std::errc() || end != s.data() + s.size()) return T{};
  return v;
}

}  // namespace

AFC::AFC(std::unique_ptr<Stream> s) : s(std::move(s)) {}

AFC::~AFC() { Close(); }

AFC NewAFC(std::unique_ptr<Stream> s) { return AFC(std::move(s)); }

// May be called repeatedly, and runs again from the destructor. The null check covers a moved-from
// object, whose stream now belongs to another AFC.
void AFC::Close() {
  if (s && !closed) s->close();
  closed = true;
}

Result<afc::Packet> AFC::exchange(std::uint64_t op, ByteView params) {
  if (broken || closed || !s) return fail(ErrServiceUnusable);
  // The lambda gathers the early returns of the macros in one place, so the check below sees each
  // failure and can set broken.
  auto answer = [&]() -> Result<afc::Packet> {
    DeadlineScope deadline(*s, kAFCTimeout);
    ++packetNumber;
    VK_TRY(s->writeAll(afc::encodeRequest(packetNumber, op, params)));
    VK_ASSIGN_OR_RETURN(afc::Packet p, afc::readAnswer(*s, packetNumber));
    // A status with code 0 means success and is returned like any other packet.
    if (p.op == afc::OpStatus) {
      if (p.params.size() < 8) return fail("afc: short status");
      if (std::uint64_t code = afc::getLE64(p.params, 0); code != 0) return fail(afcError(code));
    }
    return p;
  }();
  // An AFCError comes from an answer that was read whole, so the next packet starts where
  // expected. After other errors the position in the stream is uncertain.
  if (!answer && !as<AFCError>(answer.error())) broken = true;
  return answer;
}

Result<std::vector<std::string>> AFC::ReadDir(std::string_view path) {
  auto answer = exchange(afc::OpReadDir, pathParams(path));
  if (!answer) return failWrap(fmt::format("afc readdir {}", path), answer.error());
  std::vector<std::string> names = splitNul(answer->data);
  std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
  return names;
}

Result<FileInfo> AFC::Stat(std::string_view path) {
  auto answer = exchange(afc::OpFileInfo, pathParams(path));
  if (!answer) return failWrap(fmt::format("afc stat {}", path), answer.error());
  const std::vector<std::string> pieces = splitNul(answer->data);
  FileInfo info;
  // Keys and values alternate, as in st_size, 5120, st_ifmt, S_IFDIR. A last key without a value
  // is ignored, and fields that are not named keep their defaults.
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    const std::string& key = pieces[i];
    const std::string& value = pieces[i + 1];
    if (key == "st_size") {
      info.Size = parseDecimal<std::uint64_t>(value);
    } else if (key == "st_mtime") {
      info.Modified = std::chrono::system_clock::time_point(
          std::chrono::duration_cast<std::chrono::system_clock::duration>(
              std::chrono::nanoseconds(parseDecimal<std::int64_t>(value))));
    } else if (key == "st_ifmt") {
      info.IsDir = value == "S_IFDIR";
    }
  }
  return info;
}

Result<Bytes> AFC::ReadFile(std::string_view path, std::uint64_t limit) {
  Bytes openParams;
  afc::putLE64(openParams, 1);  // read only
  openParams.insert(openParams.end(), path.begin(), path.end());
  openParams.push_back(0);
  auto opened = exchange(afc::OpFileOpen, openParams);
  if (!opened) return failWrap(fmt::format("afc open {}", path), opened.error());
  if (opened->params.size() < 8) return fail(fmt::format("afc open {}: no handle", path));
  const std::uint64_t handle = afc::getLE64(opened->params, 0);

  Bytes handleParams;
  afc::putLE64(handleParams, handle);
  // Reading sits in a lambda so that the close request below follows success and failure alike. On
  // a broken conduit that request returns at once without touching the stream.
  auto contents = [&]() -> Result<Bytes> {
    Bytes readParams = handleParams;
    afc::putLE64(readParams, kAFCReadChunk);
    Bytes out;
    // Each read asks for a full chunk, whatever is left of the limit: with a limit of 1.5 MiB, a
    // longer file read in full chunks yields 2 MiB. A limit of 0 reads nothing.
    while (out.size() < limit) {
      auto chunk = exchange(afc::OpFileRead, readParams);
      if (!chunk) return failWrap(fmt::format("afc read {}", path), chunk.error());
      if (chunk->data.empty()) break;
      // exchange accepted this answer as well formed, so broken must be set here by hand.
      if (chunk->data.size() > kAFCReadChunk) {
        // More than was asked for is out of protocol, and would let a phone push any amount
        // past the caller's limit.
        broken = true;
        return fail(fmt::format("afc read {}: afc: answer of {} bytes to a read of {}", path,
                                chunk->data.size(), kAFCReadChunk));
      }
      out.insert(out.end(), chunk->data.begin(), chunk->data.end());
    }
    return out;
  }();
  (void)exchange(afc::OpFileClose, handleParams);
  return contents;
}

}  // namespace velkaro::services
