// The verify command as a person uses it: the settings name the station and its fingerprint;
// "Verify a report…" opens a report file through the window's open dialog, or checks the pasted
// text of a QR code, and the dialog says whether it is authentic, who signed it, what it attests
// and whether this computer trusts the key, in the window's language.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "attest/signed_report.h"
#include "attest/station.h"
#include "gui/views/save_dialog.h"
#include "locales/locales.h"
#include "window_fixture.h"

namespace velkaro::gui::testing {
namespace {

namespace fs = std::filesystem;
using devsim::kEmil;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class WindowVerify : public WithWindow {
 protected:
  void SetUp() override {
    WithWindow::SetUp();
    folder = harness->folder() / "reports";
    fs::create_directories(folder);
    const fs::path stationDir = harness->folder() / "station";
    ASSERT_TRUE(attest::setStationName(stationDir, "Phone Shop Emil"));
    env.history = [stationDir](std::string_view k) -> std::optional<std::string> {
      if (k == "VELKARO_STATION") return stationDir.string();
      if (k == "VELKARO_HISTORY") return "off";
      return std::nullopt;
    };
    dialogs = std::make_unique<SaveDialogBridge>(QString::fromStdString(folder.string()));
    env.saveDialog = dialogs->opener();
    startApp();
    ASSERT_NO_FATAL_FAILURE(loadMain());
    window->resize(1180, 780);
    auto own = attest::openStation(stationDir);
    ASSERT_TRUE(own.has_value());
    station = std::move(*own);
    // A report of Emil's phone, as a shop hands it out.
    ASSERT_TRUE(sim().attach(kEmil.deviceID));
    ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
    auto emil = find(kEmil.udid);
    app->inspectDevice(emil);
    ASSERT_TRUE(eventually([&] { return emil->phase == phaseReport; }, 60s));
    report = emil->reportIn("en");
    spin(50ms);
  }

  void click(QQuickItem* target) {
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
    QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    spin(30ms);
  }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(window, k, mods);
    spin(30ms);
  }
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  bool dialogOpen(const char* name) {
    QObject* d = engine->rootObjects().front()->findChild<QObject*>(name);
    return d && d->property("opened").toBool();
  }
  std::string shownText(const QString& name) {
    return shown(name) ? text(item(name)).toStdString() : std::string("<hidden>");
  }
  // Opens the file as a person does: the dialog's button, the name typed, Open clicked.
  void openFile(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(click(item("verifyOpenFile")));
    ASSERT_TRUE(eventually([&] { return shown("saveButton"); }, 2s));
    click(item("saveName"));
    key(Qt::Key_A, Qt::ControlModifier);
    for (char ch : name) QTest::keyClick(window, ch);
    spin(30ms);
    ASSERT_NO_FATAL_FAILURE(click(item("saveButton")));
  }
  void waitForAnswer() {
    ASSERT_TRUE(eventually([&] { return shown("verifyHeadline") && !shown("verifyBusy"); }, 10s));
    spin(30ms);
  }
  std::string signedDoc(attest::Form form, const attest::Station& by) {
    auto doc = attest::signedReport(*report, form, false, by);
    EXPECT_TRUE(doc.has_value());
    return doc ? *doc : std::string();
  }

  fs::path folder;
  attest::Station station;
  std::shared_ptr<const inspect::Report> report;
};

TEST_F(WindowVerify, ASignedFileIsAuthenticAChangedOneIsNotAndAMissingOneIsRefused) {
  const auto m = locales::In("en");
  // The settings show what a shop publishes: the name its signature shows and the fingerprint.
  EXPECT_EQ(shownText("stationLine0"), m.StationSignsAs("Phone Shop Emil"));
  EXPECT_EQ(shownText("stationLine1"),
            m.VerifyFingerprint(attest::groupedFingerprint(station.fingerprint)));

  writeFile(folder / "signed.html", signedDoc(attest::Form::HTML, station));
  std::string changed = signedDoc(attest::Form::JSON, station);
  const std::size_t verdict = changed.find("\"Verdict\"");
  ASSERT_NE(verdict, std::string::npos);
  changed[changed.find(':', verdict) + 3] ^= 1;
  writeFile(folder / "changed.json", changed);

  ASSERT_NO_FATAL_FAILURE(click(item("verifyButton")));
  ASSERT_TRUE(eventually([&] { return dialogOpen("verifyDialog"); }));
  EXPECT_FALSE(shown("verifyAnswer")) << "nothing checked yet";

  ASSERT_NO_FATAL_FAILURE(openFile("signed.html"));
  ASSERT_NO_FATAL_FAILURE(waitForAnswer());
  EXPECT_FALSE(dialogOpen("saveDialog"));
  EXPECT_EQ(shownText("verifyHeadline"), m.VerifyAuthentic());
  EXPECT_EQ(item("verifyHeadline")->property("color").value<QColor>(), lightTheme().success);
  EXPECT_EQ(shownText("verifySigner0"), m.VerifyCheckedFile("signed.html"));
  EXPECT_EQ(shownText("verifySigner1"), m.VerifySignedBy("Phone Shop Emil"));
  EXPECT_EQ(shownText("verifySigner2"),
            m.VerifyFingerprint(attest::groupedFingerprint(station.fingerprint)));
  EXPECT_EQ(shownText("verifyFact0"), m.LabelValue(m.FactModel(), report->Summary.Marketing));
  EXPECT_EQ(shownText("verifyTrust"), m.VerifyTrusted());

  // The same answer in the window's other languages.
  app->setLocale("zh-Hans");
  spin(50ms);
  EXPECT_EQ(shownText("verifyHeadline"), locales::In("zh-Hans").VerifyAuthentic());
  EXPECT_EQ(shownText("verifyTrust"), locales::In("zh-Hans").VerifyTrusted());
  app->setLocale("en");
  spin(50ms);

  // A name that is not in the folder is refused in the open dialog itself.
  ASSERT_NO_FATAL_FAILURE(openFile("nothing.html"));
  EXPECT_TRUE(shown("saveButton"));
  EXPECT_EQ(shownText("saveRefusal"), m.VerifyNoSuchFile("nothing.html"));
  ASSERT_NO_FATAL_FAILURE(click(item("saveCancel")));
  EXPECT_EQ(shownText("verifyHeadline"), m.VerifyAuthentic()) << "cancel keeps the answer";

  // Changed after signing: said plainly, and nothing of what it claims is shown.
  ASSERT_NO_FATAL_FAILURE(openFile("changed.json"));
  ASSERT_TRUE(eventually([&] { return shownText("verifyHeadline") == m.VerifyChanged(); }));
  EXPECT_EQ(item("verifyHeadline")->property("color").value<QColor>(), lightTheme().danger);
  EXPECT_FALSE(shown("verifyFact0"));
  EXPECT_FALSE(shown("verifySigner1"));
  EXPECT_FALSE(shown("verifyTrust"));

  // Closed, the dialog forgets its answer.
  ASSERT_NO_FATAL_FAILURE(click(item("verifyClose")));
  ASSERT_TRUE(eventually([&] { return !dialogOpen("verifyDialog"); }));
  ASSERT_NO_FATAL_FAILURE(click(item("verifyButton")));
  ASSERT_TRUE(eventually([&] { return dialogOpen("verifyDialog"); }));
  EXPECT_FALSE(shown("verifyAnswer"));
}

TEST_F(WindowVerify, PastedQRTextIsCheckedAndAnotherStationsKeyIsNotTrusted) {
  const auto m = locales::In("en");
  ASSERT_NO_FATAL_FAILURE(click(item("verifyButton")));
  ASSERT_TRUE(eventually([&] { return dialogOpen("verifyDialog"); }));
  auto paste = [&](const std::string& code) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(code));
    click(item("verifyCode"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    click(item("verifyCheckCode"));
  };

  auto code = attest::reportCode(*report, false, station);
  ASSERT_TRUE(code.has_value());
  ASSERT_NO_FATAL_FAILURE(paste(*code));
  ASSERT_NO_FATAL_FAILURE(waitForAnswer());
  EXPECT_EQ(shownText("verifyHeadline"), m.VerifyAuthentic());
  EXPECT_EQ(shownText("verifySigner0"), m.VerifyCheckedCode());
  EXPECT_EQ(shownText("verifyTrust"), m.VerifyTrusted());

  // One character of the code changed.
  std::string changed = *code;
  changed[changed.find("verdict=") + 8] ^= 1;
  ASSERT_NO_FATAL_FAILURE(paste(changed));
  ASSERT_TRUE(eventually([&] { return shownText("verifyHeadline") == m.VerifyChanged(); }));
  EXPECT_FALSE(shown("verifyFact0"));

  // Another shop's station: authentic, but this computer does not know its key.
  auto other = attest::openStation(harness->folder() / "other-station");
  ASSERT_TRUE(other.has_value());
  auto otherCode = attest::reportCode(*report, false, *other);
  ASSERT_TRUE(otherCode.has_value());
  ASSERT_NO_FATAL_FAILURE(paste(*otherCode));
  ASSERT_TRUE(eventually([&] { return shownText("verifyTrust") == m.VerifyUnknownKey(); }));
  EXPECT_EQ(shownText("verifyHeadline"), m.VerifyAuthentic());
  EXPECT_EQ(item("verifyHeadline")->property("color").value<QColor>(), lightTheme().warning);
  EXPECT_EQ(shownText("verifySigner2"),
            m.VerifyFingerprint(attest::groupedFingerprint(other->fingerprint)));
}

}  // namespace
}  // namespace velkaro::gui::testing
