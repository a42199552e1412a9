#include "cli/run.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <optional>

#include "base/file_name.h"
#include "base/flags.h"
#include "cli/batch_mode.h"
#include "cli/dump_mode.h"
#include "cli/history_mode.h"
#include "cli/interface_language.h"
#include "cli/list_mode.h"
#include "cli/report_mode.h"
#include "cli/station_mode.h"
#include "cli/verify_mode.h"
#include "cli/window_mode.h"
#include "devtable/current.h"
#include "devtable/find.h"
#include "inspect/record/error_text.h"
#include "inspect/reference/panic_signatures.h"
#include "locales/locales.h"

#ifndef VELKARO_BUNDLE_ID
#define VELKARO_BUNDLE_ID "app.velkaro.inspector"
#endif

namespace velkaro::cli {
namespace {

struct Options {
  bool list = false;
  bool report = false;
  bool json = false;
  bool html = false;
  bool mask = false;
  std::string udid;
  std::string dumpPath;
  std::string lang;
  bool all = false;
  std::string outDir;
  bool noHistory = false;
  bool history = false;
  bool compare = false;
  std::string since;
  std::string serial;
  bool historyClear = false;
  bool stationKey = false;
  std::string stationKeyImport;
  std::string stationName;
  std::string trustKey;
  std::string verify;
  // A list, so that an empty code (a camera that read nothing) is told from no -verify-code.
  std::vector<std::string> verifyCode;
  std::string imei;
};

void print(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

// Every mode's failure ends here: the user's sentence in the chosen language, status 1.
int errorExit(const std::string& lang, const Error& err, const Io& io) {
  print(io.err, locales::In(lang).CliError(inspect::ErrorText(lang, err)) + "\n");
  return 1;
}

// A bad table file is reported and replaced by the built-in table; it never stops the program.
void loadDeviceTable(const std::string& systemLang, const Io& io) {
  devtable::Found found = devtable::Find();
  if (found.error)
    print(io.err, locales::In(systemLang).CliTableUnread(found.path, found.error->text()) + "\n");
  if (found.table) devtable::SetCurrent(std::move(*found.table));
  auto signatures = inspect::FindPanicSignatures(inspect::PanicSignaturePaths());
  if (signatures.error)
    print(io.err,
          locales::In(systemLang).CliPanicTableUnread(signatures.path, signatures.error->text()) +
              "\n");
  if (signatures.table) inspect::SetCurrentPanicSignatures(std::move(*signatures.table));
}

std::optional<std::int64_t> sinceID(const std::string& text) {
  std::int64_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

// The combinations of -all and -out that make no sense, as the sentence that says why.
std::optional<std::string> batchMisuse(const Options& opt, const locales::Messages& m) {
  if (opt.all && opt.outDir.empty()) return m.CliAllNeedsOut();
  if (opt.all && !opt.udid.empty()) return m.CliAllWithUDID();
  if (opt.all && !opt.report && !opt.json && !opt.html) return m.CliAllNeedsReport();
  if (!opt.all && !opt.outDir.empty()) return m.CliOutNeedsAll();
  return std::nullopt;
}

// The history flags that make no sense, as the sentence that says why. An empty -udid or -serial
// (a script's variable that came out empty) would name every phone, so -history-clear would
// delete them all: a phone is named by a value, and all phones by leaving both flags out.
std::optional<std::string> historyMisuse(const Options& opt, const FlagSet& flags,
                                         const locales::Messages& m) {
  const bool historyMode = opt.history || opt.compare || opt.historyClear;
  if (historyMode &&
      ((flags.given("udid") && opt.udid.empty()) || (flags.given("serial") && opt.serial.empty())))
    return m.CliEmptyPhone();
  if (!opt.since.empty() && !opt.compare) return m.CliSinceNeedsCompare();
  if (!opt.since.empty() && !sinceID(opt.since)) return m.CliSinceNotNumber();
  const bool verifying = !opt.verify.empty() || !opt.verifyCode.empty();
  if (!opt.serial.empty() && !opt.history && !opt.compare && !opt.historyClear && !verifying)
    return m.CliSerialNeedsHistory();
  if (!opt.verify.empty() && !opt.verifyCode.empty()) return m.CliVerifyBoth();
  if (!opt.imei.empty() && !verifying) return m.CliIMEINeedsVerify();
  return std::nullopt;
}

}  // namespace

usbmux::Settings clientSettings(usbmux::Endpoint address) {
  return {.Address = std::move(address), .ProgName = "velkaro", .BundleID = VELKARO_BUNDLE_ID};
}

int run(const std::vector<std::string>& args, const Io& io) {
  if (auto loaded = locales::Load(); !loaded) {
    print(io.err, loaded.error().text() + "\n");
    return 1;
  }

  const std::string systemLang =
      locales::ChooseLanguage(systemLanguages(io.env, interfaceLanguages()));

  Options opt;
  FlagSet flags;
  auto help = [&](const char* key) { return locales::Format(systemLang, key); };
  flags.addBool("list", &opt.list, help("cliList"));
  flags.addBool("report", &opt.report, help("cliReport"));
  flags.addBool("json", &opt.json, help("cliJSON"));
  flags.addBool("html", &opt.html, help("cliHTML"));
  flags.addBool("mask", &opt.mask, help("cliMask"));
  flags.addString("udid", &opt.udid, help("cliUDID"));
  flags.addString("dump-ioreg", &opt.dumpPath, help("cliDump"));
  flags.addString("lang", &opt.lang, help("cliLang"));
  flags.addBool("all", &opt.all, help("cliAll"));
  flags.addString("out", &opt.outDir, help("cliOut"));
  flags.addBool("no-history", &opt.noHistory, help("cliNoHistory"));
  flags.addBool("history", &opt.history, help("cliHistory"));
  flags.addBool("compare", &opt.compare, help("cliCompare"));
  flags.addString("since", &opt.since, help("cliSince"));
  flags.addString("serial", &opt.serial, help("cliSerial"));
  flags.addBool("history-clear", &opt.historyClear, help("cliHistoryClear"));
  flags.addBool("station-key", &opt.stationKey, help("cliStationKey"));
  flags.addString("station-key-import", &opt.stationKeyImport, help("cliStationKeyImport"));
  flags.addString("station-name", &opt.stationName, help("cliStationName"));
  flags.addString("trust-key", &opt.trustKey, help("cliTrustKey"));
  flags.addString("verify", &opt.verify, help("cliVerify"));
  flags.addStrings("verify-code", &opt.verifyCode, help("cliVerifyCode"));
  flags.addString("imei", &opt.imei, help("cliIMEI"));
  switch (flags.parse(args)) {
    case FlagSet::Outcome::Help:
      print(io.out, flags.usage("velkaro"));
      return 0;
    case FlagSet::Outcome::Bad:
      print(io.err, flags.complaint() + "\n" + flags.usage("velkaro"));
      return 2;
    case FlagSet::Outcome::Parsed:
      break;
  }
  if (auto misuse = historyMisuse(opt, flags, locales::In(systemLang))) {
    print(io.err, *misuse + "\n" + flags.usage("velkaro"));
    return 2;
  }
  if (auto misuse = batchMisuse(opt, locales::In(systemLang))) {
    print(io.err, *misuse + "\n" + flags.usage("velkaro"));
    return 2;
  }

  loadDeviceTable(systemLang, io);

  const std::string lang = opt.lang.empty() ? systemLang : locales::ChooseLanguage({opt.lang});

  if (opt.list) {
    if (auto r = listDevices(io.mux, io.out); !r) return errorExit(lang, r.error(), io);
    return 0;
  }
  if (!opt.dumpPath.empty()) {
    if (auto r = dumpIORegistry(lang, opt.udid, opt.dumpPath, io); !r)
      return errorExit(lang, r.error(), io);
    return 0;
  }
  if (!opt.verify.empty() || !opt.verifyCode.empty())
    return verifyReport(lang,
                        {.file = opt.verify,
                         .code = opt.verifyCode.empty() ? std::string() : opt.verifyCode.back(),
                         .serial = opt.serial,
                         .imei = opt.imei},
                        io);
  if (!opt.stationKeyImport.empty()) {
    if (auto r = importStationKey(lang, pathFromUtf8(opt.stationKeyImport), io); !r)
      return errorExit(lang, r.error(), io);
    return 0;
  }
  if (!opt.trustKey.empty()) {
    if (auto r = trustStationKey(lang, pathFromUtf8(opt.trustKey), io); !r)
      return errorExit(lang, r.error(), io);
    return 0;
  }
  if (!opt.stationName.empty()) {
    if (auto r = nameStation(lang, opt.stationName, io); !r) return errorExit(lang, r.error(), io);
    return 0;
  }
  if (opt.stationKey) {
    if (auto r = showStationKey(io); !r) return errorExit(lang, r.error(), io);
    return 0;
  }
  const HistoryRequest asked{.filter = {.udid = opt.udid, .serial = opt.serial},
                             .json = opt.json,
                             .since = sinceID(opt.since)};
  if (opt.historyClear) {
    if (auto r = clearHistory(lang, asked, io); !r) return errorExit(lang, r.error(), io);
    return 0;
  }
  if (opt.history) {
    if (auto r = listHistory(lang, asked, io); !r) return errorExit(lang, r.error(), io);
    return 0;
  }
  if (opt.compare) {
    if (auto r = compareHistory(lang, asked, io); !r) return errorExit(lang, r.error(), io);
    return 0;
  }
  const bool reportMode = opt.report || opt.json || opt.html;
  // JSON is the record with every raw value: masking it would make it lie about the phone.
  if (reportMode && opt.mask && opt.json) print(io.err, locales::In(lang).CliJSONUnmasked() + "\n");
  if (reportMode && opt.all) {
    auto r = inspectAll(lang,
                        {.text = opt.report,
                         .json = opt.json,
                         .html = opt.html,
                         .mask = opt.mask,
                         .folder = pathFromUtf8(opt.outDir),
                         .keep = !opt.noHistory},
                        io);
    if (!r) return errorExit(lang, r.error(), io);
    return *r ? 0 : 1;
  }
  if (reportMode) {
    // One phone, one document: JSON when asked for, else the HTML page, else the text.
    const ReportForm form = opt.json   ? ReportForm::JSON
                            : opt.html ? ReportForm::HTML
                                       : ReportForm::Text;
    if (auto r = cli(lang, opt.udid, {form, opt.mask}, io, stoppableWait, !opt.noHistory); !r)
      return errorExit(lang, r.error(), io);
    return 0;
  }
  return runWindow(lang, io);
}

}  // namespace velkaro::cli
