// The lockdown service refuses what a correct host would never send, and says so as a protocol
// error, so client bugs show up in tests instead of on a real phone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "plistx/plist.h"
#include "usbmux/conn.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kAnna;
using LockdownProtocol = testing::WithPhones;

// Puts the body's length in front as four bytes, highest first, the framing that ReadFramed
// expects. A body of 300 bytes (0x12C) gets 00 00 01 2C: the shifts are 24, 16, 8 and 0, and the
// cast keeps the low byte of each.
Bytes framed(ByteView body) {
  Bytes out(4);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(body.size() >> (24 - 8 * i));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes xml(plistx::Dictionary d) { return plistx::encodeXML(plistx::Value(std::move(d))).value(); }

// Adds the Label, so that a case about some other fault is not refused for the missing label
// instead.
plistx::Dictionary labelled(plistx::Dictionary d) {
  d.emplace("Label", "test");
  return d;
}

// Sends one faulty request per connection and compares both sides: the error code the host gets
// back and the problem the simulator records.
TEST_F(LockdownProtocol, RequestsNoHostWouldSendAreRefusedAndReported) {
  // Two cases send this record. Its HostID is in lower case, yet the case without
  // ExtendedPairingErrors expects a single problem naming that option, so the option's absence has
  // to be reported ahead of the identifier.
  plistx::Dictionary pairRecord{{"DeviceCertificate", Bytes{1}},
                                {"HostCertificate", Bytes{1}},
                                {"RootCertificate", Bytes{1}},
                                {"SystemBUID", "B"},
                                {"HostID", "3f2a9c1e-5b7d-4e08-9a61-0c4d2b8e7f13"}};
  struct Case {
    const char* name;
    Bytes body;
    // Null means that no reply comes, as for the binary request.
    const char* wantCode;
    const char* wantProblem;
  };
  const Case cases[] = {
      {"binary request",
       plistx::encodeBinary(plistx::Value(labelled({{"Request", "QueryType"}}))).value(), nullptr,
       "not an XML property list"},
      {"no label", xml({{"Request", "QueryType"}}), "InvalidRequest", "QueryType without a"},
      {"unknown request", xml(labelled({{"Request", "EnterRecovery"}})), "InvalidRequest",
       "unknown request \"EnterRecovery\""},
      {"empty key sent", xml(labelled({{"Request", "GetValue"}, {"Key", ""}})), "InvalidRequest",
       "GetValue with a Key"},
      {"lower-case host identifier",
       xml(labelled({{"Request", "Pair"},
                     {"ProtocolVersion", "2"},
                     {"PairRecord", pairRecord},
                     {"PairingOptions", plistx::Dictionary{{"ExtendedPairingErrors", true}}}})),
       "InvalidPairRecord", "is not an upper-case version 4 UUID"},
      {"pairing without extended errors",
       xml(labelled({{"Request", "Pair"}, {"ProtocolVersion", "2"}, {"PairRecord", pairRecord}})),
       "InvalidPairRecord", "ExtendedPairingErrors"},
      {"session without protocol version",
       xml(labelled({{"Request", "StartSession"}, {"HostID", "H"}, {"SystemBUID", "B"}})),
       "InvalidRequest", "ProtocolVersion"},
      {"stopping no session", xml(labelled({{"Request", "StopSession"}, {"SessionID", "S"}})),
       "InvalidSessionID", "StopSession for session \"S\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new connection for each case, because a refusal may end the old one.
    auto s = usbmux::ConnectPort(mux, kAnna.deviceID, 62078);
    ASSERT_TRUE(s) << s.error().text();
    ASSERT_TRUE((*s)->writeAll(framed(c.body)));
    // The phone reports before it answers or hangs up.
    auto reply = plistx::ReadFramed(**s);
    if (c.wantCode) {
      ASSERT_TRUE(reply) << reply.error().text();
      EXPECT_EQ(plistx::String(reply->at("Error")), c.wantCode);
    } else {
      EXPECT_FALSE(reply);
    }
    // Taking the problems must also empty the list, or the count of one would fail from the second
    // case on.
    auto problems = sim().takeProtocolErrors();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr(c.wantProblem));
    EXPECT_THAT(problems[0], HasSubstr(kAnna.udid));
  }
}

TEST_F(LockdownProtocol, OversizeAndTruncatedRequestsEndTheConnection) {
  auto oversize = usbmux::ConnectPort(mux, kAnna.deviceID, 62078).value();
  // Just the length is sent, with no body after it, so the phone has to refuse on the announced
  // size instead of waiting for the bytes.
  ASSERT_TRUE(oversize->writeAll(Bytes{0x00, 0x10, 0x00, 0x01}));  // 1 MiB + 1
  auto hungUp = plistx::ReadFramed(*oversize);
  ASSERT_FALSE(hungUp);
  // A plain end of stream, not ErrUnexpectedEOF: the phone hangs up without having begun a reply.
  EXPECT_TRUE(is(hungUp.error(), ErrEOF)) << hungUp.error().text();

  auto truncated = usbmux::ConnectPort(mux, kAnna.deviceID, 62078).value();
  // Announces 0x40 = 64 bytes, sends two of them and closes.
  ASSERT_TRUE(truncated->writeAll(Bytes{0x00, 0x00, 0x00, 0x40, '<', '?'}));
  truncated->close();
  // Nothing comes back on a closed connection, so wait for the phone to have seen its end.
  std::vector<std::string> problems = sim().takeProtocolErrors();
  // Adds up what successive takes return, since the two problems may arrive in different ones. It
  // stops at two or after five seconds, and the check below then shows whatever did come.
  for (auto until = Clock::now() + std::chrono::seconds(5);
       problems.size() < 2 && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& p : sim().takeProtocolErrors()) problems.push_back(std::move(p));
  }
  // The order is certain: the phone reports before it hangs up, and the first hang-up was read
  // before the second connection was opened.
  EXPECT_THAT(problems,
              ElementsAre(HasSubstr("request length 1048577"), HasSubstr("unexpected EOF")));
}

}  // namespace
}  // namespace velkaro::devsim
