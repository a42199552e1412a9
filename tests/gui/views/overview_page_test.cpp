// The overview page's real QML on the offscreen platform, for sample phones from the simulator:
// what a person sees on each card, and the warranty link with and without a browser.
#include <fmt/format.h>

#include <QMetaMethod>
#include <QSignalSpy>
#include <map>

#include "gui/present/overview/info_card.h"
#include "inspect/report/mask.h"
#include "locales/locales.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

class OverviewPage : public WithOverview {};

double top(QQuickItem* it) { return it ? it->mapToScene(QPointF(0, 0)).y() : -1; }

// Counts every change the page's bindings could hear of: each property's notify signal of the
// view and of its cards, dialogs and texts, and each change of their list models.
class Announcements {
 public:
  explicit Announcements(OverviewView& v) {
    for (QObject* o : std::initializer_list<QObject*>{
             &v, v.texts(), v.battery(), v.storage(), v.inspection(), v.historyList(),
             v.batteryDetails(), v.storageDetails(), v.icloudDetails()}) {
      const QMetaObject* meta = o->metaObject();
      for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        if (p.hasNotifySignal())
          watch(QString("%1.%2").arg(meta->className(), p.name()), o, p.notifySignal());
      }
    }
    for (QAbstractItemModel* m : overviewModels(v))
      for (const char* signal : {"dataChanged", "rowsInserted", "rowsRemoved", "modelReset"}) {
        const QMetaObject* meta = m->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i)
          if (meta->method(i).name() == signal)
            watch(QString("%1 %2").arg(meta->className(), signal), m, meta->method(i));
      }
  }
  // What was announced, by name, with how often.
  std::map<std::string, int> heard() const {
    std::map<std::string, int> out;
    for (const auto& [name, spy] : spies)
      if (spy->count() > 0) out[name.toStdString()] += int(spy->count());
    return out;
  }
  int count(const QString& name) const {
    int n = 0;
    for (const auto& [key, spy] : spies)
      if (key == name) n += int(spy->count());
    return n;
  }

 private:
  void watch(const QString& name, QObject* o, const QMetaMethod& signal) {
    spies.emplace_back(name, std::make_unique<QSignalSpy>(o, signal));
  }
  std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
};

TEST_F(OverviewPage, CardsAndRowsOfAPhone) {
  load();
  plugIn(kDana);
  auto ov = overviewOf(kDana);
  auto m = locales::In("en");
  Palette theme = lightTheme();

  EXPECT_EQ(text(item("homeTitle")), shell->shownTitle());
  // Every field in order, "--" for an empty value, and the status rows right after Activation
  // Lock.
  double previous = -1;
  for (const auto& f : ov->Fields) {
    SCOPED_TRACE(f.Label);
    QQuickItem* row = item(QString::fromStdString("info/" + f.Label));
    ASSERT_TRUE(row);
    EXPECT_GT(top(row), previous);
    previous = top(row);
    EXPECT_EQ(text(item("value", row)).toStdString(),
              f.Value.empty() ? "--" : inspect::plain(f.Value));
    if (f.Label != m.CheckFindMy()) continue;
    EXPECT_EQ(item("value", row)->property("color").value<QColor>(), theme.muted);  // "Off"
    QQuickItem* icloud = item("info/icloud");
    QQuickItem* warranty = item("info/warranty");
    ASSERT_TRUE(icloud && warranty);
    EXPECT_GT(top(icloud), previous);
    EXPECT_GT(top(warranty), top(icloud));
    EXPECT_EQ(text(item("value", icloud)), "On");
    EXPECT_EQ(item("value", icloud)->property("color").value<QColor>(), theme.success);
    previous = top(warranty);
  }

  const auto& b = *ov->Battery;
  EXPECT_EQ(text(item("levelText")).toStdString(), fmt::format("{}%", b.CurrentPercent));
  EXPECT_EQ(item("levelBadge")->property("color").value<QColor>(),
            b.CurrentPercent <= 20 ? theme.warning : theme.success);
  EXPECT_EQ(text(item("value", item("battery/heart"))), "100%");
  EXPECT_EQ(text(item("value", item("battery/cycle"))).toStdString(),
            fmt::format("{}", b.CycleCount));
  EXPECT_FALSE(item("batteryNote")->isVisible());

  EXPECT_TRUE(item("usedBar")->isVisible());
  EXPECT_TRUE(text(item("text", item("storageUsed"))).contains(" GB ("));
  EXPECT_TRUE(text(item("text", item("storageFree"))).endsWith(" GB"));

  // Before an inspection: "--" for every category and the one Inspect button.
  for (const auto& category : inspect::Categories("en")) {
    SCOPED_TRACE(category);
    QQuickItem* row = item(QString::fromStdString("category/" + category));
    ASSERT_TRUE(row);
    EXPECT_FALSE(item("statusIcon", row)->isVisible());
  }
  EXPECT_TRUE(item("inspectButton")->isVisible());
  EXPECT_FALSE(item("viewReportButton")->isVisible());
  EXPECT_FALSE(item("inspectVerdict")->isVisible());
}

TEST_F(OverviewPage, AfterAnInspectionStatusesVerdictAndViewReport) {
  load();
  plugIn(kDana);
  click(item("inspectButton"));
  ASSERT_TRUE(eventually([&] { return inPhase(kDana, phaseReport); }, 30s));
  // Back on the overview, as the report's overview button leaves it.
  find(kDana.udid)->phase = phaseOverview;
  app->announceEverything();
  ASSERT_TRUE(
      eventually([&] { return item("inspectVerdict") && item("inspectVerdict")->isVisible(); }));
  auto report = find(kDana.udid)->reportIn("en");
  EXPECT_EQ(text(item("inspectVerdict")).toStdString(), report->Verdict().Text);
  for (const auto& category : inspect::Categories("en")) {
    SCOPED_TRACE(category);
    EXPECT_TRUE(
        item("statusIcon", item(QString::fromStdString("category/" + category)))->isVisible());
  }
  EXPECT_FALSE(item("inspectButton")->isVisible());
  EXPECT_TRUE(item("inspectAgainButton")->isVisible());
  click(item("viewReportButton"));
  EXPECT_EQ(find(kDana.udid)->phase, phaseReport);
}

TEST_F(OverviewPage, WarrantyLinkCopiesOpensAndToasts) {
  load();
  plugIn(kDana);
  QQuickItem* link = item("link", item("info/warranty"));
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->property("active").toBool());
  click(link);
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0], overviewOf(kDana)->Summary.Serial);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], warrantyPage());
  EXPECT_TRUE(opened[0].find(clipboard[0]) == std::string::npos);
  ASSERT_TRUE(eventually([&] { return item("toast")->isVisible(); }));
  EXPECT_EQ(text(item("toast")->childItems().front()).toStdString(),
            locales::In("en").ToastWarrantySerialCopied());
}

TEST_F(OverviewPage, WithoutABrowserTheToastSaysThePageDidNotOpen) {
  env.openUrl = [this](const std::string& url) -> Result<void> {
    opened.push_back(url);
    return fail("no browser opened " + url);
  };
  load();
  plugIn(kDana);
  click(item("link", item("info/warranty")));
  ASSERT_EQ(clipboard.size(), 1u);  // copied all the same
  EXPECT_EQ(clipboard[0], overviewOf(kDana)->Summary.Serial);
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_TRUE(eventually([&] { return item("toast")->isVisible(); }));
  EXPECT_EQ(text(item("toast")->childItems().front()).toStdString(),
            locales::In("en").ToastWarrantyPageUnopened(warrantyPage()));
}

TEST_F(OverviewPage, WithoutSerialTheWarrantyLinkIsGreyAndInert) {
  load();
  // A device whose short record holds nothing: every field empty, no serial number.
  app->handle(true, 77, "bare-device", "USB");
  auto d = find("bare-device");
  d->cancel->request_stop();
  d->info = std::make_shared<const inspect::RawData>();
  d->phase = phaseOverview;
  app->announceEverything();
  ASSERT_TRUE(eventually([&] { return item("info/warranty") != nullptr; }));
  QQuickItem* link = item("link", item("info/warranty"));
  EXPECT_FALSE(link->property("active").toBool());
  EXPECT_EQ(link->property("color").value<QColor>(),
            paintColor(lightTheme(), present::linkPaint(false, false)));
  click(link);
  EXPECT_TRUE(clipboard.empty());
  EXPECT_TRUE(opened.empty());
  // Nothing about the battery or storage either: the battery says so, the storage card hides.
  EXPECT_EQ(text(item("batteryNote")).toStdString(), locales::In("en").BatteryUnread());
  EXPECT_FALSE(item("batteryDetailsButton")->isVisible());
  EXPECT_FALSE(item("storageCard")->isVisible());
}

TEST_F(OverviewPage, AnotherPhonesProgressAnnouncesNothingAndASwitchOnlyWhatDiffers) {
  load();
  plugIn(kDana);
  Announcements page(*overviewModel);
  // A second phone is connected, read and inspected while the first one's page shows.
  ASSERT_TRUE(sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  app->inspectDevice(find(kEmil.udid));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseReport); }, 60s));
  EXPECT_EQ(page.heard(), (std::map<std::string, int>{}));

  // Shown in place of the first: its own values arrive, the page's words stay as they were.
  app->select(kEmil.udid);
  app->showOverview(find(kEmil.udid));
  ASSERT_TRUE(eventually([&] { return text(item("homeTitle")) == shell->shownTitle(); }));
  EXPECT_GT(page.count("velkaro::gui::OverviewBattery.badgeText"), 0);
  EXPECT_GT(page.count("velkaro::gui::OverviewInspection.hasReport"), 0);
  for (const auto& [name, times] : page.heard()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.starts_with("velkaro::gui::OverviewTexts."));
    EXPECT_EQ(times, name.starts_with("velkaro::gui::VariantRows") ? times : 1);
  }
}

}  // namespace
}  // namespace velkaro::gui::testing
