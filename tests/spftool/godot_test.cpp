// Godot scenes played by Godot itself: each test document is exported with
// --godot 3, Godot 3 imports the textures and opens the scene on a private
// Xvfb display, seeks the AnimationPlayer to frames of every clip and saves
// the window; each picture is compared with spftool frame of the same
// frame. Objects only moved must come out pixel for pixel. Where Godot turns
// or stretches a picture its sampling differs from Allegro's at the edges,
// and the canvas draws a picture from its centre rounded to a whole pixel
// (the sprite file's field) where Godot draws it exactly: silhouettes must
// lie within a pixel of the canvas's but for a stray corner pixel or two of
// a small picture at the end of a chain, which may lie two away.
// Skipped, with the reason, where godot3 or Xvfb is missing
// (scripts/check-engines installs them). The scene's text is checked for
// both versions in godot_scene_test.cpp.
#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "sprite/rigging.h"
#include "sprite_samples.h"
#include "walk_document.h"

namespace fs = std::filesystem;

namespace {

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Xvfb on a display of its own for as long as the object lives.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    for (int n = 170 + getpid() % 400; n < 1000 && display_.empty(); n += 7) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(socket)) continue;
      pid_ = fork();
      if (pid_ == 0) {
        const std::string name = ":" + std::to_string(n);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (fs::exists(socket)) display_ = ":" + std::to_string(n);
    }
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The rectangle far off the canvas, so that spftool frame draws the
// objects alone.
void HideRectangle(SpriteDocument& d) { SetRectangle(d, -1000, -1000, -999, -999); }

// Objects only moved: every pixel must agree.
SpriteDocument Moving() {
  SpriteDocument d;
  HideRectangle(d);
  Tile& a = AddSquare(d, "a", 21, 13, 200, 40, 40);
  Tile& b = AddSquare(d, "b", 8, 30, 40, 200, 90);
  for (int f = 0; f < kFrames; ++f) {
    a.x[f] = static_cast<int16_t>(f * 3 - 60);
    a.y[f] = static_cast<int16_t>(20 - f);
    b.x[f] = static_cast<int16_t>(-f);
    b.visible[f] = f % 4 != 1;
  }
  d.clips = {{"slide", 0, 9}, {"blink", 4, 6}};
  return d;
}

// The walk: turned, stretched, flipped and hidden objects.
SpriteDocument Walk() {
  SpriteDocument d = WalkDocument();
  HideRectangle(d);
  d.clips = {{"idle", 0, 7}, {"walk", 8, 23}};
  return d;
}

// A body that turns, an arm on it turning at the shoulder, a hand on the
// arm; in the second clip the body is mirrored.
SpriteDocument Jointed() {
  SpriteDocument d;
  HideRectangle(d);
  AddSquare(d, "body", 24, 50, 90, 90, 220);
  Tile& arm = AddPlainObject(d, "arm");
  GivePicture(arm, 34, 8);
  AddSquare(d, "hand", 9, 9, 240, 200, 60);
  givejoints(d);
  EXPECT_EQ(setpivot(d, 1, {2, 4}), "");
  EXPECT_EQ(setpivot(d, 2, {1, 4.5}), "");
  EXPECT_EQ(setparent(d, 1, 0), "");
  EXPECT_EQ(setparent(d, 2, 1), "");
  for (int f = 0; f < 40; ++f) {
    EXPECT_EQ(setownpose(d, 0, f, {double(f - 20), 10, 4.0 * f, 100, f >= 20}), "");
    EXPECT_EQ(setownpose(d, 1, f, {6, -20, 96 + 6.0 * f, 100, false}), "");
    EXPECT_EQ(setownpose(d, 2, f, {30, 0, 200.0 - 3 * f, 100, false}), "");
  }
  d.clips = {{"wave", 0, 19}, {"mirrored", 20, 39}};
  return d;
}

struct EngineCase {
  const char* name;
  std::function<SpriteDocument()> document;
  bool exact;  // only moved: every pixel agrees
};

void PrintTo(const EngineCase& c, std::ostream* out) { *out << c.name; }

struct Comparison {
  int differing = 0;  // pixels not the same
  int farthest = 0;   // the farthest a silhouette pixel lies from the other silhouette, up to 3
  int strays = 0;     // silhouette pixels more than one pixel from the other silhouette
};

bool Drawn(const MAS::Bitmap& b, int x, int y) {
  const int c = b.GetPixel(x, y);
  return getr(c) || getg(c) || getb(c);
}

// How far each picture's silhouette pixel lies from the other's, counted
// in whole pixels across or diagonally, into the comparison.
void Distances(const MAS::Bitmap& from, const MAS::Bitmap& to, Comparison& c) {
  for (int y = 0; y < from.h(); ++y) {
    for (int x = 0; x < from.w(); ++x) {
      if (!Drawn(from, x, y)) continue;
      int d = 0;
      while (d < 3) {
        bool near = false;
        for (int dy = -d; dy <= d && !near; ++dy)
          for (int dx = -d; dx <= d && !near; ++dx) {
            const int tx = x + dx, ty = y + dy;
            near = tx >= 0 && ty >= 0 && tx < to.w() && ty < to.h() && Drawn(to, tx, ty);
          }
        if (near) break;
        ++d;
      }
      c.farthest = std::max(c.farthest, d);
      if (d > 1) ++c.strays;
    }
  }
}

Comparison Compare(const MAS::Bitmap& engine, const MAS::Bitmap& canvas) {
  Comparison c;
  for (int y = 0; y < canvas.h(); ++y)
    for (int x = 0; x < canvas.w(); ++x) {
      const int a = engine.GetPixel(x, y), b = canvas.GetPixel(x, y);
      if (getr(a) != getr(b) || getg(a) != getg(b) || getb(a) != getb(b)) ++c.differing;
    }
  Distances(engine, canvas, c);
  Distances(canvas, engine, c);
  return c;
}

class Godot3 : public SpftoolTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(Godot3, PlaysEveryClipAsTheCanvasDrawsIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the files are the same from the optimised build, which runs this with the engine at full speed";
#endif
  if (!Installed("godot3")) GTEST_SKIP() << "godot3 is not installed (scripts/check-engines installs it)";
  if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const EngineCase& c = GetParam();
  const SpriteDocument document = c.document();
  const std::string file = Save(document);
  const fs::path project = folder_ / "project";
  fs::create_directories(project);
  for (const char* name : {"project.godot", "check.tscn", "check.gd"})
    fs::copy_file(fs::path(CUTOUT_SOURCE_DIR) / "tests/engines/godot3" / name, project / name);
  RunResult r = Run({"export", file, (project / "walk.tscn").string(), "--godot", "3"});
  ASSERT_EQ(r.status, 0) << r.err;

  nlohmann::json shots = {{"scene", "walk.tscn"}, {"fps", 12}, {"shots", nlohmann::json::array()}};
  struct Shot {
    int frame;
    std::string picture;
  };
  std::vector<Shot> expected;
  for (const Clip& clip : document.clips) {
    for (int frame : {clip.first, (clip.first + clip.last) / 2, clip.last}) {
      const std::string picture = (folder_ / (clip.name + "-" + std::to_string(frame) + ".png")).string();
      shots["shots"].push_back({{"animation", clip.name}, {"frame", frame - clip.first}, {"out", picture}});
      expected.push_back({frame, picture});
    }
  }
  std::ofstream(project / "shots.json") << shots.dump();

  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const std::string godot = "DISPLAY=" + display.name() + " timeout -s KILL 120 godot3 --path '" + project.string() + "'";
  // Importing ends with an abort in this Godot on some machines, once the
  // textures are imported; the run that follows says whether they were.
  std::system((godot + " --editor --quit > '" + (folder_ / "import.log").string() + "' 2>&1").c_str());
  const int status = std::system((godot + " > '" + (folder_ / "run.log").string() + "' 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);

  int worst = 0, differing = 0, strays = 0;
  for (const Shot& shot : expected) {
    SCOPED_TRACE(shot.picture);
    const std::string canvas = (folder_ / ("canvas-" + std::to_string(shot.frame) + ".png")).string();
    r = Run({"frame", file, std::to_string(shot.frame), canvas});
    ASSERT_EQ(r.status, 0) << r.err;
    MAS::Bitmap engine, drawn;
    ASSERT_FALSE(engine.Load(shot.picture.c_str())) << "Godot saved no picture; see run.log";
    ASSERT_FALSE(drawn.Load(canvas.c_str()));
    ASSERT_EQ(engine.w(), drawn.w());
    ASSERT_EQ(engine.h(), drawn.h());
    const Comparison compared = Compare(engine, drawn);
    if (c.exact) {
      EXPECT_EQ(compared.differing, 0);
    }
    EXPECT_LE(compared.farthest, 2);
    EXPECT_LE(compared.strays, 2);
    worst = std::max(worst, compared.farthest);
    differing += compared.differing;
    strays += compared.strays;
  }
  std::cout << c.name << ": Godot 3 drew " << expected.size() << " frames; " << differing << " of "
            << expected.size() * 400 * 300 << " pixels differ from the canvas; silhouettes within " << worst
            << " pixels, " << strays << " pixels more than one away\n";
}

INSTANTIATE_TEST_SUITE_P(Documents, Godot3,
                         ::testing::Values(EngineCase{"moving", Moving, true}, EngineCase{"walk", Walk, false},
                                           EngineCase{"jointed", Jointed, false}),
                         [](const ::testing::TestParamInfo<EngineCase>& info) { return info.param.name; });

TEST_F(SpftoolTest, ASceneThatCannotBeWrittenFailsWithNothingWritten) {
  SpriteDocument latin1 = Moving();
  latin1.names[0] = "caf\xE9";
  const struct {
    std::string file, out;
    std::string says;
  } cases[] = {
      {Save(Moving()), (folder_ / "missing" / "walk.tscn").string(), "cannot be made"},
      {Save(latin1, "latin1.spf"), PathOf("latin1.tscn"), "not UTF-8"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run({"export", c.file, c.out});
    EXPECT_EQ(r.status, 1) << c.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"latin1.spf", "walk.spf"}));
}

}  // namespace
