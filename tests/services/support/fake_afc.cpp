/*
 * Plays the device's end of a file conduit connection: it reads one request at a time, checks its
 * framing, and answers from the maps the test filled in. A request with broken framing ends the
 * session, while a wrong number, handle or read length is only noted and serving goes on. Opening
 * a file hands out a handle that holds a path and a read position; reads advance it and closing
 * removes it. The mutex guards handles, opened paths and faults, since tests read them from
 * another thread.
 */
#include "fake_afc.h"

#include <fmt/format.h>

#include "afc_wire.h"

namespace velkaro::services::testing {
namespace {

// Takes the text from offset `from` up to the first NUL, or to the end if there is none. The
// offset is clamped because subspan must not start past the end: 3 bytes of parameters with offset
// 8 give an empty path.
std::string pathOf(ByteView params, std::size_t from) {
  std::string_view text = asChars(params.subspan(std::min(from, params.size())));
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace

// Takes the lock itself, so it must not be called while `mu` is held; the later part of serve()
// adds to `faults` directly for that reason.
void FakeAFC::problem(std::string what) {
  std::lock_guard lock(mu);
  faults.push_back(std::move(what));
}

std::vector<std::string> FakeAFC::opened() const {
  std::lock_guard lock(mu);
  return openedPaths;
}

std::vector<std::string> FakeAFC::problems() const {
  std::lock_guard lock(mu);
  return faults;
}

int FakeAFC::openHandles() const {
  std::lock_guard lock(mu);
  return static_cast<int>(handles.size());
}

void FakeAFC::serve(Stream& s) {
  // Packet numbers start at 1 and handles at 100 on each connection.
  std::uint64_t expected = 1;
  std::uint64_t nextHandle = 100;
  for (;;) {
    Bytes header(40);
    if (!s.readFull(header)) return;
    const std::uint64_t entire = afc::getLE64(header, 8);
    const std::uint64_t thisLength = afc::getLE64(header, 16);
    const std::uint64_t number = afc::getLE64(header, 24);
    const std::uint64_t op = afc::getLE64(header, 32);
    if (asChars(ByteView(header).first(8)) != "CFA6LPAA") return problem("bad magic");
    // Equal lengths mean that a request carries no data after its parameters. The range check also
    // keeps the subtraction of 40 below from wrapping and limits the allocation.
    if (entire != thisLength || thisLength < 40 || thisLength > 4096)
      return problem(fmt::format("request lengths {}/{}", thisLength, entire));
    // A gap is noted once and then followed: after packet 1, a packet 5 gives "packet 5 after 1",
    // and 6 is then accepted.
    if (number != expected) problem(fmt::format("packet {} after {}", number, expected - 1));
    expected = number + 1;
    Bytes params(thisLength - 40);
    if (!s.readFull(params)) return problem("short request");

    // The answer starts as status 0, success; the branches below change only what differs.
    AnswerSpec answer{number, afc::OpStatus, status(0), {}};
    // An open request has 8 bytes of mode before the path. For reads and closes this text is
    // meaningless, but the failure check below ignores it for them.
    std::string path = op == afc::OpFileOpen ? pathOf(params, 8) : pathOf(params, 0);
    std::lock_guard lock(mu);
    auto failure = failing.find(path);
    // Scripted failures come before the lookup, so a path can fail whether or not it exists.
    if ((op == afc::OpReadDir || op == afc::OpFileInfo || op == afc::OpFileOpen) &&
        failure != failing.end()) {
      answer.params = status(failure->second);
    } else if (op == afc::OpReadDir) {
      auto f = folders.find(path);
      if (f == folders.end()) {
        answer.params = status(8);
      } else {
        answer.op = 4;  // data
        // The status code filled in above must go, or it would be sent in front of the names.
        answer.params.clear();
        for (std::string_view name : {".", ".."})
          answer.data.insert(answer.data.end(), name.begin(), name.end()), answer.data.push_back(0);
        for (const std::string& name : f->second)
          answer.data.insert(answer.data.end(), name.begin(), name.end()), answer.data.push_back(0);
      }
    } else if (op == afc::OpFileInfo) {
      auto f = files.find(path);
      if (folders.contains(path)) {
        answer.op = 2;
        answer.params.clear();
        answer.data = nulJoined({"st_size", "160", "st_ifmt", "S_IFDIR", "st_nlink", "5"});
      } else if (f == files.end()) {
        answer.params = status(8);
      } else {
        answer.op = 2;
        answer.params.clear();
        // A reported size lets the information disagree with the contents, as when a file grows or
        // shrinks between the two requests.
        const std::string size =
            std::to_string(f->second.reportedSize.value_or(f->second.contents.size()));
        const std::string mtime = std::to_string(f->second.mtimeNanos);
        answer.data = nulJoined({"st_size", size, "st_blocks", "8", "st_nlink", "1", "st_ifmt",
                                 "S_IFREG", "st_mtime", mtime, "st_birthtime", mtime});
      }
    } else if (op == afc::OpFileOpen) {
      if (params.size() < 8 || afc::getLE64(params, 0) != 1) faults.push_back("open not read-only");
      if (droppingOpen.contains(path)) {
        s.close();
        return;
      }
      if (auto f = failingOpen.find(path); f != failingOpen.end()) {
        answer.params = status(f->second);
      } else if (!files.contains(path)) {
        answer.params = status(8);
      } else {
        // Only successful opens are listed; refused and dropped ones are not.
        openedPaths.push_back(path);
        handles[nextHandle] = {path, 0};
        answer.op = 14;
        answer.params = le64(nextHandle++);
      }
    } else if (op == afc::OpFileRead) {
      // A read request is exactly 16 bytes, the handle and then the length.
      auto h = params.size() == 16 ? handles.find(afc::getLE64(params, 0)) : handles.end();
      if (h == handles.end()) {
        faults.push_back("read of an unknown handle");
        answer.params = status(9);
      } else {
        if (afc::getLE64(params, 8) != (1u << 20)) faults.push_back("read length is not 1 MiB");
        const Bytes& contents = files[h->second.first].contents;
        // With 1.5 MiB of contents and reads of 1 MiB, the answers hold 1 MiB, then 0.5 MiB, then
        // nothing, which marks the end of the file.
        const std::size_t from = std::min(h->second.second, contents.size());
        const std::size_t n =
            std::min<std::size_t>(contents.size() - from, afc::getLE64(params, 8));
        answer.op = 6;
        answer.params.clear();
        answer.data.assign(contents.begin() + static_cast<std::ptrdiff_t>(from),
                           contents.begin() + static_cast<std::ptrdiff_t>(from + n));
        h->second.second = from + n;
      }
    } else if (op == afc::OpFileClose) {
      // erase returns how many entries it removed, so closing the same handle twice is noted. The
      // answer is still status 0.
      if (params.size() != 8 || handles.erase(afc::getLE64(params, 0)) != 1)
        faults.push_back("close of an unknown handle");
    } else {
      faults.push_back(fmt::format("unexpected operation {}", op));
      answer.params = status(1);
    }
    if (!s.writeAll(encodeAnswer(answer))) return;
  }
}

}  // namespace velkaro::services::testing
