// WindowPlace: the window's size and position remembered between starts under a key.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace velkaro::gui {

class WindowPlace : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int x READ x CONSTANT)
  Q_PROPERTY(int y READ y CONSTANT)
  Q_PROPERTY(int width READ width CONSTANT)
  Q_PROPERTY(int height READ height CONSTANT)
  Q_PROPERTY(bool known READ known CONSTANT)
 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static WindowPlace* create(QQmlEngine* engine, QJSEngine*);
  explicit WindowPlace(QString key);
  int x() const { return px; }
  int y() const { return py; }
  int width() const { return w; }
  int height() const { return h; }
  // Whether a placement was saved before; without one the window system places the window.
  bool known() const { return saved; }
  Q_INVOKABLE void save(int x, int y, int width, int height);

 private:
  QString key;
  int px = 0, py = 0, w = 1180, h = 780;
  bool saved = false;
};

}  // namespace velkaro::gui
