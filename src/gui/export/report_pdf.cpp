#include "gui/export/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QThread>
#include <QUrl>
#include <memory>

#include "attest/signed_report.h"
#include "inspect/html/markup.h"
#include "inspect/html/report_html.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

// The engine places pictures as images: drawn at four times the size the page gives them, so
// they stay sharp in print.
QImage picture(const std::string& svg, QSize size) {
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  QImage image(size * 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

QUrl resource(std::string_view name) { return QUrl(QString::fromUtf8(name.data(), name.size())); }

QByteArray printPdf(const inspect::Report& r, bool hideIDs, const attest::Station* signer,
                    std::string_view canonicalJSON) {
  attest::PrintSeal seal;
  if (signer)
    if (auto made = attest::printSeal(r, hideIDs, *signer, canonicalJSON)) seal = std::move(*made);
  const inspect::PrintablePage page = inspect::Printable(r, hideIDs, seal.markup);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    writer.setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                     QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Velkaro"));
    writer.setTitle(QString::fromStdString(locales::In(r.Lang).ReportTitle()));

    // Laid out for the writer itself and paginated to its printable area, so the page's widths
    // and point sizes are those of the paper and the margins are the writer's alone.
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    doc.setDocumentMargin(0);
    doc.addResource(QTextDocument::ImageResource, resource(inspect::html::kVerdictImage),
                    picture(page.verdictMark, {52, 52}));
    doc.addResource(QTextDocument::ImageResource, resource(inspect::html::kBatteryImage),
                    picture(page.batteryGauge, {96, 40}));
    if (!seal.qrSvg.empty())
      doc.addResource(QTextDocument::ImageResource, resource(attest::kSealImage),
                      picture(seal.qrSvg, {234, 234}));
    doc.setHtml(QString::fromStdString(page.html));
    doc.print(&writer);
  }
  return bytes;
}

}  // namespace

QByteArray reportPdf(const inspect::Report& r, bool hideIDs, const attest::Station* signer,
                     std::string_view canonicalJSON) {
  // Qt's text layout starts timers, which need a thread that Qt started; the export task's
  // thread is a plain one.
  QByteArray bytes;
  std::unique_ptr<QThread> printer(
      QThread::create([&] { bytes = printPdf(r, hideIDs, signer, canonicalJSON); }));
  printer->start();
  printer->wait();
  return bytes;
}

}  // namespace velkaro::gui
