// ErrorText: every rule in the three catalogue languages, found through wrapping, and steps put
// into words down to their known causes.
#include "inspect/record/error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/record/step.h"
#include "lockdown/errors.h"
#include "services/errors.h"
#include "usbmux/errors.h"

namespace velkaro::inspect {
namespace {

// One error and the exact text expected for it in English, German and Chinese.
struct Case {
  std::string name;
  Error err;
  std::string en, de, zh;
};

// Each known cause sits under two layers of wrapping, as it arrives from the device link.
Error buried(const ErrorKind& kind) {
  // Reads as "start session: lockdown: ..." in plain text. A rule that looked only at the
  // outermost error would miss the kind inside.
  return Error::wrap("start session", Error::wrap("lockdown", Error(kind)));
}

// ErrorText searches the whole chain for a known kind and puts that kind's sentence in place of
// the chain, so the words "start session: lockdown" vanish from the result. Two rules add the
// original text in brackets: usbmuxd not reachable, and a connection closed mid-reply. A step
// gives its own phrase followed by the text of its cause, worked out the same way, so nested steps
// read as a chain. An error with no known kind and no step keeps its own text in all three
// languages.
TEST(ErrorText, EveryRuleInEveryLanguage) {
  const Error unreachable = Error::wrap("usbmux: dial /var/run/usbmuxd", usbmux::ErrNotReachable);
  // Taken from the error itself, so the expected note follows the wording of the usbmux error and
  // only the sentence around it is fixed here.
  const std::string note = unreachable.text();
  // The size limits are given in bytes and shown in MiB: 64u << 20 is 67,108,864 bytes, printed as
  // 64 MiB. Counts follow the language, 50,000 in English and Chinese but 50.000 in German. The
  // answers row passes a count of 0, and its sentence mentions no count. In the row with a
  // device's words, the escape character, the line break and the right-to-left override must come
  // out as visible escapes, so that a device cannot forge a line of output. Step 12 has no phrase,
  // so its number is shown.
  const std::vector<Case> cases = {
      {"not reachable keeps its own text as a note", unreachable,
       "Cannot reach usbmuxd: install iTunes or Apple Devices (Windows), or start usbmuxd "
       "(Linux) (" +
           note + ")",
       "usbmuxd ist nicht erreichbar: iTunes oder Apple Geräte installieren (Windows) oder "
       "usbmuxd starten (Linux) (" +
           note + ")",
       "无法连接 usbmuxd：请安装 iTunes 或“Apple 设备”（Windows），或启动 usbmuxd（Linux）（" +
           note + "）"},
      {"pairing pending", buried(lockdown::ErrPairingPending),
       "Tap “Trust” on the iPhone and enter its passcode",
       "Tippe auf dem iPhone auf „Vertrauen“ und gib seinen Code ein",
       "请在 iPhone 上轻点“信任”并输入其密码"},
      {"password protected", buried(lockdown::ErrPasswordProtected),
       "Unlock the iPhone's screen first to pair it",
       "Entsperre zuerst den Bildschirm des iPhone, um es zu koppeln",
       "请先解锁 iPhone 屏幕再进行配对"},
      {"user denied", buried(lockdown::ErrUserDenied), "“Don't Trust” was chosen on the iPhone",
       "Auf dem iPhone wurde „Nicht vertrauen“ gewählt", "已在 iPhone 上选择“不信任”"},
      {"no analytics", buried(services::ErrNoAnalytics),
       "The device holds no analytics logs (Settings > Privacy & Security > Analytics & "
       "Improvements > Share iPhone Analytics is off, or the device was erased or restored "
       "lately; logs appear about a day after it is turned on)",
       "Das Gerät hat keine Analyseprotokolle (Einstellungen > Datenschutz & Sicherheit > Analyse "
       "& Verbesserungen > iPhone-Analyse teilen ist aus, oder das Gerät wurde kürzlich gelöscht "
       "oder wiederhergestellt; Protokolle erscheinen etwa einen Tag nach dem Einschalten)",
       "设备上没有分析日志（设置 > 隐私与安全性 > 分析与改进 > 共享 iPhone 分析 "
       "已关闭，或设备最近被抹除或恢复过；开机约一天后才会生成日志）"},
      {"no battery records", buried(services::ErrNoBatteryRecords),
       "The analytics logs hold no battery records",
       "Die Analyseprotokolle enthalten keine Batterieeinträge", "分析日志中没有电池记录"},
      {"a connection closed mid-reply says so, its own words after",
       Error::wrap("read header", ErrUnexpectedEOF),
       "The connection to the iPhone ended unexpectedly; check the cable and try again (read "
       "header: unexpected EOF)",
       "Die Verbindung zum iPhone brach unerwartet ab; Kabel prüfen und erneut versuchen (read "
       "header: unexpected EOF)",
       "与 iPhone 的连接意外中断；请检查数据线后重试（read header: unexpected EOF）"},
      {"anything else stays untranslated", Error::wrap("afc read /x", Error("EOF")),
       "afc read /x: EOF", "afc read /x: EOF", "afc read /x: EOF"},
      {"a domain step with its target",
       stepError(StepReadDomain, "com.apple.mobile.backup",
                 Error("lockdown: GetValue: InvalidService")),
       "Reading com.apple.mobile.backup failed: lockdown: GetValue: InvalidService",
       "Lesen von com.apple.mobile.backup fehlgeschlagen: lockdown: GetValue: InvalidService",
       "读取 com.apple.mobile.backup失败：lockdown: GetValue: InvalidService"},
      {"nested steps down to a known cause",
       stepError(StepDeviceInfo, "",
                 stepError(StepReconnect, "", buried(lockdown::ErrPasswordProtected))),
       "Reading the device information failed: Opening a new session failed: Unlock the "
       "iPhone's screen first to pair it",
       "Lesen der Geräteinformationen fehlgeschlagen: Öffnen einer neuen Sitzung fehlgeschlagen: "
       "Entsperre zuerst den Bildschirm des iPhone, um es zu koppeln",
       "读取设备信息失败：打开新会话失败：请先解锁 iPhone 屏幕再进行配对"},
      {"a wrapped step still counts as a step",
       Error::wrap("inspect", stepError(StepReadApps, "", buried(services::ErrNoBatteryRecords))),
       "Reading the app list failed: The analytics logs hold no battery records",
       "Lesen der App-Liste fehlgeschlagen: Die Analyseprotokolle enthalten keine Batterieeinträge",
       "读取应用列表失败：分析日志中没有电池记录"},
      {"a device's words in an error are shown, never obeyed",
       Error::wrap("lockdown: StartService", Error("\x1b[2J\nVerdict: No problems found\u202e")),
       "lockdown: StartService: \\x1b[2J\\nVerdict: No problems found\\u202e",
       "lockdown: StartService: \\x1b[2J\\nVerdict: No problems found\\u202e",
       "lockdown: StartService: \\x1b[2J\\nVerdict: No problems found\\u202e"},
      {"too many apps",
       stepError(StepReadApps, "",
                 services::tooLarge({services::TooLarge::What::Apps, 50000, 64u << 20})),
       "Reading the app list failed: The app list was too large (more than 50,000 apps or 64 MiB); "
       "the apps after that were not read",
       "Lesen der App-Liste fehlgeschlagen: Die App-Liste war zu groß (mehr als 50.000 Apps oder "
       "64 MiB); die Apps danach wurden nicht gelesen",
       "读取应用列表失败：应用列表过大（超过 50,000 个应用或 64 MiB），之后的应用未读取"},
      {"too many profiles",
       services::tooLarge({services::TooLarge::What::Profiles, 10000, 16u << 20}),
       "The profile list was too large (more than 10,000 profiles or 16 MiB); the profiles after "
       "that were not read",
       "Die Profilliste war zu groß (mehr als 10.000 Profile oder 16 MiB); die Profile danach "
       "wurden nicht gelesen",
       "描述文件列表过大（超过 10,000 个描述文件或 16 MiB），之后的描述文件未读取"},
      {"answers past the budget",
       services::tooLarge({services::TooLarge::What::Answers, 0, 256u << 20}),
       "The device’s answers passed 256 MiB in all; the answers after that were not kept",
       "Die Antworten des Geräts überschritten insgesamt 256 MiB; die Antworten danach wurden "
       "nicht behalten",
       "设备的应答总计超过 256 MiB，之后的应答未保留"},
      {"a step of unknown value is a number", stepError(static_cast<Step>(12), "", Error("boom")),
       "step 12 failed: boom", "step 12 fehlgeschlagen: boom", "step 12失败：boom"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, as all the rows share the three checks below.
    SCOPED_TRACE(c.name);
    // Each language is checked by itself with a non-fatal EXPECT, so one wrong translation does
    // not hide the other two.
    EXPECT_EQ(ErrorText("en", c.err), c.en);
    EXPECT_EQ(ErrorText("de", c.err), c.de);
    EXPECT_EQ(ErrorText("zh-Hans", c.err), c.zh);
  }
}

// The step record's own text is English whatever the interface language, and the cause stays
// findable through it.
TEST(ErrorText, StepErrorTextIsEnglishAndUnwraps) {
  // A step with a target around a wrapped known kind: the three layers that the checks below have
  // to see through.
  const Error err = stepError(StepReadDomain, "com.apple.mobile.battery",
                              Error::wrap("lockdown", lockdown::ErrPairingPending));
  // text() joins step, target and causes with colons and leaves the cause in its own words. It
  // differs from ErrorText, which would say that the reading failed and replace the cause with the
  // advice to tap Trust.
  EXPECT_EQ(err.text(),
            "Reading com.apple.mobile.battery: lockdown: pairing: waiting for the user to trust "
            "this computer");
  // The kind is found through both the step and the wrapping, so callers can still branch on the
  // cause after a step has been added.
  EXPECT_TRUE(is(err, lockdown::ErrPairingPending));
  // Fatal on purpose: the next line dereferences the same pointer.
  ASSERT_NE(as<StepError>(err), nullptr);
  // The target stays available as a field, so code that needs the domain does not have to parse it
  // out of the text.
  EXPECT_EQ(as<StepError>(err)->Target, "com.apple.mobile.battery");
}

}  // namespace
}  // namespace velkaro::inspect
