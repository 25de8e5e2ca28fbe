// spftool export --pack: every frame drawn from the pages where its entry
// puts it is the strip export's frame, pixel for pixel, trimmed or not,
// padded, extruded, on one page or several; identical frames share one
// rectangle; the data names the frames and pages as atlas loaders read them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "sprite/frame_strip.h"
#include "sprite/mask_color.h"
#include "sprite_samples.h"
#include "walk_document.h"

namespace {

using json = nlohmann::json;

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// The frames of the data, keyed by name, each with the page it lies on,
// whichever layout the data has.
std::map<std::string, json> EntriesOf(const json& data) {
  std::map<std::string, json> entries;
  if (data.contains("textures")) {
    for (const json& texture : data["textures"]) {
      for (json frame : texture["frames"]) {
        frame["page"] = texture["image"];
        entries[frame["filename"]] = frame;
      }
    }
  } else if (data["frames"].is_array()) {
    for (json frame : data["frames"]) {
      frame["page"] = data["meta"]["image"];
      entries[frame["filename"]] = frame;
    }
  } else {
    for (auto& [key, value] : data["frames"].items()) {
      json frame = value;
      frame["page"] = data["meta"]["image"];
      entries[key] = frame;
    }
  }
  return entries;
}

struct PackCase {
  const char* name;
  std::vector<std::string> options;
  bool severalpages;  // else one page
};

void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }

class PackedExport : public SpftoolTest, public ::testing::WithParamInterface<PackCase> {};

// Frames 0 to 40 of the walk, packed, then each drawn as a loader draws
// it: the rectangle from its page at spriteSourceSize within a frame of
// sourceSize over the background.
TEST_P(PackedExport, DrawsEveryFrameAsTheStripShowsIt) {
  const PackCase& c = GetParam();
  std::vector<std::string> args = {"export", Save(WalkDocument()), "sheet.png", "--pack", "--finish", "40",
                                   "--data", "sheet.json"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const RunResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const bool transparent = std::find(c.options.begin(), c.options.end(), "none") != c.options.end();
  const int background = transparent ? maskcolor() : makecol(0, 0, 0);

  MAS::Bitmap strip;
  EditorStrip(strip, WalkDocument(), ExportRange{-20, -30, 20, 30, 0, 40}, kOneRow, getr(background),
              getg(background), getb(background));
  const std::map<std::string, json> entries = EntriesOf(ReadJson(PathOf("sheet.json")));
  ASSERT_EQ(entries.size(), 41u);
  std::map<std::string, std::unique_ptr<MAS::Bitmap>> pages;
  for (int k = 0; k <= 40; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const json& e = entries.at("walk " + std::to_string(k));
    const std::string page = e["page"];
    if (!pages.count(page)) {
      pages[page] = std::make_unique<MAS::Bitmap>();
      ASSERT_FALSE(pages[page]->Load(PathOf(page).c_str()));
    }
    EXPECT_EQ(e["sourceSize"], json({{"w", 40}, {"h", 60}}));
    EXPECT_EQ(e["pivot"], json({{"x", 0.5}, {"y", 0.5}})) << "the origin is the rectangle's middle";
    const json& rect = e["frame"];
    const json& at = e["spriteSourceSize"];
    EXPECT_EQ(rect["w"], at["w"]);
    MAS::Bitmap drawn(40, 60);
    clear_to_color(drawn.bmp(), background);
    blit(pages[page]->bmp(), drawn.bmp(), rect["x"], rect["y"], at["x"], at["y"], rect["w"], rect["h"]);
    ExpectSameRegion(strip, 40 * k, 0, drawn, 0, 0, 40, 60);
  }
  if (c.severalpages) {
    EXPECT_GT(pages.size(), 1u);
  } else {
    EXPECT_EQ(pages.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, PackedExport,
    ::testing::Values(PackCase{"whole", {}, false}, PackCase{"trimmed", {"--trim"}, false},
                      PackCase{"trimmed_unpadded", {"--trim", "--padding", "0"}, false},
                      PackCase{"padded_extruded", {"--trim", "--padding", "3", "--extrude", "2"}, false},
                      PackCase{"powers_of_two", {"--trim", "--pot"}, false},
                      PackCase{"array", {"--trim", "--data-format", "array"}, false},
                      PackCase{"transparent", {"--trim", "--bg", "none"}, false},
                      PackCase{"pages", {"--trim", "--max-size", "70"}, true}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return info.param.name; });

TEST_F(SpftoolTest, PackedPagesAreNumberedWhenThereAreSeveral) {
  const RunResult r =
      Run({"export", Save(WalkDocument()), "walk.png", "--pack", "--max-size", "64", "--finish", "9", "--data", "walk.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json data = ReadJson(PathOf("walk.json"));
  ASSERT_TRUE(data.contains("textures"));
  for (std::size_t k = 0; k < data["textures"].size(); ++k) {
    const json& texture = data["textures"][k];
    EXPECT_EQ(texture["image"], "walk-" + std::to_string(k) + ".png");
    MAS::Bitmap page;
    ASSERT_FALSE(page.Load(PathOf(texture["image"]).c_str()));
    EXPECT_EQ(texture["size"], json({{"w", page.w()}, {"h", page.h()}}));
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("walk.png")));
}

TEST_F(SpftoolTest, PackedIdenticalFramesShareOneRectangle) {
  // Standing still: every frame the same.
  SpriteDocument d;
  SetRectangle(d, -20, -20, 20, 20);
  AddSquare(d, "statue", 6, 9, 30, 60, 90);
  const RunResult r = Run({"export", Save(d), "still.png", "--pack", "--trim", "--finish", "11", "--data", "still.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json data = ReadJson(PathOf("still.json"));
  EXPECT_EQ(data["meta"]["size"], json({{"w", 7}, {"h", 10}})) << "one 6 x 9 frame and its padding";
  const std::map<std::string, json> entries = EntriesOf(data);
  ASSERT_EQ(entries.size(), 12u);
  for (const auto& [key, e] : entries) {
    EXPECT_EQ(e["frame"], json({{"x", 0}, {"y", 0}, {"w", 6}, {"h", 9}})) << key;
    EXPECT_EQ(e["spriteSourceSize"], json({{"x", 17}, {"y", 16}, {"w", 6}, {"h", 9}})) << key;
    EXPECT_EQ(e["trimmed"], true);
  }
}

TEST_F(SpftoolTest, PackedDataDescribesTheSheet) {
  const RunResult r = Run({"export", Save(WalkDocument()), "sheet.png", "--pack", "--trim", "--start", "3", "--finish",
                           "5", "--fps", "10", "--data", "sheet.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json data = ReadJson(PathOf("sheet.json"));
  const json& meta = data["meta"];
  EXPECT_EQ(meta["image"], "sheet.png");
  EXPECT_EQ(meta["format"], "RGBA8888");
  EXPECT_EQ(meta["scale"], "1");
  EXPECT_EQ(meta["frameTags"], json::array()) << "a range is no clip";
  MAS::Bitmap page;
  ASSERT_FALSE(page.Load(PathOf("sheet.png").c_str()));
  EXPECT_EQ(meta["size"], json({{"w", page.w()}, {"h", page.h()}}));
  std::vector<std::string> keys;
  for (auto& [key, e] : data["frames"].items()) {
    keys.push_back(key);
    EXPECT_EQ(e["duration"], 100);
    EXPECT_EQ(e["rotated"], false);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"walk 0", "walk 1", "walk 2"})) << "frames keyed in the range's order";
}

TEST_F(SpftoolTest, PackedOptionsThatCannotGoTogetherAreUsageErrors) {
  const std::string file = Save(WalkDocument());
  const std::vector<std::vector<std::string>> cases = {
      {"export", file, "out.gif", "--pack"},
      {"export", file, "out.png", "--pack", "--columns", "4"},
      {"export", file, "out.bmp", "--bg", "none"},
      {"export", file, "out.png", "--pack", "--data-format", "list"},
      {"export", file, "out.png", "--bg", "nothing"},
  };
  for (const auto& args : cases) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args[2] << " " << args[3] << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(PathOf(args[2])));
  }
}

}  // namespace
