// OverviewView: the view model of the overview page and its four detail dialogs. Every text,
// colour, visibility and size they show is computed here (through the present functions) from
// the shown device's overview and report in the interface language; the QML only lays it out.
// It only reads the controller: the cards and dialogs are typed objects it owns, each told only
// what of it changed.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gui/controller/app.h"
#include "gui/present/rows.h"
#include "gui/rows/variant_rows.h"
#include "gui/theme/theme.h"
#include "gui/views/overview_cards.h"
#include "gui/views/overview_details.h"
#include "gui/views/overview_sections.h"
#include "gui/views/overview_texts.h"
#include "inspect/report/mask.h"

class QQmlEngine;
class QJSEngine;

namespace velkaro::gui {

class OverviewView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  QML_ELEMENT
  QML_UNCREATABLE("made by the window")
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(velkaro::gui::OverviewTexts* texts READ texts CONSTANT)
  // The information card's rows: key, kind, label, value, color, strong, and the link's hasLink,
  // linkLabel, linkEnabled, linkExternal, linkColor and linkHoverColor.
  Q_PROPERTY(velkaro::gui::VariantRows* infoRows READ infoRows CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewBattery* battery READ battery CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewStorage* storage READ storage CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewInspection* inspection READ inspection CONSTANT)
  // A dialog shows while its flag is set and the data it needs exists.
  Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY detailsShownChanged)
  Q_PROPERTY(bool batteryShown READ batteryShown NOTIFY batteryShownChanged)
  Q_PROPERTY(bool storageShown READ storageShown NOTIFY storageShownChanged)
  Q_PROPERTY(bool icloudShown READ icloudShown NOTIFY icloudShownChanged)
  Q_PROPERTY(bool historyShown READ historyShown NOTIFY historyShownChanged)
  // Filled only while the list shows.
  Q_PROPERTY(velkaro::gui::OverviewHistoryList* historyList READ historyList CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewSections* sections READ sections CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewBatteryDetails* batteryDetails READ batteryDetails CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewStorageDetails* storageDetails READ storageDetails CONSTANT)
  Q_PROPERTY(velkaro::gui::OverviewICloudDetails* icloudDetails READ icloudDetails CONSTANT)
  Q_PROPERTY(QString monospacedFamily READ monospacedFamily CONSTANT)

 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static OverviewView* create(QQmlEngine* engine, QJSEngine*);
  // The page's dialogs, by which QML opens and closes them.
  enum class Dialog { Details, Battery, Storage, ICloud, History };
  Q_ENUM(Dialog)

  OverviewView(App& app, Palette theme, QObject* parent = nullptr);

  QString title() const { return titleText; }
  OverviewTexts* texts() const { return words.get(); }
  VariantRows* infoRows() const { return infoRowItems.get(); }
  OverviewBattery* battery() const { return batteryCard.get(); }
  OverviewStorage* storage() const { return storageCard.get(); }
  OverviewInspection* inspection() const { return inspectionCard.get(); }
  bool detailsShown() const { return shown.details; }
  bool batteryShown() const { return shown.battery; }
  bool storageShown() const { return shown.storage; }
  bool icloudShown() const { return shown.icloud; }
  bool historyShown() const { return shown.history; }
  OverviewHistoryList* historyList() const { return history.get(); }
  OverviewSections* sections() const { return sectionItems.get(); }
  OverviewBatteryDetails* batteryDetails() const { return batteryDialog.get(); }
  OverviewStorageDetails* storageDetails() const { return storageDialog.get(); }
  OverviewICloudDetails* icloudDetails() const { return icloudDialog.get(); }
  QString monospacedFamily() const { return monospaced; }

  // The device details dialog's size and columns for a window of the given size.
  Q_INVOKABLE int detailsWidth(int windowWidth) const;
  Q_INVOKABLE int detailsMaxHeight(int windowHeight) const;
  Q_INVOKABLE int detailsColumns(int dialogWidth) const;

  Q_INVOKABLE void openDialog(velkaro::gui::OverviewView::Dialog which);
  Q_INVOKABLE void closeDialog(velkaro::gui::OverviewView::Dialog which);
  Q_INVOKABLE void checkWarranty();
  Q_INVOKABLE void inspect();
  Q_INVOKABLE void viewReport();
  // The history list's row: the stored inspection opens read-only.
  Q_INVOKABLE void openStored(qint64 id);

 signals:
  // Sent only when the value changed.
  void titleChanged();
  void detailsShownChanged();
  void batteryShownChanged();
  void storageShownChanged();
  void icloudShownChanged();
  void historyShownChanged();

 private:
  struct Shown {
    bool details = false, battery = false, storage = false, icloud = false, history = false;
    bool operator==(const Shown&) const = default;
  };
  // Everything of the controller's state the page's values are made of, by identity where it is
  // a shared record: the same inputs make the same page, so a change announced several ways
  // (or one elsewhere) is not computed again.
  struct Inputs {
    const void* device = nullptr;
    phase page = phaseConnecting;
    const void* overview = nullptr;
    const void* report = nullptr;
    bool gone = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> lastStored;  // id, time
    std::string name, lang;
    bool hide = false;
    bool operator==(const Inputs&) const = default;
  };
  Inputs inputs(const std::shared_ptr<const inspect::Overview>& ov) const;
  // Reads the controller again and hands each card and dialog its values; each tells what of it
  // changed.
  void refresh();
  // Which dialog shows, and the history list's contents.
  void refreshDialogs();
  // A change of one device matters only when it is the shown one.
  void refreshDevice(const QString& udid);

  QString makeTitle() const;
  QVariantList makeInfoRows(const inspect::Overview& ov, const inspect::Mask& mask) const;
  OverviewBattery::Values makeBattery(const inspect::Overview& ov) const;
  OverviewStorage::Values makeStorage(const inspect::Overview* ov) const;
  OverviewInspection::Values makeInspection(const std::shared_ptr<devState>& d) const;
  Shown makeShown() const;
  bool dialogShown(const inspect::Overview& ov, DetailDialog which) const;
  std::vector<OverviewSections::Section> makeSections(const inspect::Overview& ov,
                                                      const inspect::Mask& mask) const;
  OverviewBatteryDetails::Values makeBatteryDetails(const inspect::Overview& ov,
                                                    const inspect::Mask& mask) const;
  OverviewStorageDetails::Values makeStorageDetails(const inspect::Overview& ov) const;
  QVariantList makeHistoryRows(const inspect::Mask& mask) const;
  QString makeHistoryMessage() const;
  std::shared_ptr<const inspect::Overview> overview() const;
  QColor color(const present::Paint& p) const;
  QVariantMap rowMap(const present::Row& r, const inspect::Mask& mask) const;
  QVariantList rowList(const std::vector<present::Row>& rows, const inspect::Mask& mask) const;

  App& app;
  Palette colors;
  QString monospaced;
  QString titleText;
  Shown shown;
  std::optional<Inputs> madeFrom;
  // The typed objects QML binds to, made once and changed in place; held by pointer because QML
  // takes them as plain (non-const) objects from the const getters.
  const std::unique_ptr<OverviewTexts> words;
  const std::unique_ptr<VariantRows> infoRowItems;
  const std::unique_ptr<OverviewBattery> batteryCard;
  const std::unique_ptr<OverviewStorage> storageCard;
  const std::unique_ptr<OverviewInspection> inspectionCard;
  const std::unique_ptr<OverviewHistoryList> history;
  const std::unique_ptr<OverviewSections> sectionItems;
  const std::unique_ptr<OverviewBatteryDetails> batteryDialog;
  const std::unique_ptr<OverviewStorageDetails> storageDialog;
  const std::unique_ptr<OverviewICloudDetails> icloudDialog;
};

}  // namespace velkaro::gui
