// The batch's progress: the live block redraws its lines in place, aligned and cut to the
// terminal, and phone texts cannot drive the terminal; the plain form names the phone.
#include "cli/batch_progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "../cli/slurp.h"
#include "locales/locales.h"

namespace velkaro::cli {
namespace {

TEST(BatchProgressTest, LiveFrameRedrawsAlignedLinesInPlace) {
  const std::vector<PhoneLine> lines{
      {"Anna's iPhone", "iPhone 13", "Reading the device information"},
      {"克拉拉", "iPhone 14 Pro", "Unlock the iPhone's screen first to pair it"},
      {"Ben", "", "Connecting to the device"},
  };
  // The second argument is the number of lines already drawn, the third the terminal's width.
  // Columns are padded by display width: "Anna's iPhone" takes 13 columns and 克拉拉 takes 6, so the
  // latter gets 7 spaces of padding plus the gap of 2.
  const std::string first = liveFrame(lines, 0, 200);
  EXPECT_EQ(first,
            "\r\x1b[2KAnna's iPhone  iPhone 13      Reading the device information\n"
            "\r\x1b[2K克拉拉         iPhone 14 Pro  Unlock the iPhone's screen first to pair it\n"
            "\r\x1b[2KBen                           Connecting to the device\n");
  // A later frame starts by going back up over the lines drawn before.
  EXPECT_TRUE(liveFrame(lines, 3, 200).starts_with("\x1b[3A\r\x1b[2KAnna's iPhone  "));
}

TEST(BatchProgressTest, LiveFrameLinesNeverWrapNorCarryControls) {
  const std::vector<PhoneLine> lines{
      {"Evil\x1b[2J\nphone", "iPhone 8", "Checking the diagnostics"},
      {"发现异常项发现异常项", "", "x"},
  };
  // Lines stop at 19 of the 20 columns. Controls are escaped before the cut, so the first name
  // counts as 18 columns and leaves room for one space. Nine wide characters also make 18, and a
  // tenth would need column 20.
  const std::string frame = liveFrame(lines, 0, 20);
  EXPECT_EQ(frame,
            "\r\x1b[2KEvil\\x1b[2J\\nphone \n"
            "\r\x1b[2K发现异常项发现异常\n");
}

TEST(BatchProgressTest, PlainLineNamesThePhoneInTheLanguage) {
  ASSERT_TRUE(locales::Load());
  const PhoneLine line{"Anna\n's", "iPhone 13", "Reading the device information"};
  EXPECT_EQ(plainLine("en", line), "Anna\\n's: Reading the device information");
  // The separator follows the language, here a full-width colon without a space, while the state
  // text is passed through as given.
  EXPECT_EQ(plainLine("zh-Hans", line), "Anna\\n's：Reading the device information");
}

TEST(BatchProgressTest, PlainProgressPrintsEachNewStateOnce) {
  ASSERT_TRUE(locales::Load());
  std::FILE* err = std::tmpfile();
  {
    // A temporary file is no terminal, so this takes the plain form. The initial lines print
    // nothing and do not count as shown: Anna's first "Connecting" is still printed, and only her
    // repeated "Pairing" is dropped.
    auto progress =
        makeProgress(err, "en", {{"udid-a", "", "Connecting"}, {"udid-b", "", "Connecting"}});
    progress->show(0, {"Anna", "iPhone 13", "Connecting"});
    progress->show(1, {"Ben", "iPhone 8", "Pairing"});
    progress->show(0, {"Anna", "iPhone 13", "Pairing"});
    progress->show(0, {"Anna", "iPhone 13", "Pairing"});
  }
  EXPECT_EQ(slurp(err), "Anna: Connecting\nBen: Pairing\nAnna: Pairing\n");
}

// What the progress writes to a terminal of `rows` lines for three phones, one change each.
std::string onTerminal(unsigned short rows) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  // This text matches neither expectation of the caller, so a failed setup fails the test.
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  winsize size{.ws_row = rows, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
  ::ioctl(slave, TIOCSWINSZ, &size);
  std::FILE* err = ::fdopen(slave, "w");
  {
    auto progress = makeProgress(
        err, "en", {{"a", "", "Connecting"}, {"b", "", "Connecting"}, {"c", "", "Connecting"}});
    progress->show(1, {"b", "", "Pairing"});
  }
  // Closes the slave side too, which the stream owns. Were it still open, the read loop below
  // would block after the last byte instead of ending.
  std::fclose(err);
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, buf + n);
  ::close(master);
  return shown;
}

TEST(BatchProgressTest, LiveBlockOnlyWhenTheTerminalHasRoomForIt) {
  ASSERT_TRUE(locales::Load());
  // Three phones need four rows, as the newline after the last line puts the cursor one row below
  // the block. With three rows the plain form is used, and the terminal itself turns its "\n" into
  // "\r\n".
  EXPECT_NE(onTerminal(4).find("\x1b[3A"), std::string::npos);
  EXPECT_EQ(onTerminal(3), "b: Pairing\r\n");
}

}  // namespace
}  // namespace velkaro::cli
