// The window's layout rule, checked on the live item tree: every shown text fits its box and the
// boxes around it, is cut short only where eliding is meant (a text that says so with
// `property bool elideIntended: true`), and wraps only between words (a phone's value without
// spaces, such as a UDID, may break anywhere where it says so with `wrapAnywhereIntended`).
#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

namespace velkaro::gui::testing {

// Qt's wrap modes, as QML's Text and TextEdit number them.
enum class Wrap { None = 0, Word = 1, Anywhere = 3, AnywhereFallback = 4 };

// The chain of names from the window down to `it`, for a readable fault.
inline std::string itemPath(QQuickItem* it) {
  std::vector<QString> names;
  for (QQuickItem* p = it; p; p = p->parentItem())
    if (!p->objectName().isEmpty()) names.push_back(p->objectName());
  std::string path;
  for (auto n = names.rbegin(); n != names.rend(); ++n)
    path += (path.empty() ? "" : "/") + n->toStdString();
  return path.empty() ? "<unnamed>" : path;
}

inline bool isTextItem(QQuickItem* it) {
  return it->inherits("QQuickText") || it->inherits("QQuickTextEdit");
}

// Whether `it` and every item above it are shown.
inline bool shown(QQuickItem* it) {
  for (QQuickItem* p = it; p; p = p->parentItem())
    if (!p->isVisible() || p->opacity() <= 0) return false;
  return true;
}

inline std::string debugChain(QQuickItem* it) {
  std::string out;
  for (QQuickItem* sib : it->parentItem()->childItems())
    out += "\n     sibling " + std::string(sib->metaObject()->className()) + " implicit " +
           std::to_string(int(sib->implicitWidth())) + " width " +
           std::to_string(int(sib->width())) + " " + sib->property("text").toString().toStdString();
  for (QQuickItem* p = it; p; p = p->parentItem()) {
    QRectF r = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    out += "\n   " + std::string(p->metaObject()->className()) + " " +
           p->objectName().toStdString() + " " + std::to_string(int(r.left())) + "," +
           std::to_string(int(r.top())) + " " + std::to_string(int(r.width())) + "x" +
           std::to_string(int(r.height()));
  }
  return out;
}

// The faults of one text item; none when it fits.
inline void checkText(QQuickItem* it, std::vector<std::string>& faults) {
  const QString text = it->property("text").toString();
  if (text.trimmed().isEmpty() || it->width() <= 0) return;
  const std::string where = itemPath(it) + " \"" + text.left(60).toStdString() + "\"";
  const bool elideMeant = it->property("elideIntended").toBool();
  const int wrap = it->property("wrapMode").toInt();
  const bool anywhereMeant = it->property("wrapAnywhereIntended").toBool();
  if (!anywhereMeant &&
      (wrap == static_cast<int>(Wrap::Anywhere) || wrap == static_cast<int>(Wrap::AnywhereFallback)))
    faults.push_back(where + ": may break inside a word (wrap mode " + std::to_string(wrap) + ")");
  if (it->property("truncated").toBool() && !elideMeant)
    faults.push_back(where + ": cut short" +
                     (getenv("LAYOUT_DEBUG") ? debugChain(it) : std::string()));
  const double contentWidth = it->property("contentWidth").toDouble();
  if (!elideMeant && contentWidth > it->width() + 1)
    faults.push_back(where + ": " + std::to_string(int(contentWidth)) + " wide in a box of " +
                     std::to_string(int(it->width())));
  // Inside every box it sits in: across all the way up, down only to the nearest scrolled
  // content (which is taller than its view by design).
  const QRectF mine = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
  bool vertical = true;
  for (QQuickItem* p = it->parentItem(); p; p = p->parentItem()) {
    // A scrolled view's content item is not as tall as what it holds in every view.
    if (p->inherits("QQuickFlickable") ||
        (p->parentItem() && p->parentItem()->inherits("QQuickFlickable")))
      vertical = false;
    if (p->width() <= 0 || p->height() <= 0) continue;
    const QRectF box = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    const bool across = mine.left() < box.left() - 1 || mine.right() > box.right() + 1;
    const bool down = vertical && (mine.top() < box.top() - 1 || mine.bottom() > box.bottom() + 1);
    if (across || down) {
      faults.push_back(where + ": runs out of " + itemPath(p) + (across ? " across" : " down") +
                       (getenv("LAYOUT_DEBUG") ? debugChain(it) : std::string()));
      return;
    }
  }
}

inline void walk(QQuickItem* it, std::vector<std::string>& faults) {
  if (!it->isVisible() || it->opacity() <= 0) return;
  if (isTextItem(it)) checkText(it, faults);
  for (QQuickItem* child : it->childItems()) walk(child, faults);
}

// Every fault of the window as it is drawn now.
inline std::vector<std::string> layoutFaults(QQuickWindow* window) {
  std::vector<std::string> faults;
  walk(window->contentItem(), faults);
  return faults;
}

}  // namespace velkaro::gui::testing
