// The file conduit (AFC) as the phone serves it: packets with the "CFA6LPAA" header, numbered in
// sequence by the host, for directory listings, file information and reading files.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>

#include "devsim/service_connection.h"
#include "devsim/services.h"

namespace velkaro::devsim {
namespace {

constexpr std::string_view kMagic = "CFA6LPAA";
constexpr std::uint64_t kHeader = 40;
// Far above any request a host sends (a path and two numbers).
constexpr std::uint64_t kMaxRequest = 1u << 20;
// The most one read answers with, as on the phone.
constexpr std::uint64_t kMaxRead = 4u << 20;

enum : std::uint64_t {
  OpStatus = 1,
  OpData = 2,
  OpReadDir = 3,
  OpFileInfo = 10,
  OpFileOpen = 13,
  OpFileOpenResult = 14,
  OpFileRead = 15,
  OpFileClose = 20,
};

enum : std::uint64_t {
  StatusSuccess = 0,
  StatusInvalidArgument = 7,
  StatusNotFound = 8,
  StatusIsDirectory = 9,
  StatusPermissionDenied = 10,
  StatusNotSupported = 15,
};

std::uint64_t le64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

void putLE64(Bytes& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Request {
  std::uint64_t number = 0;
  std::uint64_t op = 0;
  Bytes params;
};

struct Answer {
  std::uint64_t op = OpStatus;
  Bytes params;
  Bytes data;
};

Answer status(std::uint64_t code) {
  Answer a;
  putLE64(a.params, code);
  return a;
}

Answer dataAnswer(std::string_view text) { return {OpData, {}, Bytes(text.begin(), text.end())}; }

class Conduit {
 public:
  Conduit(ServiceConnection& c, const AfcTree& tree) : c(c), tree(tree) {}

  void serve() {
    while (auto req = read()) {
      Answer a = answer(*req);
      if (!send(req->number, a)) return;
    }
    if (endedCleanly && !handles.empty())
      c.protocolError(fmt::format("{} file handles left open", handles.size()));
  }

 private:
  std::optional<Request> read() {
    std::array<std::uint8_t, kHeader> h{};
    if (auto got = c.stream.readFull(h); !got) {
      endedCleanly = is(got.error(), ErrEOF);
      if (!endedCleanly && !is(got.error(), ErrClosed))
        c.protocolError(fmt::format("reading packet: {}", got.error().text()));
      return std::nullopt;
    }
    Request r{le64(h.data() + 24), le64(h.data() + 32), {}};
    const std::uint64_t entire = le64(h.data() + 8), thisLength = le64(h.data() + 16);
    if (std::string_view(reinterpret_cast<const char*>(h.data()), 8) != kMagic) {
      c.protocolError("packet without the CFA6LPAA magic");
      return std::nullopt;
    }
    // The host's requests carry their parameters in the header and no data.
    if (thisLength < kHeader || entire != thisLength || thisLength > kMaxRequest) {
      c.protocolError(fmt::format("request lengths {}/{}", thisLength, entire));
      return std::nullopt;
    }
    if (r.number != lastNumber + 1) {
      c.protocolError(fmt::format("packet number {} after {}", r.number, lastNumber));
      return std::nullopt;
    }
    lastNumber = r.number;
    r.params.resize(thisLength - kHeader);
    if (auto got = c.stream.readFull(r.params); !got) {
      c.protocolError(fmt::format("reading packet {}: {}", r.number, got.error().text()));
      return std::nullopt;
    }
    return r;
  }

  bool send(std::uint64_t number, const Answer& a) {
    Bytes out(kMagic.begin(), kMagic.end());
    putLE64(out, kHeader + a.params.size() + a.data.size());
    putLE64(out, kHeader + a.params.size());
    putLE64(out, number);
    putLE64(out, a.op);
    out.insert(out.end(), a.params.begin(), a.params.end());
    out.insert(out.end(), a.data.begin(), a.data.end());
    return c.replyBytes(out);
  }

  // A NUL-terminated path from `at` that fills the rest of the parameters.
  std::optional<std::string> path(const Request& r, std::size_t at) {
    if (r.params.size() <= at || r.params.back() != 0) {
      c.protocolError(fmt::format("operation {} without a NUL-terminated path", r.op));
      return std::nullopt;
    }
    std::string p(r.params.begin() + static_cast<std::ptrdiff_t>(at), r.params.end() - 1);
    if (p.find('\0') != std::string::npos) {
      c.protocolError(fmt::format("operation {} with a NUL inside the path", r.op));
      return std::nullopt;
    }
    // The phone takes "/Analytics/" as "/Analytics".
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  }

  Answer answer(const Request& r) {
    switch (r.op) {
      case OpReadDir:
        return readDir(r);
      case OpFileInfo:
        return fileInfo(r);
      case OpFileOpen:
        return open(r);
      case OpFileRead:
        return readFile(r);
      case OpFileClose:
        return close(r);
      default:
        c.protocolError(fmt::format("operation {} that this client never sends", r.op));
        return status(StatusNotSupported);
    }
  }

  Answer readDir(const Request& r) {
    auto p = path(r, 0);
    if (!p) return status(StatusInvalidArgument);
    auto folder = tree.folders.find(*p);
    if (folder == tree.folders.end())
      return status(tree.file(*p) ? StatusInvalidArgument : StatusNotFound);
    std::string names{".\0..\0", 5};
    for (const std::string& n : folder->second) {
      names += n;
      names += '\0';
    }
    return dataAnswer(names);
  }

  Answer fileInfo(const Request& r) {
    auto p = path(r, 0);
    if (!p) return status(StatusInvalidArgument);
    std::uint64_t size;
    std::int64_t mtime;
    const char* kind;
    if (auto folder = tree.folders.find(*p); folder != tree.folders.end()) {
      size = 32 * (folder->second.size() + 2);
      mtime = tree.folderMtimeNanos;
      kind = "S_IFDIR";
    } else if (const AfcFile* f = tree.file(*p)) {
      size = f->size;
      mtime = f->mtimeNanos;
      kind = "S_IFREG";
    } else {
      return status(StatusNotFound);
    }
    std::string info = fmt::format(
        "st_size{0}{1}{0}st_blocks{0}{2}{0}st_nlink{0}1{0}st_ifmt{0}{3}"
        "{0}st_mtime{0}{4}{0}st_birthtime{0}{4}{0}",
        '\0', size, (size + 4095) / 4096 * 8, kind, mtime);
    return dataAnswer(info);
  }

  Answer open(const Request& r) {
    if (r.params.size() < 8) {
      c.protocolError("open without a mode");
      return status(StatusInvalidArgument);
    }
    auto p = path(r, 8);
    if (!p) return status(StatusInvalidArgument);
    if (std::uint64_t mode = le64(r.params.data()); mode != 1) {
      c.protocolError(fmt::format("open {} with mode {} (this client only reads)", *p, mode));
      return status(StatusPermissionDenied);
    }
    if (tree.isFolder(*p)) return status(StatusIsDirectory);
    const AfcFile* f = tree.file(*p);
    if (!f) return status(StatusNotFound);
    const std::uint64_t handle = nextHandle++;
    handles[handle] = {f, 0};
    Answer a{OpFileOpenResult, {}, {}};
    putLE64(a.params, handle);
    return a;
  }

  Answer readFile(const Request& r) {
    if (r.params.size() != 16) {
      c.protocolError("read needs a handle and a length");
      return status(StatusInvalidArgument);
    }
    auto h = handles.find(le64(r.params.data()));
    if (h == handles.end()) {
      c.protocolError(fmt::format("read of handle {} that is not open", le64(r.params.data())));
      return status(StatusInvalidArgument);
    }
    const std::uint64_t want = std::min(le64(r.params.data() + 8), kMaxRead);
    auto bytes = h->second.file->read(h->second.position, static_cast<std::size_t>(want));
    if (!bytes) {
      c.protocolError(fmt::format("fixture file: {}", bytes.error().text()));
      return status(StatusInvalidArgument);
    }
    h->second.position += bytes->size();
    return {OpData, {}, std::move(*bytes)};
  }

  Answer close(const Request& r) {
    if (r.params.size() != 8 || !handles.erase(le64(r.params.data()))) {
      c.protocolError("close of a handle that is not open");
      return status(StatusInvalidArgument);
    }
    return status(StatusSuccess);
  }

  struct Handle {
    const AfcFile* file;
    std::uint64_t position;
  };

  ServiceConnection& c;
  const AfcTree& tree;
  std::uint64_t lastNumber = 0;
  bool endedCleanly = false;  // the host closed the connection between requests
  std::uint64_t nextHandle = 1;
  std::map<std::uint64_t, Handle> handles;
};

}  // namespace

void serveFileConduit(ServiceConnection& c, const AfcTree& tree) { Conduit(c, tree).serve(); }

}  // namespace velkaro::devsim
