#include "gui/export/export_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "attest/signed_report.h"
#include "base/file_name.h"
#include "base/local_time.h"
#include "base/safe_name.h"
#include "base/write_file.h"
#include "gui/export/report_pdf.h"
#include "inspect/html/report_html.h"
#include "inspect/report/mask.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"

namespace velkaro::gui {

std::string proposedFileName(const inspect::Report& r, bool hideIDs) {
  std::string name = locales::In(r.Lang).ExportFileName();
  // The serial comes from the phone: made safe as a batch's file names are.
  if (!r.Summary.Serial.empty())
    name +=
        "-" + safeNamePart(hideIDs ? inspect::maskedForm(inspect::IdKind::Serial, r.Summary.Serial)
                                   : r.Summary.Serial);
  std::time_t t = std::chrono::system_clock::to_time_t(r.Time);
  const std::tm local = localCalendar(t).value_or(std::tm{});
  name += fmt::format("-{:04}{:02}{:02}-{:02}{:02}.txt", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min);
  return name;
}

ExportForm exportForm(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = last.rfind('.');
  if (dot == std::string_view::npos) return ExportForm::Text;
  std::string ext(last.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".json") return ExportForm::JSON;
  if (ext == ".html" || ext == ".htm") return ExportForm::HTML;
  if (ext == ".pdf") return ExportForm::PDF;
  return ExportForm::Text;
}

namespace {

attest::Form signedForm(ExportForm form) {
  switch (form) {
    case ExportForm::JSON:
      return attest::Form::JSON;
    case ExportForm::HTML:
      return attest::Form::HTML;
    default:
      return attest::Form::Text;
  }
}

}  // namespace

Result<void> writeExport(const inspect::Report& r, const std::string& path, bool hideIDs,
                         const attest::Station* signer, const StoredDocument* stored) {
  std::string bytes;
  const ExportForm form = exportForm(path);
  if (stored && stored->signedJSON && form == ExportForm::JSON)
    return writeFile(pathFromUtf8(path), *stored->signedJSON);
  // A report read back from the history prints its JSON other than it was printed.
  const std::string_view printed = stored ? std::string_view(stored->printed) : std::string_view();
  if (stored && !signer && form == ExportForm::JSON)
    return writeFile(pathFromUtf8(path), stored->printed);
  if (signer && form != ExportForm::PDF) {
    VK_ASSIGN_OR_RETURN(bytes,
                        attest::signedReport(r, signedForm(form), hideIDs, *signer, printed));
    return writeFile(pathFromUtf8(path), bytes);
  }
  switch (form) {
    case ExportForm::JSON: {
      VK_ASSIGN_OR_RETURN(bytes, inspect::JSON(r));
      break;
    }
    case ExportForm::HTML:
      bytes = inspect::HTML(r, hideIDs);
      break;
    case ExportForm::PDF:
      bytes = reportPdf(r, hideIDs, signer, printed).toStdString();
      break;
    case ExportForm::Text:
      bytes = inspect::Text(r, hideIDs);
      break;
  }
  return writeFile(pathFromUtf8(path), bytes);
}

}  // namespace velkaro::gui
