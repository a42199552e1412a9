// Every page of the window, for the sample phones, in each language at the smallest window and at
// a large one: no text clipped, cut short where that is not meant, or broken inside a word.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "devsim/control.h"
#include "layout_check.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

using devsim::kBen;
using devsim::kClara;
using devsim::kDana;
using devsim::kEmil;
using devsim::kFarah;

class WindowLayout : public WithOverview {
 protected:
  void control(const std::string& line) {
    auto done = devsim::runControl(sim(), line);
    ASSERT_TRUE(done) << done.error().text();
  }
  // Clara asks to be trusted, Ben's owner refused, Dana is read, Emil and Farah (the company
  // phone) are inspected.
  void plugPhones() {
    control(std::string("lock ") + kClara.udid);
    control(std::string("deny ") + kBen.udid);
    for (const auto* p : {&kDana, &kEmil, &kFarah, &kBen, &kClara})
      ASSERT_TRUE(sim().attach(p->deviceID));
    ASSERT_TRUE(eventually([&] {
      return inPhase(kDana, phaseOverview) && inPhase(kEmil, phaseOverview) &&
             inPhase(kFarah, phaseOverview) && inPhase(kBen, phaseFailed) &&
             inPhase(kClara, phasePairing);
    }));
    app->inspectDevice(find(kEmil.udid));
    app->inspectDevice(find(kFarah.udid));
    ASSERT_TRUE(eventually(
        [&] { return inPhase(kEmil, phaseReport) && inPhase(kFarah, phaseReport); }, 60s));
  }
  void show(const devsim::SamplePhone& p) {
    app->select(p.udid);
    spin(60ms);
  }
  // The faults of what is on screen now, each once.
  void check(const std::string& page) {
    spin(100ms);
    // A frame drawn now: layouts settle when the window is polished for drawing.
    (void)window->grabWindow();
    for (const std::string& fault : layoutFaults(window))
      if (seen.insert(page + fault).second) ADD_FAILURE() << page << ": " << fault;
  }
  std::set<std::string> seen;
};

TEST_F(WindowLayout, EveryPageFitsInEachLanguageAtTheSmallestTheFirstAndALargeSize) {
  struct Size {
    int width, height;
  };
  // The smallest, the size a window opens at, and a large one.
  const Size sizes[] = {{940, 620}, {1180, 780}, {1600, 1000}};
  const char* langs[] = {"en", "de", "zh-Hans"};
  // A history of its own, so that the inspected phones have a list and a stored report to show.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string historyFile = folder.filePath("history.sqlite3").toStdString();
  env.history = [historyFile](std::string_view name) -> std::optional<std::string> {
    if (name == "VELKARO_HISTORY") return historyFile;
    return std::nullopt;
  };
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  for (const char* lang : langs) {
    app->setLocale(lang);
    for (const Size& size : sizes) {
      window->resize(size.width, size.height);
      check(std::string(lang) + " " + std::to_string(size.width) + " welcome");
    }
  }
  ASSERT_NO_FATAL_FAILURE(plugPhones());
  for (const char* lang : langs) {
    app->setLocale(lang);
    for (const Size& size : sizes) {
      window->resize(size.width, size.height);
      const std::string at = std::string(lang) + " " + std::to_string(size.width) + " ";
      show(kClara);
      check(at + "pairing");
      show(kBen);
      check(at + "error");
      show(kDana);
      check(at + "overview");
      using enum OverviewView::Dialog;
      const std::pair<const char*, OverviewView::Dialog> dialogs[] = {
          {"details", Details}, {"storage", Storage}, {"icloud", ICloud}, {"battery", Battery}};
      for (const auto& [name, dialog] : dialogs) {
        overviewModel->openDialog(dialog);
        check(at + name + " dialog");
        overviewModel->closeDialog(dialog);
      }
      for (const auto* p : {&kEmil, &kFarah}) {
        show(*p);
        check(at + "report " + p->udid);
        app->showOverview(find(p->udid));
        check(at + "overview after inspection " + p->udid);
        overviewModel->openDialog(OverviewView::Dialog::Battery);
        check(at + "battery dialog " + p->udid);
        overviewModel->closeDialog(OverviewView::Dialog::Battery);
        // Its list of stored inspections, and the stored one opened read-only.
        ASSERT_TRUE(eventually([&] { return find(p->udid)->lastStored.has_value(); }));
        overviewModel->openDialog(OverviewView::Dialog::History);
        ASSERT_TRUE(eventually(
            [&] { return !app->historyList().loading && !app->historyList().rows.empty(); }));
        check(at + "history list " + p->udid);
        app->openStored(app->historyList().rows.front().row.id);
        ASSERT_TRUE(eventually([&] { return find(p->udid)->storedReport != nullptr; }));
        check(at + "stored report " + p->udid);
        app->showLive(find(p->udid));
        app->showReport(find(p->udid));
      }
    }
  }
}

// The warning of an unreachable usbmuxd beside the welcome page, in each language and size.
TEST_F(WindowLayout, UsbmuxdWarningFitsTheSidebar) {
  unreachable();
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  ASSERT_TRUE(eventually([&] { return item("muxBox")->isVisible(); }));
  for (const char* lang : {"en", "de", "zh-Hans"}) {
    app->setLocale(lang);
    for (auto [width, height] : {std::pair{940, 620}, std::pair{1600, 1000}}) {
      window->resize(width, height);
      check(std::string(lang) + " " + std::to_string(width) + " usbmuxd warning");
    }
  }
}

}  // namespace
}  // namespace velkaro::gui::testing
