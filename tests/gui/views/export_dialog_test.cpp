// Export through the window's own save dialog, as a person does it: the report bar's button, a
// typed or picked name, the format, the question before a file is replaced, and cancelling.
#include <fmt/format.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

#include "base/file_name.h"
#include "devsim/hostile.h"
#include "gui/export/export_file.h"
#include "gui/views/report_view.h"
#include "inspect/html/report_html.h"
#include "inspect/report/mask.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"
#include "read_file.h"
#include "support/identifier_leaks.h"
#include "window_fixture.h"

namespace velkaro::gui::testing {
namespace {

namespace fs = std::filesystem;
using devsim::kEmil;

std::set<std::string> filesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out.insert(fs::relative(e.path(), dir).string());
  return out;
}

class ExportDialog : public WithWindow {
 protected:
  // Emil inspected and his report on screen; the dialog starts in an empty folder.
  void SetUp() override {
    WithWindow::SetUp();
    if (hostility) {
      harness->sim().stop();
      auto h = devsim::Harness::startHostile(*hostility);
      ASSERT_TRUE(h) << h.error().text();
      harness = std::move(*h);
      env.mux.Address = usbmux::addressFrom(harness->socketAddress());
      for (const auto& p : sim().phones())
        for (const auto& l : p.links) (void)sim().detach(l.deviceId);
    }
    folder = harness->folder() / "exports";
    fs::create_directories(folder);
    dialogs = std::make_unique<SaveDialogBridge>(QString::fromStdString(folder.string()));
    env.saveDialog = dialogs->opener();
    startApp();
    ASSERT_NO_FATAL_FAILURE(loadMain());
    QObject::connect(shell.get(), &Shell::toastShown,
                     [this](const QString& t) { toasts.push_back(t.toStdString()); });
    ASSERT_TRUE(sim().attach(kEmil.deviceID));
    ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
    emil = find(kEmil.udid);
    app->inspectDevice(emil);
    ASSERT_TRUE(eventually([&] { return emil->phase == phaseReport; }, 60s));
    app->select(kEmil.udid);
    spin(50ms);
  }

  void click(QQuickItem* target) {
    ASSERT_TRUE(target);
    QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    spin(30ms);
  }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(window, k, mods);
    spin(30ms);
  }
  // Replaces the name field's text as a person does: select all, then type; text beyond Latin-1
  // arrives as an input method commits it.
  void typeName(const QString& text) {
    click(item("saveName"));
    key(Qt::Key_A, Qt::ControlModifier);
    if (text == QString::fromLatin1(text.toLatin1())) {
      for (QChar ch : text) QTest::keyClick(window, ch.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QCoreApplication::sendEvent(window->focusObject(), &commit);
    }
    spin(30ms);
  }
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  bool dialogShown() { return shown("saveButton"); }
  // The names the folder list shows, top to bottom.
  QStringList listed() {
    std::vector<QQuickItem*> rows;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
      if (at->objectName().startsWith("entry:") && at->isVisible()) rows.push_back(at);
      for (QQuickItem* child : at->childItems()) collect(child);
    };
    if (QQuickItem* list = item("saveEntries")) collect(list);
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    QStringList out;
    for (QQuickItem* row : rows) out.push_back(row->objectName().mid(6));
    return out;
  }
  void openDialog() {
    click(item("export"));
    ASSERT_TRUE(eventually([&] { return dialogShown(); }, 2s));
  }

  std::optional<devsim::Hostility> hostility;
  fs::path folder;
  std::shared_ptr<devState> emil;
  std::vector<std::string> toasts;
};

TEST_F(ExportDialog, SavesUnderTheProposedOrATypedNameInEachLanguage) {
  fs::create_directories(folder / pathFromUtf8("子目录"));
  struct Case {
    std::string lang;
    QString typed;  // empty: the proposed name as it stands
    fs::path file;  // in `folder`; empty: the proposed name
    bool json;
    QString into{};  // a folder's name typed first, which opens it
  } cases[] = {
      {"en", "", "", false},
      {"de", "Bericht.JSON", "Bericht.JSON", true},
      {"en", "report.Json", "report.Json", true},
      {"zh-Hans", "报告", pathFromUtf8("子目录/报告"), false, "子目录"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + c.typed.toStdString());
    app->setLocale(c.lang);
    spin(50ms);
    auto r = emil->reportIn(c.lang);
    ASSERT_NO_FATAL_FAILURE(openDialog());
    auto m = locales::In(c.lang);
    EXPECT_EQ(text(item("saveTitle")).toStdString(), m.ExportTitle());
    EXPECT_EQ(text(item("saveButton")).toStdString(), m.ExportSave());
    EXPECT_EQ(text(item("saveCancel")).toStdString(), m.ExportCancel());
    EXPECT_EQ(item("saveType")->property("displayText").toString().toStdString(),
              m.ExportFilterText());
    EXPECT_EQ(text(item("saveName")).toStdString(), proposedFileName(*r, false));
    EXPECT_EQ(text(item("saveFolder")).toStdString(), folder.string());

    if (!c.into.isEmpty()) {
      typeName(c.into);
      key(Qt::Key_Return);
    }
    if (!c.typed.isEmpty()) typeName(c.typed);
    key(Qt::Key_Return);
    const fs::path written =
        folder / (c.file.empty() ? fs::path(proposedFileName(*r, false)) : c.file);
    ASSERT_TRUE(eventually([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back(), m.ToastExported(written.string()));
    EXPECT_EQ(readFile(written), c.json ? *inspect::JSON(*r) : inspect::Text(*r));
    EXPECT_FALSE(dialogShown());
    toasts.clear();
  }
  // The next export starts where the last one saved.
  ASSERT_NO_FATAL_FAILURE(openDialog());
  EXPECT_EQ(text(item("saveFolder")).toStdString(), (folder / pathFromUtf8("子目录")).string());
}

TEST_F(ExportDialog, RefusesATypedNameThatLeavesTheFolder) {
  fs::create_directories(folder / "sub");
  const auto before = filesIn(folder);
  ASSERT_NO_FATAL_FAILURE(openDialog());
  const auto m = locales::In("en");
  EXPECT_FALSE(shown("saveRefusal"));
  for (const QString& typed :
       {QString("../x.txt"), QString("sub/x.txt"),
        QString::fromStdString((folder / "x.txt").string()), QString(".."), QString("a\\b.txt")}) {
    SCOPED_TRACE(typed.toStdString());
    typeName(typed);
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogShown());
    ASSERT_TRUE(shown("saveRefusal"));
    EXPECT_EQ(text(item("saveRefusal")).toStdString(), m.ExportNameLeavesFolder());
    EXPECT_EQ(text(item("saveFolder")).toStdString(), folder.string());
  }
  EXPECT_EQ(filesIn(folder), before);
  EXPECT_FALSE(fs::exists(folder.parent_path() / "x.txt"));
  // A name of the folder's own is taken again, and the message goes.
  typeName("x.txt");
  EXPECT_FALSE(shown("saveRefusal"));
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return fs::exists(folder / "x.txt"); }));
}

TEST_F(ExportDialog, ListsTheFormatsFilesAndAsksBeforeReplacing) {
  for (const char* name : {"a.txt", "b.json", "C.JSON", "d.png"})
    std::ofstream(folder / name) << "old";
  fs::create_directories(folder / "sub");
  ASSERT_NO_FATAL_FAILURE(openDialog());
  EXPECT_EQ(listed(), QStringList({"sub", "a.txt"}));

  // The JSON format lists .json in any case and the proposed name follows it.
  click(item("saveType"));
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_EQ(item("saveType")->property("displayText").toString(), "JSON (with raw data)");
  EXPECT_EQ(listed(), QStringList({"sub", "b.json", "C.JSON"}));
  EXPECT_TRUE(text(item("saveName")).endsWith(".json")) << text(item("saveName")).toStdString();

  // A typed folder's name opens it; "Up" comes back.
  typeName("sub");
  key(Qt::Key_Return);
  EXPECT_EQ(text(item("saveFolder")).toStdString(), (folder / "sub").string());
  EXPECT_TRUE(toasts.empty());
  click(item("saveUp"));
  EXPECT_EQ(text(item("saveFolder")).toStdString(), folder.string());

  // A picked file asks; keeping it leaves the file and the dialog as they were.
  click(item("entry:C.JSON"));
  EXPECT_EQ(text(item("saveName")), "C.JSON");
  click(item("saveButton"));
  ASSERT_TRUE(shown("replaceText"));
  EXPECT_EQ(text(item("replaceText")), "“C.JSON” already exists. Replace it?");
  click(item("replaceKeep"));
  EXPECT_FALSE(shown("replaceText"));
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(readFile(folder / "C.JSON"), "old");

  click(item("saveButton"));
  click(item("replaceButton"));
  ASSERT_TRUE(eventually([&] { return !toasts.empty(); }));
  EXPECT_EQ(readFile(folder / "C.JSON"), *inspect::JSON(*emil->reportIn("en")));
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(filesIn(folder), (std::set<std::string>{"a.txt", "b.json", "C.JSON", "d.png", "sub"}));
}

// pdftotext's reading of the given pages of a PDF, without blanks and line breaks, which it puts
// between Chinese letters of one line as it likes.
std::string pdfText(const fs::path& pdf, int first, int last) {
  const std::string command =
      fmt::format("pdftotext -f {} -l {} '{}' - 2>/dev/null", first, last, pdf.string());
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  std::erase_if(out, [](char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\t'; });
  return out;
}
std::string squeezed(std::string s) {
  std::erase_if(s, [](char c) { return c == ' '; });
  return s;
}

// The HTML page and the PDF beside the text and the JSON: chosen in the format list, masked
// while "Hide serial numbers" is on (the text too), the JSON never, and the toast says so.
TEST_F(ExportDialog, HTMLAndPDFFollowHideSerialNumbers) {
  struct Case {
    std::string lang;
    bool hide;
  } cases[] = {{"en", false}, {"en", true}, {"de", false}, {"zh-Hans", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + (c.hide ? " hidden" : " shown"));
    app->setLocale(c.lang);
    spin(50ms);
    if (item("hideIDs")->property("checked").toBool() != c.hide) click(item("hideIDs"));
    ASSERT_EQ(app->hideIDs(), c.hide);
    auto r = emil->reportIn(c.lang);
    const auto m = locales::In(c.lang);
    const std::string stem = c.lang + (c.hide ? "-hidden" : "-shown");
    // Index 0 text, 1 JSON, 2 HTML, 3 PDF.
    for (int format : {0, 1, 2, 3}) {
      ASSERT_NO_FATAL_FAILURE(openDialog());
      click(item("saveType"));
      for (int i = 0; i < format; ++i) key(Qt::Key_Down);
      key(Qt::Key_Return);
      static const char* const kExt[] = {".txt", ".json", ".html", ".pdf"};
      typeName(QString::fromStdString(stem + kExt[format]));
      key(Qt::Key_Return);
      const fs::path written = folder / (stem + kExt[format]);
      ASSERT_TRUE(eventually([&] { return !toasts.empty(); }, 10s));
      EXPECT_EQ(toasts.back(), format == 1 && c.hide ? m.ToastExportedUnmasked(written.string())
                                                     : m.ToastExported(written.string()));
      toasts.clear();
      const std::string want = format == 0   ? inspect::Text(*r, c.hide)
                               : format == 1 ? *inspect::JSON(*r)
                               : format == 2 ? inspect::HTML(*r, c.hide)
                                             : readFile(written);
      EXPECT_EQ(readFile(written), want);
    }

    const fs::path pdf = folder / (stem + ".pdf");
    const std::string first = pdfText(pdf, 1, 1);
    EXPECT_NE(first.find(squeezed(r->Verdict().Text)), std::string::npos) << first;
    const std::string serial = c.hide
                                   ? inspect::maskedForm(inspect::IdKind::Serial, r->Summary.Serial)
                                   : r->Summary.Serial;
    EXPECT_NE(first.find(serial), std::string::npos) << first;
    for (const inspect::Check& issue : r->Issues())
      EXPECT_NE(first.find(squeezed(issue.Title)), std::string::npos) << issue.Title;
    const std::string all = pdfText(pdf, 1, 99);
    if (c.hide)
      test_support::expectNoneShown(all, test_support::identifiersToHide(*inspect::JSON(*r)));
    std::cout << "PDF of the iPhone 11, " << stem << ": " << fs::file_size(pdf) << " bytes\n";
  }
}

TEST_F(ExportDialog, CancelWritesNothingAndShowsNothing) {
  const auto before = filesIn(folder);
  struct Case {
    const char* name;
    std::function<void()> cancel;
  } cases[] = {
      {"Cancel button", [&] { click(item("saveCancel")); }},
      {"Escape", [&] { key(Qt::Key_Escape); }},
      {"Escape at the question, then Cancel",
       [&] {
         std::ofstream(folder / "taken.txt") << "old";
         typeName("taken.txt");
         key(Qt::Key_Return);
         ASSERT_TRUE(shown("replaceText"));
         key(Qt::Key_Escape);
         ASSERT_FALSE(shown("replaceText"));
         ASSERT_TRUE(dialogShown());
         click(item("saveCancel"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each time the dialog opens again: the export lock was given back.
    ASSERT_NO_FATAL_FAILURE(openDialog());
    c.cancel();
    spin(200ms);
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(toasts.empty());
    auto now = filesIn(folder);
    now.erase("taken.txt");
    EXPECT_EQ(now, before);
  }
  EXPECT_EQ(readFile(folder / "taken.txt"), "old");
}

// A phone whose serial reads as a path: the proposed name, taken as it stands, saves in the
// chosen folder, with identifiers shown and hidden.
class PathSerialExport : public ExportDialog {
 protected:
  PathSerialExport() { hostility = devsim::Hostility::PathSerial; }
};

TEST_F(PathSerialExport, TheProposedNameSavesInTheChosenFolder) {
  const fs::path outside = folder.parent_path().parent_path() / "elsewhere";
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    if (app->hideIDs() != hide) click(item("hideIDs"));
    ASSERT_EQ(app->hideIDs(), hide);
    auto r = emil->reportIn("en");
    ASSERT_EQ(r->Summary.Serial, devsim::kPathSerial);
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const std::string proposed = text(item("saveName")).toStdString();
    EXPECT_EQ(proposed, proposedFileName(*r, hide));
    EXPECT_EQ(proposed.find('/'), std::string::npos);
    key(Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return !toasts.empty(); }));
    EXPECT_TRUE(fs::exists(folder / proposed)) << proposed;
    EXPECT_EQ(readFile(folder / proposed), inspect::Text(*r, hide));
    toasts.clear();
  }
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(filesIn(folder).size(), 2u);
}

}  // namespace
}  // namespace velkaro::gui::testing
