#include "gui/drawn/painter_path.h"

namespace velkaro::gui {

QPainterPath painterPath(const present::Path& path) {
  QPainterPath out;
  for (const present::PathElement& e : path) {
    switch (e.kind) {
      case present::PathElement::Kind::Move:
        out.moveTo(e.to.x, e.to.y);
        break;
      case present::PathElement::Kind::Line:
        out.lineTo(e.to.x, e.to.y);
        break;
      case present::PathElement::Kind::Cubic:
        out.cubicTo(e.c1.x, e.c1.y, e.c2.x, e.c2.y, e.to.x, e.to.y);
        break;
      case present::PathElement::Kind::Close:
        out.closeSubpath();
        break;
    }
  }
  return out;
}

}  // namespace velkaro::gui
