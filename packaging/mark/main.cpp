// velkaro-mark SVG PNG SIZE: writes the program's mark as a scalable icon and as a PNG image of
// SIZE pixels, for the desktop's icon theme.
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "packaging/mark/mark.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: velkaro-mark SVG PNG SIZE\n", stderr);
    return 2;
  }
  // Rendering needs the toolkit's application object but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int size = std::stoi(argv[3]);
  QFile svg(QString::fromLocal8Bit(argv[1]));
  const std::string document = velkaro::packaging::markSvg(size);
  if (!svg.open(QIODevice::WriteOnly) ||
      svg.write(document.data(), qint64(document.size())) != qint64(document.size())) {
    std::fprintf(stderr, "velkaro-mark: cannot write %s\n", argv[1]);
    return 1;
  }
  if (!velkaro::packaging::markImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "velkaro-mark: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
