// spftool info and check: what a sprite file holds, read back from the
// JSON field by field, and whether a file reads cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "sprite_samples.h"

namespace {

using json = nlohmann::json;

void ExpectJsonIsDocument(const json& j, const SpriteDocument& d) {
  EXPECT_EQ(j["rect"], (json{{"x1", d.x1}, {"y1", d.y1}, {"x2", d.x2}, {"y2", d.y2}}));
  ASSERT_EQ(j["frames"].size(), static_cast<size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f) EXPECT_EQ(j["frames"][f], d.framenames[f]) << "frame " << f;
  ASSERT_EQ(j["objects"].size(), d.tiles.size());
  for (size_t i = 0; i < d.tiles.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i));
    const json& o = j["objects"][i];
    const Tile& t = *d.tiles[i];
    EXPECT_EQ(o["name"], d.names[i]);
    EXPECT_EQ(o["path"], std::string(t.path));
    if (t.hasbitmap)
      EXPECT_EQ(o["picture"], (json{{"width", t.w()}, {"height", t.h()}}));
    else
      EXPECT_TRUE(o["picture"].is_null());
    ASSERT_EQ(o["frames"].size(), static_cast<size_t>(kFrames));
    for (int f = 0; f < kFrames; ++f) {
      const json& v = o["frames"][f];
      ASSERT_EQ(v, (json{{"x", t.x[f]},
                         {"y", t.y[f]},
                         {"angle", t.angle[f]},
                         {"stretch", t.stretch[f]},
                         {"visible", t.visible[f] != 0},
                         {"flip", t.flip[f] != 0}}))
          << "frame " << f;
    }
  }
}

// The sample reaches the corners of the format: the rectangle at the ends
// of int, names of 0 and 255 bytes, a path of 1023, an object without a
// picture, every value varied over the frames.
TEST_F(SpftoolTest, InfoJsonIsTheDocumentFieldByField) {
  SpriteDocument d = SampleDocument();
  d.names[0] = "Ärm – links";  // UTF-8 passes through as it is
  const RunResult r = Run({"info", Save(d), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ExpectJsonIsDocument(json::parse(r.out), d);
}

TEST_F(SpftoolTest, NamesThatAreNoUtf8StillGiveValidJson) {
  SpriteDocument d;
  AddPlainObject(d, "arm\xff\xfe");
  std::strcpy(d.tiles[0]->path, "\xc3(pic.bmp");
  d.framenames[3] = "step\x80";
  const RunResult r = Run({"info", Save(d), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);  // throws on invalid JSON or UTF-8
  EXPECT_EQ(j["objects"][0]["name"], "arm\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(j["objects"][0]["path"], "\xef\xbf\xbd(pic.bmp");
  EXPECT_EQ(j["frames"][3], "step\xef\xbf\xbd");
}

TEST_F(SpftoolTest, InfoListsTheRectangleRenamedFramesAndObjects) {
  SpriteDocument d;
  SetRectangle(d, -20, -30, 20, 30);
  d.framenames[2] = "jump";
  d.framenames[7] = "7";
  std::strcpy(AddSquare(d, "arm", 10, 12, 1, 2, 3).path, "pictures/arm.bmp");
  AddPlainObject(d, "shadow");
  const RunResult r = Run({"info", Save(d)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "rectangle -20,-30 to 20,30\n"
            "frame 2 \"jump\"\n"
            "object \"arm\" path \"pictures/arm.bmp\" picture 10 x 12\n"
            "object \"shadow\" path \"\" picture none\n");
}

TEST_F(SpftoolTest, CheckPassesAReadableFile) {
  const RunResult r = Run({"check", Save(SampleDocument())});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
