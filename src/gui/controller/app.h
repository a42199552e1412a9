// App: the window's controller. It follows the multiplexer's attach and detach notices, keeps one
// devState per attached device, and drives each through connecting, pairing, the first overview,
// inspection and report. Background tasks hand their results to the UI thread through one
// posting function; only the UI thread reads or writes the state.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "attest/station.h"
#include "attest/verify.h"
#include "base/error.h"
#include "base/wait.h"
#include "gui/controller/device_state.h"
#include "history/listed_inspection.h"
#include "history/location.h"
#include "inspect/analysis/report.h"
#include "usbmux/settings.h"

namespace velkaro::gui {

using Task = std::function<void()>;
// Hands a function to the UI thread; safe from any thread.
using Post = std::function<void(Task)>;

struct SaveRequest {
  std::string title;
  std::string proposedName;
  std::string textFilter;  // for *.txt
  std::string jsonFilter;  // for *.json
  std::string htmlFilter;  // for *.html
  std::string pdfFilter;   // for *.pdf
  std::string lang;        // of the dialog's own words
  // Asks for an existing report to open (text, JSON or HTML) instead of a name to save under.
  bool opening = false;
};
// Opens the save dialog on the UI thread and calls `done` there with the chosen path; empty when
// the user cancelled.
using SaveDialog = std::function<void(const SaveRequest&, std::function<void(std::string)> done)>;

// What the controller takes from its surroundings; tests replace the waits and the dialogs.
struct Environment {
  // The multiplexer to follow and the identity its requests carry.
  usbmux::Settings mux;
  Wait wait = stoppableWait;
  std::chrono::milliseconds muxRetry{3000};
  std::chrono::milliseconds relisten{1000};
  std::chrono::milliseconds pairingRetry{1500};
  SaveDialog saveDialog;
  std::function<Result<void>(const std::string& text)> setClipboard;
  // Called with the new language tag after setLocale changed it.
  std::function<void(const std::string&)> languageChanged;
  // Opens a web address in the user's browser.
  std::function<Result<void>(const std::string& url)> openUrl;
  // The variables that say where the history is (VELKARO_HISTORY and the data folders); without
  // it nothing is stored or read.
  history::Env history;
  // Whether Inspect keeps its inspection in the history, as the window remembers it, and what
  // remembers a change.
  bool keepHistory = true;
  std::function<void(bool)> keepHistoryChanged;
};

// The overview's detail dialogs and its list of stored inspections; at most one is open, and it
// belongs to the device it was opened for.
enum class DetailDialog { Details, Battery, Storage, ICloud, History };

// The stored inspections of the phone the history list was opened for, read off the UI thread.
struct HistoryList {
  bool loading = false;
  // The inspection chosen in it had been deleted from the history meanwhile.
  bool deleted = false;
  std::optional<Error> err;
  std::vector<history::Listed> rows;
};

// A report the verify dialog checked: the file's name (empty for a QR code's text) and the
// finding, or why the file could not be read.
struct CheckedReport {
  std::string name;
  attest::Verification verification;
  bool trusted = false;  // the signing key is this station's or one it trusts
  std::optional<std::string> unreadable;
};

class App : public QObject {
  Q_OBJECT
 public:
  App(std::string lang, Environment env, QObject* parent = nullptr);
  // Cancels every run; waits for the background tasks unless detachOnExit was set.
  ~App() override;

  // Starts the multiplexer watch.
  void startWatching();
  // When the process is about to end: device calls in progress are not waited for.
  void setDetachOnExit(bool detach) { detachOnExit = detach; }

  // State, UI thread only.
  const std::vector<std::shared_ptr<devState>>& devices() const { return list; }
  const std::string& selected() const { return selectedUDID; }
  // Background tasks whose threads have not been joined yet.
  std::size_t liveTasks() const { return tasks.size(); }
  const std::optional<Error>& muxErr() const { return muxError; }
  const std::string& language() const { return lang; }
  // The device the main pane shows: the selected one, else the first; null with none.
  std::shared_ptr<devState> shown() const;
  // The last toast; toastChanged says when one is to be shown.
  const std::string& lastToast() const { return toast; }
  // "Velkaro · <tagline>" in the current language.
  std::string windowTitle() const;
  // Whether `which` is open for the shown device; a dialog opened for another device is not.
  bool dialogOpen(DetailDialog which) const;
  // Whether the report masks identifiers; it belongs to the window, not to a device.
  bool hideIDs() const { return hideIdentifiers; }
  // Whether Inspect stores its inspection, and where the history is (Off when nowhere).
  bool keepsHistory() const { return keepHistory; }
  history::Location::Kind historyPlace() const { return place; }
  // The history list's contents while it is open.
  const HistoryList& historyList() const { return storedList; }
  // The station that signs exports, opened (its key made) when the controller starts; null when
  // there is no place for its key.
  const attest::Station* station();
  const attest::Station* ownStation() const { return stationKey ? &*stationKey : nullptr; }
  // What the verify dialog checked last, and whether a check is under way.
  const std::optional<CheckedReport>& checkedReport() const { return checked; }
  bool verifying() const { return checking; }

  // Operations, UI thread only.
  void handle(bool attached, std::int64_t deviceID, const std::string& udid,
              const std::string& connectionType);
  // Chooses the device every page shows. A change of selection closes the open dialog and lets go
  // of phones that were unplugged while their report stayed on screen.
  void select(const std::string& udid);
  // The page of a device between its overview and its report.
  void showOverview(const std::shared_ptr<devState>& d);
  void showReport(const std::shared_ptr<devState>& d);
  void start(const std::shared_ptr<devState>& d);
  void inspectDevice(const std::shared_ptr<devState>& d);
  // The error panel's button: inspect again when the first information was read, else reconnect.
  void retry(const std::shared_ptr<devState>& d);
  void setLocale(const std::string& tag);
  void copyReport(const inspect::Report& r);
  // `stored` is a stored inspection's JSON as printed and signed when it was made.
  void exportReport(std::shared_ptr<const inspect::Report> r,
                    std::shared_ptr<const StoredDocument> stored = nullptr);
  void setToast(std::string text);
  void setDialogOpen(DetailDialog which, bool open);
  // The warranty link: the serial number to the clipboard, the coverage page in the browser, then
  // the toast in `lang`. Nothing happens without a serial number.
  void checkWarranty(const std::string& serial, std::string_view lang);
  void setHideIDs(bool hide);
  void setKeepHistory(bool keep);
  // Deletes the stored inspections of the phone with `udid` (by its serial number too while it is
  // attached), or every phone's when `udid` is empty, off the UI thread; a toast says how many,
  // or why none.
  void clearHistory(const std::string& udid);
  // Opens the history list for the shown phone and reads its stored inspections off the UI
  // thread (by its UDID, and by its serial number once known).
  void openHistory();
  // Reads the stored inspection `id` off the UI thread and shows its report read-only in place
  // of the phone's live page; the list closes then. It stays open with the reason when the
  // inspection cannot be read.
  void openStored(std::int64_t id);
  // Leaves a stored report for the phone's live page.
  void showLive(const std::shared_ptr<devState>& d);

  // The verify dialog: a report file chosen in the open dialog, checked off the UI thread, or the
  // text read from a report's QR code; the answer replaces the one before.
  void verifyReportFile();
  void verifyReportCode(const std::string& text);
  void forgetCheckedReport();

  // Any thread: runs `f` on the UI thread, then announces every kind of change, since what `f`
  // changes is not known.
  void post(Task f);
  // Sends every change signal below: for a change whose extent is not known.
  void announceEverything();
  // UI thread: ends a step. The language-dependent caches are brought up to date first, then
  // what the step touched is announced, with what follows from it (the list's order, the shown
  // device or its page).
  void settle();

 signals:
  // What changed, so that a view reads again only what shows it.
  void devicesChanged();                    // the list of attached devices or its order
  void shownChanged();                      // which device the main pane shows, or its page
  void deviceChanged(const QString& udid);  // one device's state
  void dialogChanged();                     // the open dialog
  void languageChanged();                   // the interface language
  void historyListChanged();                // the history list's contents, the history's place
  void optionsChanged();                    // hide identifiers, keep history
  void toastChanged();                      // a toast waits
  void muxErrorChanged();                   // the multiplexer's state
  void verifyChanged();                     // the verify dialog's answer

 private:
  // The kinds of change a step says it made; the list's order and the shown device and its page
  // the controller tells for itself.
  enum Kind : unsigned {
    Devices = 1u << 0,
    Shown = 1u << 1,
    Dialog = 1u << 2,
    Language = 1u << 3,
    StoredList = 1u << 4,
    Options = 1u << 5,
    Toast = 1u << 6,
    MuxState = 1u << 7,
    Verify = 1u << 8,
    AllKinds = (1u << 9) - 1,
  };
  void touch(unsigned kinds) { pendingKinds |= kinds; }
  void touch(const devState& d) { pendingDevices.insert(d.dev.UDID); }
  void touchEverything();
  // Makes what the views read of a device current in the interface language; whether anything
  // was made anew.
  bool freshen(devState& d, bool shownDevice);

  struct RunHandle {
    std::stop_token token;
    Post post;
  };
  RunHandle run(const std::shared_ptr<devState>& d);
  // Posts to the UI thread; what the posted task touched is announced after it.
  Post poster();
  // Posts from a device's work: what it runs touched that device.
  Post posterFor(const std::shared_ptr<devState>& d);
  void spawn(std::function<void(std::stop_token)> body);
  void reap(std::uint64_t id);
  void watch(std::stop_token stop);
  void endStream();
  void attach(std::int64_t deviceID, const std::string& udid, const std::string& connectionType);
  void detach(std::int64_t deviceID);
  void closeDialogOf(const std::string& udid);
  // Reads the newest stored inspection of `d` off the UI thread for its "last inspected" line.
  void readLastInspected(const std::shared_ptr<devState>& d);
  // Reads the history list of `d` off the UI thread as reading number `request`.
  void readHistoryList(const std::shared_ptr<devState>& d, std::uint64_t request);
  // The filter naming the phone `d` in the history.
  history::Filter phoneFilter(const std::shared_ptr<devState>& d);

  std::string lang;
  Environment env;
  std::optional<attest::Station> stationKey;
  bool stationOpened = false;
  std::optional<CheckedReport> checked;
  bool checking = false;
  // Which check is current: a file still being read when the user checks another is dropped.
  std::uint64_t checkRequest = 0;
  std::vector<std::shared_ptr<devState>> list;
  std::string selectedUDID;
  std::optional<Error> muxError;
  std::string toast;
  std::optional<DetailDialog> dialog;
  std::string dialogOwner;
  HistoryList storedList;
  // Which reading of the list is current: an older one that ends late is dropped.
  std::uint64_t listRequest = 0;
  bool detachOnExit = false;
  bool hideIdentifiers = false;
  bool keepHistory = true;
  history::Location::Kind place = history::Location::Kind::Off;
  // Posted functions check this so that nothing runs once the controller is gone.
  std::shared_ptr<App*> alive;
  std::stop_source lifetime;
  std::jthread watcher;
  // Each task's thread is joined on the UI thread as soon as the task has ended.
  std::map<std::uint64_t, std::jthread> tasks;
  std::uint64_t nextTask = 0;
  // What the step under way touched, and what the last announcement told of the list and of the
  // shown device, to tell what changed.
  unsigned pendingKinds = 0;
  std::set<std::string> pendingDevices;
  std::vector<std::string> announcedOrder;
  std::string announcedShown;
  std::string announcedPage;
};

// The warranty-coverage page the warranty link opens, a setting of the build.
std::string warrantyPage();

// The export lock: at most one export dialog at a time, taken without waiting.
bool tryTakeExportLock();
void releaseExportLock();

}  // namespace velkaro::gui
