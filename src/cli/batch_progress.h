// Progress of a batch, which inspects several phones at once: on a terminal a live block with
// one line per phone redrawn in place, otherwise plain lines prefixed with the phone's name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::cli {

// What the progress shows of one phone. The texts may come from the phone; the progress shows
// them as plain text.
struct PhoneLine {
  std::string name{};
  std::string model{};
  std::string state{};  // the current stage, a pairing prompt, then the verdict or the failure
};

class BatchProgress {
 public:
  virtual ~BatchProgress() = default;
  // Phone `phone` (counted from 0) now reads `line`. Safe from any thread.
  virtual void show(std::size_t phone, const PhoneLine& line) = 0;
};

// One frame of the live block: the cursor moves up over the `drawn` lines of the previous frame,
// then each line is cleared and written again as name, model and state in aligned columns, cut
// to `columns` - 1 so that no line wraps and moves the block.
std::string liveFrame(const std::vector<PhoneLine>& lines, std::size_t drawn, std::size_t columns);

// The plain form of one change: "name: state" in `lang`.
std::string plainLine(std::string_view lang, const PhoneLine& line);

// The live block when `err` is a terminal with room for it, plain lines otherwise; `first` holds
// each phone's line before any change and is drawn at once on a terminal.
std::unique_ptr<BatchProgress> makeProgress(std::FILE* err, std::string_view lang,
                                            std::vector<PhoneLine> first);

}  // namespace velkaro::cli
