#include "cli/batch_progress.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "base/quote.h"
#include "cli/display_width.h"
#include "cli/terminal.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

class LiveBlock : public BatchProgress {
 public:
  LiveBlock(std::FILE* f, std::vector<PhoneLine> first) : err(f), lines(std::move(first)) {
    std::lock_guard hold(lock);
    redraw();
  }
  void show(std::size_t phone, const PhoneLine& line) override {
    std::lock_guard hold(lock);
    if (phone >= lines.size()) return;
    lines[phone] = line;
    redraw();
  }

 private:
  void redraw() {
    // Asked each time: the user may resize the terminal during a long batch.
    write(err, liveFrame(lines, drawn, terminalColumns(err)));
    drawn = lines.size();
  }

  std::mutex lock;
  std::FILE* err;
  std::vector<PhoneLine> lines;
  std::size_t drawn = 0;
};

class PlainLines : public BatchProgress {
 public:
  PlainLines(std::FILE* f, std::string_view l, std::size_t phones)
      : err(f), lang(l), shown(phones) {}
  void show(std::size_t phone, const PhoneLine& line) override {
    std::lock_guard hold(lock);
    // A new model or name alone is no news for someone reading a log.
    if (phone >= shown.size() || shown[phone] == line.state) return;
    shown[phone] = line.state;
    write(err, plainLine(lang, line) + "\n");
  }

 private:
  std::mutex lock;
  std::FILE* err;
  std::string lang;
  std::vector<std::string> shown;
};

}  // namespace

std::string liveFrame(const std::vector<PhoneLine>& lines, std::size_t drawn, std::size_t columns) {
  std::size_t nameWidth = 0;
  std::size_t modelWidth = 0;
  for (const PhoneLine& l : lines) {
    nameWidth = std::max(nameWidth, displayWidth(plainText(l.name)));
    modelWidth = std::max(modelWidth, displayWidth(plainText(l.model)));
  }
  // Cursor up, then for each line: back to its start and clear it (ECMA-48 CUU and EL).
  std::string frame = drawn > 0 ? fmt::format("\x1b[{}A", drawn) : "";
  const std::size_t room = columns > 1 ? columns - 1 : 1;
  for (const PhoneLine& l : lines) {
    const std::string text = padColumns(plainText(l.name), nameWidth) + "  " +
                             padColumns(plainText(l.model), modelWidth) + "  " + plainText(l.state);
    frame += "\r\x1b[2K" + fitColumns(text, room) + "\n";
  }
  return frame;
}

std::string plainLine(std::string_view lang, const PhoneLine& line) {
  return plainText(locales::In(lang).LabelValue(line.name, line.state));
}

std::unique_ptr<BatchProgress> makeProgress(std::FILE* err, std::string_view lang,
                                            std::vector<PhoneLine> first) {
  // A block taller than the screen cannot be redrawn in place: the cursor stops at the top.
  if (isTerminal(err) && first.size() < terminalRows(err))
    return std::make_unique<LiveBlock>(err, std::move(first));
  return std::make_unique<PlainLines>(err, lang, first.size());
}

}  // namespace velkaro::cli
