// Lookups from several threads at once, on cold and warm caches; run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "locales/locales.h"

namespace velkaro::locales {
namespace {

TEST(Concurrency, ParallelLookupsAgreeWithSerialOnes) {
  const std::vector<std::string> langs = {"en", "de", "zh-Hans", "", "de-CH", "fr"};
  // The offset rotates the list, so threads start on different languages. The index doubles as the
  // profile count, which varies the plural forms.
  auto formatAll = [&langs](size_t offset) {
    std::vector<std::string> out;
    for (size_t i = 0; i < langs.size(); ++i) {
      const Messages m = In(langs[(i + offset) % langs.size()]);
      out.push_back(m.StatusWarn() + m.ProfileCount(static_cast<int64_t>(i)) +
                    m.ValueCelsius(29.95) + m.StepFailed(m.StepReadBattery(), "x") +
                    m.ValueCycles(1234));
    }
    return out;
  };

  constexpr size_t kThreads = 8;
  // Sized before any thread starts; each thread writes only its own element, so no lock is needed.
  std::vector<std::vector<std::string>> results(kThreads);
  {
    // Leaving this block joins the jthreads, so the results are complete before they are read.
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int round = 0; round < 50; ++round) results[t] = formatAll(t);
      });
  }
  // The serial results are computed last, since doing it earlier would warm the caches.
  for (size_t t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], formatAll(t)) << t;
}

}  // namespace
}  // namespace velkaro::locales
