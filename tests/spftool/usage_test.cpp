// spftool as a program: help and version, and no display connection ever.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include "spftool_run.h"
#include "sprite_samples.h"

namespace {

// The general help must mention each command, and each command's own help must contain its name
// after "spftool".
TEST_F(SpftoolTest, HelpForTheProgramAndEachCommand) {
  const RunResult program = Run({"--help"});
  EXPECT_EQ(program.status, 0);
  for (const char* command : {"info", "export", "frame", "pictures", "new", "check", "rig"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(program.out.find(command), std::string::npos);
    const RunResult r = Run({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("spftool ") + command), std::string::npos) << r.out;
  }
  const RunResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(version.out.rfind("spftool ", 0), 0u) << version.out;
}

// A display the program could reach, over TCP on this machine: any attempt
// to open it would be waiting to be accepted when the program has ended.
TEST_F(SpftoolTest, NoCommandConnectsToADisplay) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int display = -1;
  // An X display n listens on TCP port 6000 + n, so display 90 means port 6090. Ports already
  // taken are skipped, up to display 189.
  for (int n = 90; n < 190 && display < 0; ++n) {
    address.sin_port = htons(static_cast<uint16_t>(6000 + n));
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) display = n;
  }
  ASSERT_GE(display, 0) << "no free port for a display";
  ASSERT_EQ(listen(listener, 8), 0);
  // With nothing waiting, a blocking accept at the end would hang; this makes it return -1 at
  // once. The system completes connections into the listen queue without an accept, so an attempt
  // is still there to find after the command has ended.
  fcntl(listener, F_SETFL, O_NONBLOCK);

  SpriteDocument d;
  SetRectangle(d, -20, -30, 20, 30);
  AddSquare(d, "arm", 10, 10, 200, 0, 0);
  const std::string file = Save(d);
  const std::string where = "127.0.0.1:" + std::to_string(display);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"export", file, "strip.png", "--start", "0", "--finish", "3"},
                                             {"export", file, "walk.gif", "--finish", "3"},
                                             {"frame", file, "0", "frame.bmp"},
                                             {"info", file, "--json"}}) {
    // Called directly because the fixture's Run leaves DISPLAY unset, which would give a command
    // nothing to connect to.
    const RunResult r = RunSpftool(args, folder_, where);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }
  EXPECT_LT(accept(listener, nullptr, nullptr), 0) << "a command connected to the display";
  close(listener);
}

}  // namespace
