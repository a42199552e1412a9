/*
 * Holds the two style sheets and maps a Status to a class name or a colour. HTML puts pageStyle
 * into its head and Printable does the same with printStyle; the sections then refer to the rules
 * by class name only. Those names are plain strings in the markup, so renaming a class here
 * without changing the sections drops its styling with no compile error.
 */
#include "inspect/html/style.h"

namespace velkaro::inspect::html {
namespace {

// The fonts are only named: a page that fetches nothing uses what the reader's system has. The
// CJK names come last so that Latin text keeps the system's own face.
constexpr std::string_view kStyle = R"css(
:root{--text:#18181b;--muted:#71717a;--border:#e4e4e7;--shade:#fafafa}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:#f4f4f5;color:var(--text);font:14px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,"Noto Sans","PingFang SC","Microsoft YaHei","Noto Sans CJK SC","WenQuanYi Micro Hei",sans-serif}
.sheet{max-width:820px;margin:24px auto;background:#fff;padding:28px 32px;border:1px solid var(--border);border-radius:10px}
.top{display:flex;flex-wrap:wrap;justify-content:space-between;align-items:baseline;gap:4px 16px;border-bottom:2px solid var(--text);padding-bottom:6px}
h1{font-size:20px;margin:0}
h2{font-size:13px;font-weight:600;color:var(--muted);margin:0 0 6px}
.meta{color:var(--muted);font-size:12px;margin:0}
.verdict{display:flex;align-items:center;gap:16px;margin:16px 0 12px;padding:12px 16px;border:1px solid var(--border);border-radius:10px}
.verdict svg{flex:none;width:52px;height:52px}
.verdict-text{font-size:22px;font-weight:700;margin:0}
.chips{display:flex;flex-wrap:wrap;gap:6px;margin:6px 0 0;padding:0;list-style:none}
.chips li{font-size:12px;padding:1px 9px;border:1px solid var(--border);border-radius:999px}
.v-pass{background:#f0fdf4;border-color:#bbf7d0}
.v-info{background:#eff6ff;border-color:#bfdbfe}
.v-warn{background:#fffbeb;border-color:#fde68a}
.v-fail{background:#fef2f2;border-color:#fecaca}
.v-unknown{background:#fafafa}
.card{border:1px solid var(--border);border-radius:8px;padding:10px 14px;margin:0 0 12px;break-inside:avoid}
.issues ul{margin:0;padding:0;list-style:none}
.issues li{padding:2px 0}
.issues li::before{content:"";display:inline-block;width:8px;height:8px;border-radius:50%;margin-right:8px;background:currentColor;vertical-align:middle}
.issue-title{color:var(--text);font-weight:600}
.grid{display:grid;grid-template-columns:1fr 1fr;gap:0 12px}
.phone{grid-row:span 2}
.wide{grid-column:1/-1}
dl{display:grid;grid-template-columns:minmax(7em,max-content) 1fr;gap:3px 12px;margin:0}
dt{color:var(--muted)}
dd{margin:0;overflow-wrap:anywhere}
.gauge{display:flex;align-items:center;gap:14px}
.gauge svg{flex:none;width:96px;height:40px}
.swatch{display:inline-block;width:.9em;height:.9em;border:1px solid var(--border);border-radius:3px;margin-right:6px;vertical-align:-1px}
.muted{color:var(--muted)}
.note{color:var(--muted);font-size:12px;margin:0 0 12px}
.s-pass{color:#16a34a}.s-info{color:#3b82f6}.s-warn{color:#b45309}.s-fail{color:#dc2626}.s-unknown{color:#71717a}
a{color:#6d28d9}
.checks{margin-top:20px}
table{width:100%;border-collapse:collapse;font-size:12px}
th,td{text-align:left;vertical-align:top;padding:4px 6px;overflow-wrap:anywhere}
thead th{color:var(--muted);font-weight:600;border-bottom:1px solid var(--text)}
tbody th{font-size:13px;padding-top:12px;border-bottom:1px solid var(--border)}
tr.line td{border-top:1px solid var(--border)}
tr.detail td{padding-top:0;color:var(--muted);font-size:11px}
tbody.check{break-inside:avoid}
tbody.category{break-after:avoid}
h2{break-after:avoid}
.date{display:block;color:var(--muted);font-size:11px}
.status{white-space:nowrap;font-weight:600}
.lists h2{margin-top:18px}
.lists ul{margin:0;padding-left:20px}
footer{margin-top:20px;color:var(--muted);font-size:11px;border-top:1px solid var(--border);padding-top:6px}
@media (max-width:640px){
.sheet{margin:0;border:0;border-radius:0;padding:16px}
.grid{grid-template-columns:1fr}
.phone{grid-row:auto}
td.empty{display:none}
.verdict{align-items:flex-start}
.verdict-text{font-size:19px}
thead{display:none}
table,tbody,tr,td{display:block;width:100%}
tbody th{display:block}
tr.line{padding:6px 0;border-top:1px solid var(--border)}
tr.line td{border:0;padding:1px 6px}
td[data-label]::before{content:attr(data-label) ": ";color:var(--muted)}
}
@page{margin:12mm}
@media print{
body{background:#fff;font-size:11px}
table{font-size:10px}
tr.detail td,.date{font-size:9.5px}
th,td{padding:3px 5px}
.sheet{max-width:none;margin:0;padding:0;border:0;border-radius:0}
.verdict,.chips li,.v-pass,.v-info,.v-warn,.v-fail{-webkit-print-color-adjust:exact;print-color-adjust:exact}
.checks{break-before:page;margin-top:0}
a{color:inherit;text-decoration:none}
}
)css";

// Qt's engine takes colours, fonts, margins and backgrounds, and borders on tables only.
constexpr std::string_view kPrintStyle = R"css(
body{color:#18181b;font-size:9pt}
h1{font-size:15pt;margin:0}
h2{font-size:10pt;color:#71717a;margin-top:14px;margin-bottom:4px}
.meta{color:#71717a;font-size:8pt;margin-top:2px}
.verdict{border-color:#e4e4e7;margin-top:10px;margin-bottom:8px}
.verdict-text{font-size:16pt;font-weight:bold;margin:0}
.chips{font-size:8pt;margin-top:4px}
.v-pass{background-color:#f0fdf4}.v-info{background-color:#eff6ff}.v-warn{background-color:#fffbeb}.v-fail{background-color:#fef2f2}.v-unknown{background-color:#fafafa}
table.card{border-color:#e4e4e7;border-style:solid;margin-bottom:8px}
.card-title{color:#71717a;font-weight:bold;font-size:8.5pt;margin-top:0;margin-bottom:4px}
ul{margin-top:0;margin-bottom:0}
.issue-title{color:#18181b;font-weight:bold}
td.label{color:#71717a;padding-right:10px}
.muted{color:#71717a}
.note{color:#71717a;font-size:8pt}
.s-pass{color:#16a34a}.s-info{color:#3b82f6}.s-warn{color:#b45309}.s-fail{color:#dc2626}.s-unknown{color:#71717a}
a{color:#6d28d9}
table.checks{font-size:8pt}
thead th{color:#71717a;text-align:left}
tbody th{text-align:left;font-size:9pt;background-color:#f4f4f5}
tr.detail td{color:#71717a;font-size:7.5pt}
.date{color:#71717a;font-size:7.5pt}
.status{font-weight:bold}
)css";

}  // namespace

// Several rules depend on details of the markup. Up to 640px the checks table turns into blocks
// and its head is hidden, so each cell shows its data-label instead, and a cell of class empty
// disappears, which is the factory cell of a check without readings. On paper the checks start a
// new page, and each check is its own tbody so that break-inside can hold its rows together. The
// exact colour adjustment is there because browsers may otherwise leave out the verdict's
// background. The view points at a constant and stays valid for the whole run.
std::string_view pageStyle() { return kStyle; }

// This sheet shares class names with the page sheet but writes its colours out where the other
// uses variables: the muted grey is --muted there and #71717a here, so a change has to be made in
// both. It has no grid, flex or break rules, and the markup makes up for that: nested tables form
// the columns, and the page break before the checks is an inline style on their heading.
std::string_view printStyle() { return kPrintStyle; }

// The result goes straight into class attributes and is not escaped there, so it must stay a plain
// name. Both sheets define a rule for each name returned: Status::Warn gives "s-warn", which is
// #b45309 in either one.
std::string_view statusClass(Status s) {
  switch (s) {
    case Status::Pass:
      return "s-pass";
    case Status::Info:
      return "s-info";
    case Status::Warn:
      return "s-warn";
    case Status::Fail:
      return "s-fail";
    // Besides Status::Unknown this takes in a value outside the enumerators, so such a status
    // still gets a class that has a rule.
    default:
      return "s-unknown";
  }
}

// Gives the colour itself, for places where a class name is of no use. It is a second copy of the
// colours in the sheets' status classes, so the two have to be kept in step by hand.
std::string_view statusColor(Status s) {
  switch (s) {
    case Status::Pass:
      return "#16a34a";
    case Status::Info:
      return "#3b82f6";
    // The one colour that differs from its text class: the sheets write warnings in the darker
    // #b45309.
    case Status::Warn:
      return "#d97706";
    case Status::Fail:
      return "#dc2626";
    // The same grey as s-unknown, again also for values outside the enumerators.
    default:
      return "#71717a";
  }
}

}  // namespace velkaro::inspect::html
