// The run's session: a client from the opener on first use, a broken one replaced, and an
// operation retried once only when its connection broke for another reason than a time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/collect/collect.h"
#include "inspect/record/error_text.h"
#include "inspect/collect/session.h"
#include "inspect/record/step.h"
#include "lockdown/errors.h"

namespace velkaro::inspect {
namespace {

// A connection whose every exchange fails with `err`, so the client that uses it breaks.
class FailingLine : public Stream {
 public:
  explicit FailingLine(Error err) : err(std::move(err)) {}
  Result<std::size_t> readSome(std::span<std::uint8_t>) override { return fail(err); }
  Result<void> writeAll(ByteView) override { return fail(err); }
  void setDeadline(Clock::time_point) override {}
  void clearDeadline() override {}
  void close() override {}

 private:
  Error err;
};

// Hands out clients whose line fails with the next error of `lines`, or fails itself once the
// list is used up.
struct ScriptedOpener {
  std::vector<Error> lines;
  int calls = 0;

  Opener opener() {
    return [this]() -> Result<std::unique_ptr<lockdown::Client>> {
      if (calls >= static_cast<int>(lines.size())) {
        ++calls;
        return fail(Error("dial: connection refused"));
      }
      auto line = std::make_unique<FailingLine>(lines[calls++]);
      return std::make_unique<lockdown::Client>(std::move(line), usbmux::Device{});
    };
  }
};

TEST(CollectSession, RetriesOnlyABrokenConnectionThatDidNotTimeOut) {
  const Error dropped = Error(ErrEOF);
  const Error timedOut = Error::wrap("read tcp", ErrTimeout);
  struct Case {
    std::string name;
    std::vector<Error> lines;  // one per client the opener can give
    bool breaks;               // whether the operation uses the client (and so breaks it)
    int opens, runs;
    std::string error;  // the operation's final error text
  };
  const std::vector<Case> cases = {
      {"dropped connection is retried once on a new client", {dropped, dropped}, true, 2, 2, "EOF"},
      {"a time-out is not retried", {timedOut, dropped}, true, 1, 1, "read tcp: i/o timeout"},
      {"a failure on a sound client is not retried", {dropped}, false, 1, 1, "not mine"},
      {"no second client: the first error stands", {dropped}, true, 2, 1, "EOF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedOpener script{c.lines};
    Session session(script.opener());
    int runs = 0;
    auto result = session.perform([&](lockdown::Client& client) -> Result<void> {
      ++runs;
      if (!c.breaks) return fail(Error("not mine"));
      VK_TRY(client.GetValue("", "SerialNumber"));
      return {};
    });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), c.error);
    EXPECT_EQ(script.calls, c.opens);
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(CollectSession, BrokenClientIsReplacedAtTheNextOperation) {
  ScriptedOpener script{{Error(ErrTimeout), Error(ErrEOF)}};
  Session session(script.opener());
  auto first = session.perform([](lockdown::Client& c) -> Result<void> {
    VK_TRY(c.GetValue("", "SerialNumber"));
    return {};
  });
  ASSERT_FALSE(first);
  ASSERT_TRUE(isTimeout(first.error()));
  auto next = session.client();
  ASSERT_TRUE(next) << next.error().text();
  EXPECT_EQ(script.calls, 2);
  EXPECT_FALSE((*next)->Broken());
}

// A phone that could not be reached again is not asked again: every later operation fails at
// once with the reconnection's error.
TEST(CollectSession, FailedReconnectionIsNotTriedAgain) {
  ScriptedOpener script{{Error(ErrEOF)}};
  Session session(script.opener());
  auto read = [](lockdown::Client& c) -> Result<void> {
    VK_TRY(c.GetValue("", "SerialNumber"));
    return {};
  };
  ASSERT_FALSE(session.perform(read));
  ASSERT_EQ(script.calls, 2);
  ASSERT_TRUE(session.lost());
  auto later = session.perform(read);
  ASSERT_FALSE(later);
  EXPECT_EQ(ErrorText("en", later.error()),
            "Opening a new session failed: dial: connection refused");
  EXPECT_EQ(script.calls, 2);
}

TEST(CollectSession, OpenerFailureEndsTheRunInWords) {
  ScriptedOpener script;  // no client at all
  auto record = Collect(script.opener(), nullptr);
  ASSERT_FALSE(record);
  const auto* outer = as<StepError>(record.error());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->Step, StepDeviceInfo);
  const auto* inner = as<StepError>(outer->Err);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Step, StepReconnect);
  EXPECT_EQ(ErrorText("en", record.error()),
            "Reading the device information failed: Opening a new session failed: dial: "
            "connection refused");
  EXPECT_EQ(script.calls, 1) << "a run with no first client does not try again";
}

TEST(CollectSession, ReuseHandsOutTheHeldClientOnce) {
  ScriptedOpener script{{Error(ErrEOF)}};
  auto held = std::make_unique<lockdown::Client>(std::make_unique<FailingLine>(Error(ErrEOF)),
                                                 usbmux::Device{7, "held", "USB"});
  lockdown::Client* heldPtr = held.get();
  Opener open = Reuse(std::move(held), script.opener());
  auto first = open();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get(), heldPtr);
  EXPECT_EQ(script.calls, 0);
  auto second = open();
  ASSERT_TRUE(second);
  EXPECT_NE(second->get(), heldPtr);
  EXPECT_EQ(script.calls, 1);

  ScriptedOpener none;
  auto fresh = Reuse(nullptr, none.opener())();
  EXPECT_FALSE(fresh) << "no held client: the opener is called at once";
  EXPECT_EQ(none.calls, 1);
}

}  // namespace
}  // namespace velkaro::inspect
