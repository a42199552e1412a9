// What a host must not send to the simulated device services is answered as a phone would and
// reported as a protocol error, so a client bug fails the tests instead of passing unnoticed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/open.h"
#include "lockdown/client.h"
#include "plistx/plist.h"
#include "services/call.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kBen;

// Lays out 8 fixed bytes, then four little-endian 64-bit words: the length twice, the packet
// number and the operation. That makes the 40 bytes added to the size of `params`. The two bytes
// "/\0" therefore give a length of 42. `params` is copied as it is, so the caller must supply any
// NUL a path needs.
Bytes afcPacket(std::uint64_t number, std::uint64_t op, std::string_view params) {
  Bytes out{'C', 'F', 'A', '6', 'L', 'P', 'A', 'A'};
  const std::uint64_t length = 40 + params.size();
  for (std::uint64_t word : {length, length, number, op})
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  out.insert(out.end(), params.begin(), params.end());
  return out;
}

class ServiceProtocol : public testing::WithPhones {};

// Each row sends one bad request on its own stream and checks both sides of the outcome: the
// answer the host gets and the single error the simulator records. Pairing comes first because the
// client is opened on the paired phone.
TEST_F(ServiceProtocol, FramedServicesAnswerAndReportWhatNoHostSends) {
  lockdown::Pairing state;
  pair(kBen, state);
  auto client = device::Open(mux, kBen.deviceID, kBen.udid, "USB").value();
  struct Case {
    const char* service;
    plistx::Dictionary request;
    const char* answerKey;
    const char* answer;
    const char* reported;
  };
  const Case cases[] = {
      {"com.apple.mobile.diagnostics_relay",
       {{"Request", "Reboot"}},
       "Status",
       "UnknownRequest",
       "unknown request \"Reboot\""},
      {"com.apple.mobile.diagnostics_relay",
       {{"Request", "IORegistry"}, {"EntryClass", ""}},
       "Status",
       "UnknownRequest",
       "EntryClass that is not a non-empty string"},
      {"com.apple.mobile.diagnostics_relay",
       {{"Request", "MobileGestalt"}, {"MobileGestaltKeys", plistx::Array{}}},
       "Status",
       "UnknownRequest",
       "MobileGestaltKeys"},
      {"com.apple.mobile.installation_proxy",
       {{"Command", "Uninstall"}},
       "Error",
       "UnknownCommand",
       "unknown command \"Uninstall\""},
      {"com.apple.mobile.installation_proxy",
       {{"Command", "Browse"},
        {"ClientOptions", plistx::Dictionary{{"ReturnAttributes", "CFBundleIdentifier"}}}},
       "Error",
       "InvalidClientOptions",
       "ReturnAttributes"},
      {"com.apple.mobile.MCInstall",
       {{"RequestType", "InstallProfile"}},
       "Status",
       "Error",
       "unknown RequestType \"InstallProfile\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    // A fresh stream for each row keeps one refused request from affecting the next.
    auto stream = client->OpenService(c.service).value();
    auto reply = services::callTimeout(*stream, c.request, std::chrono::seconds(5));
    ASSERT_TRUE(reply) << reply.error().text();
    const plistx::Value* got = plistx::find(*reply, c.answerKey);
    // A missing key or a value that is not a string becomes "", which no row expects, so either
    // one fails the comparison.
    EXPECT_EQ(got ? plistx::String(*got).value_or("") : "", c.answer);
    stream->close();
    // Taking the errors must also empty the list: the count of exactly one could not hold in the
    // second round if the first round's error were still there.
    auto errors = sim().takeProtocolErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(c.reported));
  }
  EXPECT_TRUE(client->Close());
}

// Two conduits are opened one after the other, because the first is unusable once its packet
// number is wrong. Each starts its own numbering at 1.
TEST_F(ServiceProtocol, FileConduitReportsBrokenPacketsAndLeftHandles) {
  lockdown::Pairing state;
  pair(kBen, state);
  auto client = device::Open(mux, kBen.deviceID, kBen.udid, "USB").value();
  auto conduit = [&] { return client->OpenService("com.apple.crashreportcopymobile").value(); };
  // Reads one whole answer and returns its operation. Byte 8 is the lowest byte of the first
  // length word, so an answer of 48 bytes leaves 8 after the header. The operation is the fourth
  // word, at 8 + 3 * 8 = 32, and its lowest byte is enough for the values compared here.
  auto answerOp = [](Stream& s) {
    std::array<std::uint8_t, 40> h{};
    EXPECT_TRUE(s.readFull(h));
    Bytes rest(h[8] - 40u);  // small answers only
    EXPECT_TRUE(s.readFull(rest));
    return h[32];
  };
  // The simulator may record an error a little after the stream shows its effect, so this polls
  // for up to 200 rounds of 10 ms, about two seconds. Errors are gathered across rounds because
  // each call takes away what it returns. On timeout the shorter list is returned and the caller's
  // matcher fails on it.
  auto waitForErrors = [&](std::size_t n) {
    std::vector<std::string> all;
    for (int i = 0; i < 200 && all.size() < n; ++i) {
      auto more = sim().takeProtocolErrors();
      all.insert(all.end(), more.begin(), more.end());
      if (all.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return all;
  };

  {
    // Packet 2 before packet 1: the phone stops talking.
    auto s = conduit();
    // The explicit length of 2 keeps the NUL, so the path is well formed and the packet number is
    // the only thing wrong.
    ASSERT_TRUE(s->writeAll(afcPacket(2, 3, std::string("/\0", 2))));
    std::array<std::uint8_t, 1> b{};
    // Even a refusal would supply one byte, so a failed read shows that no answer was sent at all.
    EXPECT_FALSE(s->readFull(b));
    EXPECT_THAT(waitForErrors(1), ElementsAre(HasSubstr("packet number 2 after 0")));
  }
  {
    // A path without its NUL is refused with a status; an open handle left behind is reported.
    auto s = conduit();
    // A string_view made from "/" leaves out the literal's own NUL, so the packet is 41 bytes long
    // and its path has no end mark.
    ASSERT_TRUE(s->writeAll(afcPacket(1, 3, "/")));
    EXPECT_EQ(answerOp(*s), 1);  // status
    // The parameters are an 8-byte little-endian word holding 1, then the path. The path has 34
    // characters, and the count of 35 takes in its NUL.
    std::string open(8, '\0');
    open[0] = 1;
    open += std::string("/JetsamEvent-2024-06-18-101532.ips\0", 35);
    // Number 2 is right here: the refused packet still counted as number 1, and the conduit stayed
    // open after it.
    ASSERT_TRUE(s->writeAll(afcPacket(2, 13, open)));
    EXPECT_EQ(answerOp(*s), 14);  // the handle
    // The stream ends without a packet that closes the handle, and that is what brings the second
    // report. The two errors are expected in the order they were caused.
    s->close();
    EXPECT_THAT(waitForErrors(2), ElementsAre(HasSubstr("without a NUL-terminated path"),
                                              HasSubstr("1 file handles left open")));
  }
  EXPECT_TRUE(client->Close());
}

}  // namespace
}  // namespace velkaro::devsim
