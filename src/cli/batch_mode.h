// -all: every phone the multiplexer lists is opened, paired when needed and inspected at the same
// time, each on a worker thread of its own, and each finished phone's report is left in a folder
// as the same text, JSON or HTML page the single-phone report command prints.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.h"
#include "cli/open_device.h"
#include "cli/run.h"

namespace velkaro::cli {

struct BatchRequest {
  bool text = false;
  bool json = false;
  bool html = false;
  bool mask = false;  // masks the text and the HTML page, never the JSON
  std::filesystem::path folder;
  bool keep = true;  // each phone's report is kept in the history
};

// Progress goes to io.err (a live block on a terminal, plain lines otherwise) and the summary to
// io.out. Gives whether every phone was inspected and its files written; a phone that fails
// stops no other. An error means nothing was inspected: the folder cannot take files (checked
// before any phone is touched), the multiplexer cannot be reached, or no phone is attached.
Result<bool> inspectAll(std::string_view lang, const BatchRequest& request, const Io& io,
                        const Wait& wait = stoppableWait);

}  // namespace velkaro::cli
