// The program's mark as the desktop shows it: the window's sidebar mark (the inspect icon in
// white on the violet gradient, in a rounded square) as an SVG document and a PNG image.
#pragma once

#include <QImage>
#include <string>

namespace velkaro::packaging {

// The mark as an SVG document, `size` units wide and tall.
std::string markSvg(int size);

// The mark rendered to a square image `size` pixels wide.
QImage markImage(int size);

}  // namespace velkaro::packaging
