// Reading pair records: what counts as "no record", and records stored in either form.
#include "usbmux/pair_record.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fake_peer.h"
#include "usbmux/errors.h"

namespace velkaro::usbmux {
namespace {

using plistx::Dictionary;

Bytes pem(std::string_view label) {
  std::string s = fmt::format("-----BEGIN {0}-----\nMIIB\n-----END {0}-----\n", label);
  return Bytes(s.begin(), s.end());
}

PairRecord sampleRecord() {
  return {
      .HostID = "5E2B7C1A-9D4F-4E3B-8A61-2C0F7D9E1B34",
      .SystemBUID = "21E4CE58-303B-5A4C-AB6D-E7183E52F247",
      .HostCertificate = pem("CERTIFICATE"),
      .HostPrivateKey = pem("RSA PRIVATE KEY"),
      .DeviceCertificate = pem("CERTIFICATE"),
      .RootCertificate = pem("CERTIFICATE"),
      .RootPrivateKey = pem("RSA PRIVATE KEY"),
      .EscrowBag = Bytes{0x00, 0xff, 0x10},
      .WiFiMACAddress = "a4:c3:f0:12:34:56",
  };
}

TEST(PairRecordCodec, WritesBytesAsDataAndReadsBothForms) {
  PairRecord r = sampleRecord();
  Bytes xml = encodePairRecord(r).value();
  Dictionary d = plistx::Decode(xml).value();
  EXPECT_TRUE(d.at("HostCertificate").holds<Bytes>());
  EXPECT_TRUE(d.at("HostID").holds<std::string>());
  EXPECT_EQ(decodePairRecord(xml).value(), r);

  // Another tool's record: binary form, extra keys, a PEM field stored as a string.
  Dictionary foreign = toDictionary(r);
  foreign["HostPrivateKey"] = std::string(r.HostPrivateKey.begin(), r.HostPrivateKey.end());
  foreign["SomethingElse"] = 1;
  Bytes binary = plistx::encodeBinary(plistx::Value(foreign)).value();
  EXPECT_EQ(decodePairRecord(binary).value(), r);
}

TEST(ReadPairRecord, Replies) {
  Bytes full = encodePairRecord(sampleRecord()).value();
  auto without = [](auto field) {
    PairRecord r = sampleRecord();
    field(r);
    return encodePairRecord(r).value();
  };
  struct Case {
    const char* name;
    Dictionary reply;
    bool wantNoRecord;
    const char* wantPrefix;
  };
  const Case cases[] = {
      {"refusal with a number", {{"MessageType", "Result"}, {"Number", 2}}, true, ""},
      {"data of another kind", {{"PairRecordData", "<plist/>"}}, true, ""},
      {"no HostID",
       {{"PairRecordData", without([](PairRecord& r) { r.HostID.clear(); })}},
       true,
       ""},
      {"no host certificate",
       {{"PairRecordData", without([](PairRecord& r) { r.HostCertificate.clear(); })}},
       true,
       ""},
      {"no host key",
       {{"PairRecordData", without([](PairRecord& r) { r.HostPrivateKey.clear(); })}},
       true,
       ""},
      {"not a property list",
       {{"PairRecordData", Bytes{'x', 'y'}}},
       false,
       "decode pair record: decode plist: "},
      {"complete", {{"PairRecordData", full}}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePeer p;
    p.reply(c.reply);
    auto r = p.conn->ReadPairRecord("00008110-001A2B3C4D5E801E");
    EXPECT_EQ(testing::at(p.take().body, "PairRecordID"),
              plistx::Value("00008110-001A2B3C4D5E801E"));
    if (!c.wantPrefix) {
      ASSERT_TRUE(r) << r.error().text();
      EXPECT_EQ(*r, sampleRecord());
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(is(r.error(), ErrNoPairRecord), c.wantNoRecord) << r.error().text();
    EXPECT_EQ(as<ResultError>(r.error()), nullptr);
    EXPECT_TRUE(r.error().text().starts_with(c.wantPrefix)) << r.error().text();
  }
}

TEST(SavePairRecord, SendsRecordAsXMLData) {
  testing::FakePeer p;
  p.reply({{"MessageType", "Result"}, {"Number", 0}});
  ASSERT_TRUE(p.conn->SavePairRecord("00008110-001A2B3C4D5E801E", 12, sampleRecord()));
  auto sent = p.take().body;
  EXPECT_EQ(testing::at(sent, "PairRecordID"), plistx::Value("00008110-001A2B3C4D5E801E"));
  EXPECT_EQ(testing::at(sent, "DeviceID"), plistx::Value(12));
  const Bytes* data = testing::at(sent, "PairRecordData").get<Bytes>();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(asChars(*data).starts_with("<?xml"));
  EXPECT_EQ(decodePairRecord(*data).value(), sampleRecord());
}

}  // namespace
}  // namespace velkaro::usbmux
