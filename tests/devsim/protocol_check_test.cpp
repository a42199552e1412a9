// The simulator refuses what a correct client would never send, loudly, so client bugs show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devsim/harness.h"
#include "raw_client.h"

namespace velkaro::devsim {
namespace {

using testing::clientFields;
using ::testing::HasSubstr;
using testing::RawClient;
using testing::RawHeader;
using testing::result;
using testing::xml;

// Starts from a ListDevices request that is correct and spoils one part per case, in the header,
// the encoding or a field. Result 1 tells the client, and the recorded problem tells the test
// which rule was broken.
TEST(ProtocolCheck, BadRequestsAreAnsweredWithResultOneAndReported) {
  auto h = Harness::start().value();
  plistx::Dictionary list{{"MessageType", "ListDevices"}};
  // Each of these copies breaks one of the fields that clientFields fills in, so no second fault
  // can hide the one expected.
  plistx::Dictionary noProg = clientFields(list);
  noProg.erase("ProgName");
  plistx::Dictionary badVersionString = clientFields(list);
  badVersionString["ClientVersionString"] = "test-2.0";
  plistx::Dictionary oldLib = clientFields(list);
  oldLib["kLibUSBMuxVersion"] = 2;
  plistx::Dictionary emptyBundle = clientFields(list);
  emptyBundle["BundleID"] = "";

  struct Case {
    const char* name;
    // An empty header is a correct one, so the cases about the payload leave it as {} and the
    // header cases override a single field.
    RawHeader header;
    Bytes payload;
    const char* wantError;
  };
  const Case cases[] = {
      {"header version", {.version = 0}, xml(clientFields(list)), "header version 0"},
      {"message type", {.type = 3}, xml(clientFields(list)), "message type 3"},
      {"tag not counting from 1", {.tag = 2}, xml(clientFields(list)), "tag 2 (want 1"},
      {"binary payload",
       {},
       plistx::encodeBinary(plistx::Value(clientFields(list))).value(),
       "not an XML"},
      {"no property list", {}, Bytes{'<', '?', 'x', 'm', 'l'}, "payload: decode plist"},
      {"no ProgName", {}, xml(noProg), "ProgName"},
      {"wrong ClientVersionString", {}, xml(badVersionString), "ClientVersionString"},
      {"old library version", {}, xml(oldLib), "kLibUSBMuxVersion"},
      {"empty BundleID", {}, xml(emptyBundle), "BundleID"},
      {"unknown request", {}, xml(clientFields({{"MessageType", "Reboot"}})), "\"Reboot\""},
      {"save without data",
       {},
       xml(clientFields({{"MessageType", "SavePairRecord"}, {"PairRecordID", "ABC"}})),
       "PairRecordData"},
      {"save of no plist",
       {},
       xml(clientFields({{"MessageType", "SavePairRecord"},
                         {"PairRecordID", "ABC"},
                         {"DeviceID", 1},
                         {"PairRecordData", Bytes{1, 2, 3}}})),
       "PairRecordData: decode plist"},
      {"connect without port",
       {},
       xml(clientFields({{"MessageType", "Connect"}, {"DeviceID", 1}})),
       "PortNumber"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new connection for each case, because tags count from 1 on every connection and the
    // default header would be wrong on a used one.
    RawClient client(h->socketAddress());
    client.send(c.header, c.payload);
    auto [reply, tag] = client.receive();
    EXPECT_EQ(reply, result(1));
    // The tag comes back as it was sent even when the tag itself is the fault: the case that sends
    // 2 gets 2.
    EXPECT_EQ(tag, c.header.tag);
    // Exactly one problem per case. Taking it must clear the list, or the next case would find
    // two.
    EXPECT_THAT(h->sim().takeProtocolErrors(), ::testing::ElementsAre(HasSubstr(c.wantError)));
  }
}

// Requests that are well formed but cannot be met. They get a number other than 1, and nothing may
// be recorded as a protocol error.
TEST(ProtocolCheck, RefusalsThatAreNotClientBugs) {
  auto h = Harness::start().value();
  struct Case {
    const char* name;
    plistx::Dictionary request;
    std::int64_t wantNumber;
  };
  // PortNumber 32498 is 0x7EF2, which swapped is 0xF27E = 62078, the port the phones' lockdown
  // answers on, so the unknown device is the one thing wrong there. 34835 is 0x8813, swapped
  // 0x1388 = 5000. That case needs DeviceID 3 to be attached, or it would get 2 instead of 3.
  const Case cases[] = {
      {"unknown pair record", {{"MessageType", "ReadPairRecord"}, {"PairRecordID", "ABC"}}, 2},
      // UDIDs name files; one that could leave the folder is refused like the real service does.
      {"pair record outside the folder",
       {{"MessageType", "ReadPairRecord"}, {"PairRecordID", "../etc/passwd"}},
       22},
      {"save outside the folder",
       {{"MessageType", "SavePairRecord"},
        {"PairRecordID", "../x"},
        {"DeviceID", 1},
        {"PairRecordData", xml({{"HostID", "H"}})}},
       22},
      {"connect to unknown device",
       {{"MessageType", "Connect"}, {"DeviceID", 42}, {"PortNumber", 32498}},
       2},
      // Port numbers travel in network byte order: 34835 asks for port 5000.
      {"connect to port nobody serves",
       {{"MessageType", "Connect"}, {"DeviceID", 3}, {"PortNumber", 34835}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(h->socketAddress());
    EXPECT_EQ(client.exchange(c.request), result(c.wantNumber));
  }
  // One check after the loop covers all the cases, as nothing takes the problems in between.
  EXPECT_THAT(h->sim().takeProtocolErrors(), ::testing::IsEmpty());
  // The refusal alone would not show that nothing was written, so the test also looks for the file
  // that "../x" could have made.
  EXPECT_FALSE(std::filesystem::exists(h->folder() / "x.plist"));
}

// Uses one connection throughout, so the second request has to carry tag 2.
TEST(ProtocolCheck, RepliesEchoTheTagAndNoticesCarryZero) {
  auto h = Harness::start().value();
  RawClient client(h->socketAddress());
  client.send({.tag = 1}, xml(clientFields({{"MessageType", "ReadBUID"}})));
  EXPECT_EQ(client.receive().second, 1u);
  client.send({.tag = 2}, xml(clientFields({{"MessageType", "Listen"}})));
  auto [reply, tag] = client.receive();
  EXPECT_EQ(reply, result(0));
  EXPECT_EQ(tag, 2u);
  // The next message was not asked for, which is why it has tag 0. It comes without plugging
  // anything in, so the harness must start with a device attached.
  EXPECT_EQ(client.receive().second, 0u);
  EXPECT_THAT(h->sim().takeProtocolErrors(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace velkaro::devsim
