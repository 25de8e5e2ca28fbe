/*
 * Runs the built program in a child process and collects its exit status and both output streams
 * through files in the test's folder. The fixture starts Allegro once per suite and gives each
 * test an empty folder, which the runs use as their working directory. The remaining helpers build
 * small documents and compare pictures by colour.
 */
#include "spftool_run.h"

#include <allegro.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace fs = std::filesystem;

namespace {

std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

RunResult RunSpftool(const std::vector<std::string>& args, const fs::path& folder, const std::string& display) {
  const fs::path outpath = folder / ".spftool-stdout", errpath = folder / ".spftool-stderr";
  // Built before the fork; the pointers refer to the caller's strings, which outlive the call.
  // execv wants non-const pointers and a null at the end.
  std::vector<char*> argv{const_cast<char*>(SPFTOOL)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output files are opened before chdir, so a relative folder still resolves. _exit skips
    // the exit handlers inherited from the test process, such as Allegro's.
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    if (display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", display.c_str(), 1);
    alarm(120);  // kept across execv: a run that hangs fails its test instead of stopping the suite
    execv(SPFTOOL, argv.data());
    _exit(127);
  }
  int status = 0;
  // A signal that interrupts the wait must not be taken for the end of the child.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A run ended by the alarm dies of a signal and so gives -1.
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Content(outpath), Content(errpath)};
  // Removed so that Listing does not show them.
  fs::remove(outpath);
  fs::remove(errpath);
  return result;
}

void SpftoolTest::SetUpTestSuite() {
  ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  set_color_depth(32);
}

void SpftoolTest::TearDownTestSuite() { allegro_exit(); }

void SpftoolTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep tests running at the same time apart. Parameterized names
  // contain slashes, which would otherwise make nested folders.
  std::string name = std::string("spftool-") + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" +
                     info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  folder_ = fs::temp_directory_path() / name;
  fs::remove_all(folder_);
  fs::create_directories(folder_);
}

void SpftoolTest::TearDown() { fs::remove_all(folder_); }

std::string SpftoolTest::Save(const SpriteDocument& document, const std::string& name) {
  const std::string path = PathOf(name);
  EXPECT_EQ(savespritefile(path.c_str(), document), "");
  return path;
}

std::vector<std::string> SpftoolTest::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

void SetRectangle(SpriteDocument& d, int x1, int y1, int x2, int y2) {
  d.x1 = x1;
  d.y1 = y1;
  d.x2 = x2;
  d.y2 = y2;
}

Tile& AddSquare(SpriteDocument& d, const std::string& name, int w, int h, int r, int g, int b) {
  Tile& t = AddPlainObject(d, name);
  t.Create(w, h);
  t.Clear(makecol(r, g, b));
  t.hasbitmap = true;
  return t;
}

void ExpectSameRegion(const MAS::Bitmap& expected, int ex, int ey, const MAS::Bitmap& actual, int ax, int ay, int w,
                      int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Comparing the three components ignores any other bits of a 32-bit pixel.
      const int e = expected.GetPixel(ex + x, ey + y), a = actual.GetPixel(ax + x, ay + y);
      ASSERT_TRUE(getr(e) == getr(a) && getg(e) == getg(a) && getb(e) == getb(a))
          << "at " << x << "," << y << ": expected " << getr(e) << "," << getg(e) << "," << getb(e) << ", got "
          << getr(a) << "," << getg(a) << "," << getb(a);
    }
}

void ExpectSamePicture(const MAS::Bitmap& expected, const MAS::Bitmap& actual) {
  // Equal sizes are settled first, so the pixel loop stays inside both pictures.
  ASSERT_EQ(actual.w(), expected.w());
  ASSERT_EQ(actual.h(), expected.h());
  ExpectSameRegion(expected, 0, 0, actual, 0, 0, expected.w(), expected.h());
}
