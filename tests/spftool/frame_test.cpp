// spftool frame: the canvas's picture of a frame in animation mode, checked
// against the plain composition the canvas itself is checked against.
#include <allegro.h>
#include <gtest/gtest.h>

#include "plain_frame.h"
#include "spftool_run.h"
#include "sprite_samples.h"

namespace {

// Objects around the origin, turned, stretched and flipped, one of them
// moving between frames 6 and 7 for the onion skin to show; the export
// rectangle reaches past the canvas at zoom 8.
SpriteDocument PosedDocument() {
  SpriteDocument d;
  SetRectangle(d, -60, -12, 45, 90);
  Tile& body = AddPlainObject(d, "body");
  GivePicture(body, 30, 21);
  Tile& arm = AddSquare(d, "arm", 16, 5, 0, 220, 40);
  for (int f = 0; f < kFrames; ++f) {
    body.x[f] = static_cast<int16_t>(3 * f - 20);
    body.angle[f] = static_cast<uint8_t>(7 * f);
    body.stretch[f] = static_cast<uint8_t>(60 + f);
    arm.x[f] = 12;
    arm.y[f] = static_cast<int16_t>(-f);
    arm.flip[f] = f % 2;
    arm.angle[f] = 40;
  }
  return d;
}

struct Case {
  const char* what;
  std::vector<std::string> options;
  int frame, zoom;
  bool crosshair, onion;
  int alpha;
};

TEST_F(SpftoolTest, FrameIsTheCanvasComposition) {
  const SpriteDocument d = PosedDocument();
  const std::string file = Save(d);
  const Case cases[] = {
      {"plain", {}, 7, 1, false, false, 0},
      {"zoom 2 with crosshair", {"--zoom", "2", "--crosshair"}, 7, 2, true, false, 0},
      {"zoom 8 over a background", {"--zoom", "8", "--bg", "40,50,60"}, 7, 8, false, false, 0},
      {"onion skin", {"--onion", "128", "--zoom", "4"}, 7, 4, false, true, 128},
      {"no onion skin at frame 0", {"--onion", "200"}, 0, 1, false, true, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"frame", file, std::to_string(c.frame), "frame.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    int background = makecol(0, 0, 0);
    if (c.zoom == 8) background = makecol(40, 50, 60);
    const FrameView view{background, c.crosshair, c.onion, c.alpha, true, d.x1, d.y1, d.x2, d.y2};
    MAS::Bitmap expected(400, 300), actual;
    plaincanvas(expected, d.tiles.data(), static_cast<int>(d.tiles.size()), c.frame, 0, 0, c.zoom, view);
    ASSERT_FALSE(actual.Load(PathOf("frame.png").c_str()));
    ExpectSamePicture(expected, actual);
  }
}

}  // namespace
