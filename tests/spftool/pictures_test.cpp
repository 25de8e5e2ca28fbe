// spftool new and pictures: pictures into a sprite file and back out.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

using json = nlohmann::json;

// A w x h picture of distinct colours, the mask colour in one corner.
void WritePictureFile(const std::string& path, int w, int h) {
  SpriteDocument scratch;
  Tile& t = AddPlainObject(scratch, "");
  GivePicture(t, w, h);
  ASSERT_TRUE(t.Save(path.c_str()));
}

// One picture of each format the editor reads, named as files are.
TEST_F(SpftoolTest, NewMakesOneObjectPerPictureThatInfoShows) {
  const struct {
    const char* file;
    int w, h;
  } pictures[] = {{"arm.bmp", 7, 3}, {"leg.png", 4, 9}, {"head.tga", 11, 11}, {"sub/hat.v2.pcx", 5, 2}};
  std::filesystem::create_directory(folder_ / "sub");
  std::vector<std::string> args{"new", "walk.spf"};
  for (const auto& p : pictures) {
    WritePictureFile(PathOf(p.file), p.w, p.h);
    args.push_back(p.file);
  }
  const RunResult made = Run(args);
  ASSERT_EQ(made.status, 0) << made.err;

  const RunResult info = Run({"info", "walk.spf", "--json"});
  ASSERT_EQ(info.status, 0) << info.err;
  const json j = json::parse(info.out);
  const char* names[] = {"arm", "leg", "head", "hat.v2"};
  ASSERT_EQ(j["objects"].size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const json& o = j["objects"][i];
    EXPECT_EQ(o["name"], names[i]);
    EXPECT_EQ(o["path"], pictures[i].file);
    EXPECT_EQ(o["picture"], (json{{"width", pictures[i].w}, {"height", pictures[i].h}}));
    for (int f = 0; f < kFrames; ++f)
      ASSERT_EQ(o["frames"][f], (json{{"x", 0}, {"y", 0}, {"angle", 0}, {"stretch", 100}, {"visible", true},
                                      {"flip", false}}))
          << "frame " << f;
  }

  SpriteDocument read;
  ASSERT_EQ(loadspritefile(PathOf("walk.spf").c_str(), read), "");
  for (int i = 0; i < 4; ++i) {
    MAS::Bitmap original;
    ASSERT_FALSE(original.Load(PathOf(pictures[i].file).c_str()));
    ExpectSamePicture(original, *read.tiles[i]);
  }
}

// Names that repeat, that hold a slash, that are empty or start with a dot;
// an object without a picture is left out.
TEST_F(SpftoolTest, PicturesWritesBackTheEmbeddedOnes) {
  SpriteDocument d;
  const char* names[] = {"arm", "arm", "left/right", "", ".hidden", "bare"};
  for (const char* name : names) GivePicture(AddPlainObject(d, name), 3 + static_cast<int>(std::strlen(name)), 4);
  d.tiles[5]->hasbitmap = false;
  const std::string file = Save(d);
  const char* written[] = {"arm", "arm-2", "left_right", "object", "_hidden"};
  for (const char* format : {"bmp", "png", "tga", "pcx"}) {
    SCOPED_TRACE(format);
    const std::string folder = std::string("out-") + format;
    const RunResult r = Run({"pictures", file, folder, "--format", format});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string listed;
    for (int i = 0; i < 5; ++i) {
      const std::string name = std::string(written[i]) + "." + format;
      listed += name + "\n";
      MAS::Bitmap picture;
      ASSERT_FALSE(picture.Load(PathOf(folder + "/" + name).c_str())) << name;
      ExpectSamePicture(*d.tiles[i], picture);
    }
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / folder), {}), 5);
  }
}

}  // namespace
