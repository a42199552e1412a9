// Theme: the palette as the QML singleton `Theme`, one colour property for each role and for each
// fixed or derived colour the window's files read. The colours of a window never change while it
// is open, so every property is constant and a binding on one evaluates once.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include "gui/theme/theme.h"

namespace velkaro::gui {

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor background READ background CONSTANT)
  Q_PROPERTY(QColor border READ border CONSTANT)
  Q_PROPERTY(QColor text READ text CONSTANT)
  Q_PROPERTY(QColor muted READ muted CONSTANT)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor accentText READ accentText CONSTANT)
  Q_PROPERTY(QColor danger READ danger CONSTANT)
  Q_PROPERTY(QColor warning READ warning CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(int radius READ radius CONSTANT)
  Q_PROPERTY(QColor infoBlue READ infoBlue CONSTANT)
  Q_PROPERTY(QColor logoFrom READ logoFrom CONSTANT)
  Q_PROPERTY(QColor logoTo READ logoTo CONSTANT)
  Q_PROPERTY(QColor white READ white CONSTANT)
  Q_PROPERTY(QColor sidebarBackground READ sidebarBackground CONSTANT)
  Q_PROPERTY(QColor selectedItem READ selectedItem CONSTANT)
  Q_PROPERTY(QColor hoveredItem READ hoveredItem CONSTANT)
  Q_PROPERTY(QColor dangerBox READ dangerBox CONSTANT)
  Q_PROPERTY(QColor pairingCircle READ pairingCircle CONSTANT)
  Q_PROPERTY(QColor errorCircle READ errorCircle CONSTANT)
  Q_PROPERTY(QColor welcomeCircle READ welcomeCircle CONSTANT)
  Q_PROPERTY(QColor shadow READ shadow CONSTANT)

 public:
  // Not default-constructible: QML then asks create() for the window owner's instance instead of
  // making one of its own.
  explicit Theme(Palette palette, QObject* parent = nullptr) : QObject(parent), colors(palette) {}

  // Hands `engine` the theme its window shows; the caller keeps it, and it outlives the engine.
  static void exposeTo(QQmlEngine& engine, Theme* theme);
  static Theme* create(QQmlEngine* engine, QJSEngine*);

  const Palette& palette() const { return colors; }

  QColor background() const { return colors.background; }
  QColor border() const { return colors.border; }
  QColor text() const { return colors.text; }
  QColor muted() const { return colors.muted; }
  QColor accent() const { return colors.accent; }
  QColor accentText() const { return colors.accentText; }
  QColor danger() const { return colors.danger; }
  QColor warning() const { return colors.warning; }
  QColor success() const { return colors.success; }
  int radius() const { return colors.radius; }
  QColor infoBlue() const { return kInfoBlue; }
  QColor logoFrom() const { return kLogoFrom; }
  QColor logoTo() const { return kLogoTo; }
  QColor white() const { return kWhite; }
  // The frame's tints of the roles.
  QColor sidebarBackground() const;
  QColor selectedItem() const;
  QColor hoveredItem() const;
  QColor dangerBox() const;
  QColor pairingCircle() const;
  QColor errorCircle() const;
  QColor welcomeCircle() const;
  QColor shadow() const { return QColor(0, 0, 0, 10); }

 private:
  Palette colors;
};

}  // namespace velkaro::gui
