#include "inspect/report/mask.h"

#include <gtest/gtest.h>

namespace velkaro::inspect {
namespace {

TEST(MaskedForm, EachKind) {
  struct Case {
    IdKind kind;
    std::string value, want;
  } cases[] = {
      {IdKind::Serial, "F17XK0ABJPGD", "F17***PGD"},  // 12: three at each end, half hidden
      {IdKind::Serial, "C39ABCDEFG", "C3***FG"},      // 10: two each, still more than half hidden
      {IdKind::Serial, "ABCDEFG", "A***G"},
      {IdKind::Serial, "ABCDEF", "***"},  // six or fewer: one width whatever the length
      {IdKind::Serial, "On", "***"},
      {IdKind::Serial, "", "***"},
      {IdKind::PartSerial, "Müller-Straße", "Mül***aße"},  // characters, not bytes
      {IdKind::Udid, "00008110-001A12FDBE0E206E", "000***06E"},
      {IdKind::Ecid, "1A12FDBE0E206E", "***"},
      {IdKind::Ecid, "7360716015329390", "***"},
      {IdKind::Address, "38:53:9c:d4:31:a7", "38:53:9c:**:**:**"},
      {IdKind::Address, "38-53-9C-D4-31-A7", "38-53-9C-**-**-**"},
      {IdKind::Address, "38539cd431a7", "38539c***"},  // the factory record's bytes
      {IdKind::Address, "a:b:c:d:e:f", "a:***:f"},     // not shaped as an address
      {IdKind::Address, "Fail", "***"},
      {IdKind::Imei, "358123456789064", "358***906*"},  // never the check digit
      {IdKind::Meid, "35812345678906", "358***906"},    // the same digits of the same 14
      {IdKind::Imei, "On", "***"},
      {IdKind::Imei, "35812345678", "35***78"},  // not an IMEI's length: as a serial
      {IdKind::Account, "j•••@icloud.com", "j••***com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(maskedForm(c.kind, c.value), c.want);
  }
}

TEST(MaskedForm, NeverShowsHalfOrTheWholeOfALongValue) {
  for (std::size_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    const std::string value(n, 'X');
    const std::string masked = maskedForm(IdKind::Serial, value);
    const std::size_t shown = masked.size() - 3;
    EXPECT_LE(2 * shown, n);
    EXPECT_LE(shown, 6u);
  }
}

TEST(Present, UnwrapsOrMasksEachMarkInOnePass) {
  const std::string serial = markId(IdKind::Serial, "F17XK0ABJPGD");
  const std::string word = markId(IdKind::Imei, "On");
  struct Case {
    const char* name;
    std::string text;
    std::string shown, hidden;
  } cases[] = {
      {"no marks", "Activation Lock: On", "Activation Lock: On", "Activation Lock: On"},
      {"one mark", "Serial: " + serial, "Serial: F17XK0ABJPGD", "Serial: F17***PGD"},
      {"a word as an identifier leaves the same word elsewhere alone",
       "Activation Lock: On; IMEI 2: " + word, "Activation Lock: On; IMEI 2: On",
       "Activation Lock: On; IMEI 2: ***"},
      {"two marks", serial + " / " + serial, "F17XK0ABJPGD / F17XK0ABJPGD",
       "F17***PGD / F17***PGD"},
      {"a mark cut before its end runs to the end", "x " + serial.substr(0, 10), "x F17XK0",
       "x ***"},
      {"a close without an open is dropped", "a\xEE\x80\x81z", "az", "az"},
      {"an unknown kind masks as a serial", "\xEE\x80\x80ZABCDEFGHIJKL\xEE\x80\x81", "ABCDEFGHIJKL",
       "ABC***JKL"},
      {"other characters of the same lead byte stay", "\xEE\x84\x80", "\xEE\x84\x80",
       "\xEE\x84\x80"},
      {"a lone lead byte cannot join a value into a mark character",
       "\xEE" + markId(IdKind::Serial,
                       "\x80\x80"
                       "ABCDEFGH"),
       "\uFFFD\x80\x80"
       "ABCDEFGH",
       "\uFFFD\x80\x80"
       "AB***GH"},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(present(c.text, false), c.shown);
    EXPECT_EQ(present(c.text, true), c.hidden);
  }
}

TEST(MarkId, AValueCannotEndItsOwnMark) {
  // A value holding the close character would otherwise show its rest unmasked.
  const std::string marked = markId(IdKind::Serial, "ABC\xEE\x80\x81SECRETSECRET");
  EXPECT_EQ(present(marked, true).find("SECRET"), std::string::npos);
  EXPECT_EQ(present(marked, false), "ABC\uFFFDSECRETSECRET");
  EXPECT_EQ(markId(IdKind::Serial, ""), "");
}

TEST(IdKindOfKey, KnownKeysAndPartSerials) {
  struct Case {
    const char* key;
    std::optional<IdKind> want;
  } cases[] = {
      {"SerialNumber", IdKind::Serial},
      {"MLBSerialNumber", IdKind::Serial},
      {"BasebandSerialNumber", IdKind::Serial},
      {"UniqueChipID", IdKind::Ecid},
      {"UniqueDeviceID", IdKind::Udid},
      {"InternationalMobileEquipmentIdentity2", IdKind::Imei},
      {"MobileEquipmentIdentifier", IdKind::Meid},
      {"WiFiAddress", IdKind::Address},
      {"WMac", IdKind::Address},
      {"BackTeleCameraModuleSerialNumString", IdKind::PartSerial},
      {"Serial Number", IdKind::PartSerial},
      {"IntegratedCircuitCardIdentity2", IdKind::Subscriber},
      {"ProductType", std::nullopt},
      {"ActivationState", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(idKindOfKey(c.key), c.want);
  }
}

}  // namespace
}  // namespace velkaro::inspect
