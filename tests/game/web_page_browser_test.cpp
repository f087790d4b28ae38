// HIGH15.HTM in a real browser: headless Chromium loads the page written from
// hostile names, takes a screenshot and dumps the DOM it built, in which every
// name must be text and nothing may have run.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/bulletins.h"
#include "platform/cp437.h"
#include "support/built_door.h"
#include "web_scores_fixture.h"

namespace velmorathane {
namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr int kBrowserSeconds = 30;

// Runs the browser in a process group of its own with stdout into a file;
// its exit status, or -1 when it had to be killed after kBrowserSeconds.
int RunBrowser(const std::vector<std::string>& args, const std::string& stdoutPath) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    setpgid(0, 0);
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  const struct timespec step = {0, 50 * 1000 * 1000};
  for (int waited = 0; waited < kBrowserSeconds * 20; ++waited) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      kill(-pid, SIGKILL);  // helpers it left behind
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    nanosleep(&step, nullptr);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// A text node as the browser writes it back out in a dumped DOM.
std::string SerializedText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

class WebPageBrowserTest : public ::testing::Test, public kingtest::GameFixture {
 protected:
  void SetUp() override {
    if (access(kChromium, X_OK) != 0) GTEST_SKIP() << kChromium << " is not installed (Debian's chromium package)";
    webtest::WriteRoster(*this);
    WriteAnsiBulletin(game);
    WriteAsciiBulletin(game);
  }

  // The browser's own arguments: headless, quiet, a fresh profile, and no
  // sandbox only where it cannot have one (as root).
  std::vector<std::string> Browser(const std::string& profile) const {
    std::vector<std::string> args = {kChromium, "--headless", "--disable-gpu", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + dir.File(profile),
                                     "--window-size=1000,900"};
    if (geteuid() == 0) args.push_back("--no-sandbox");
    return args;
  }
  std::string PageUrl() const { return "file://" + dir.File("HIGH15.HTM"); }
};

TEST_F(WebPageBrowserTest, NamesAreTextAndNothingRuns) {
  std::vector<std::string> args = Browser("profile-dom");
  args.push_back("--dump-dom");
  args.push_back(PageUrl());
  ASSERT_EQ(RunBrowser(args, dir.File("dom.html")), 0);
  const std::string dom = dir.Read("dom.html");
  ASSERT_NE(dom.find("</html>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<title>Velmorathane High Scores</title>"), std::string::npos);
  for (const char* element : {"<script", "<img", "<iframe", "<object"}) {
    SCOPED_TRACE(element);
    EXPECT_EQ(dom.find(element), std::string::npos);
  }
  const std::vector<webtest::Player>& roster = webtest::Roster();
  for (std::size_t i = 0; i < 15; ++i) {
    SCOPED_TRACE(roster[i].name);
    const std::string cell = "<td>" + SerializedText(platform::Cp437ToUtf8(roster[i].name)) + "</td>";
    EXPECT_NE(dom.find("<td>" + std::to_string(i + 1) + ".</td>" + cell), std::string::npos);
  }
  EXPECT_EQ(dom.find("Mordred"), std::string::npos);
}

TEST_F(WebPageBrowserTest, ScreenshotIsTaken) {
  const std::string shot = dir.File("HIGH15.png");
  std::vector<std::string> args = Browser("profile-shot");
  args.push_back("--screenshot=" + shot);
  args.push_back(PageUrl());
  ASSERT_EQ(RunBrowser(args, dir.File("shot.log")), 0);
  const std::string png = testsupport::ReadFileBytes(shot);
  ASSERT_GT(png.size(), 24U);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto big = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(big(16), 1000U);  // the window's size
  EXPECT_EQ(big(20), 900U);
  // Kept in the build tree for a look at the page.
  std::error_code ec;
  std::filesystem::copy_file(shot, std::string(VELMORATHANE_BINARY_DIR) + "/HIGH15.png",
                             std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace
}  // namespace velmorathane
