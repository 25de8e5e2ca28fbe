// The Godot scene's text, for Godot 4 and Godot 3: the nodes nested as the
// objects hang, offsets putting pivots at the nodes' origins, each object's
// own values in the tracks, names made fit for nodes and files. Godot 3
// itself plays these scenes in tests/spftool/godot_test.cpp; Godot 4 is
// not in Debian 12, so its scenes are checked here by their text.
#include "sprite/godot_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures.h"
#include "sprite/rigging.h"
#include "sprite_samples.h"

namespace {

class GodotScene : public AllegroMemory {};

Tile& Square(SpriteDocument& d, const std::string& name, int w, int h) {
  Tile& t = AddPlainObject(d, name);
  GivePicture(t, w, h);
  return t;
}

// A body of 24 x 50 with an arm of 34 x 8 on it, pivoted at the shoulder,
// in one clip of two frames.
SpriteDocument Figure() {
  SpriteDocument d;
  Square(d, "body", 24, 50);
  Square(d, "arm", 34, 8);
  givejoints(d);
  EXPECT_EQ(setpivot(d, 1, {2, 4}), "");
  EXPECT_EQ(setparent(d, 1, 0), "");
  EXPECT_EQ(setownpose(d, 0, 0, {10, 20, 64, 100, false}), "");
  EXPECT_EQ(setownpose(d, 0, 1, {11, 20, 0, 50, true}), "");
  EXPECT_EQ(setownpose(d, 1, 0, {6, -20, 0, 100, false}), "");
  EXPECT_EQ(setownpose(d, 1, 1, {6, -20, 128, 200, false}), "");
  d.tiles[1]->visible[1] = 0;
  d.clips = {{"wave", 0, 1}};
  return d;
}

std::string Scene(const SpriteDocument& d, int version) {
  GodotSceneOptions o;
  o.version = version;
  o.rootname = "figure";
  o.folder = "figure_files";
  o.clips = d.clips;
  std::string problem;
  const std::string scene = godotscene(d, o, problem);
  EXPECT_EQ(problem, "");
  return scene;
}

void ExpectHolds(const std::string& scene, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(scene.find(line), std::string::npos) << line << "\n" << scene;
}

TEST_F(GodotScene, Godot4NestsTheNodesAndPlaysTheOwnValues) {
  ExpectHolds(Scene(Figure(), 4),
              {"[gd_scene load_steps=5 format=3]",
               "[ext_resource type=\"Texture2D\" path=\"figure_files/body.png\" id=\"1\"]",
               "[node name=\"figure\" type=\"Node2D\"]",
               "[node name=\"body\" type=\"Sprite2D\" parent=\".\"]\ntexture_filter = 1\nz_index = 0\n"
               "z_as_relative = false\nposition = Vector2(10, 20)\nrotation = 1.570796327\nscale = Vector2(1, 1)\n"
               "texture = ExtResource(\"1\")\ncentered = false\noffset = Vector2(-12, -25)\n",
               "[node name=\"arm\" type=\"Sprite2D\" parent=\"body\"]\ntexture_filter = 1\nz_index = 1\n",
               "offset = Vector2(-2, -4)\n",
               "resource_name = \"wave\"\nlength = 0.1666666667\nloop_mode = 1\n",
               "path = NodePath(\"body/arm:position\")",
               "\"values\": [ Vector2(10, 20), Vector2(11, 20) ]",        // the body's own positions
               "\"values\": [ 1.570796327, 0 ]",                         // its turns, in radians
               "\"values\": [ Vector2(1, 1), Vector2(0.5, -0.5) ]",      // stretch, and the mirror along y
               "\"values\": [ Vector2(6, -20), Vector2(6, -20) ]",       // the arm's, in the body's frame
               "\"values\": [ 0, 3.141592654 ]",
               "\"values\": [ true, false ]",                            // the arm hidden in frame 1
               "\"update\": 1",
               "[node name=\"AnimationPlayer\" type=\"AnimationPlayer\" parent=\".\"]\nautoplay = \"wave\"\n"
               "libraries = {\n\"\": SubResource(\"AnimationLibrary_1\")\n}\n",
               "\"wave\": SubResource(\"Animation_1\")"});
}

TEST_F(GodotScene, Godot3WritesItsOwnFormat) {
  const std::string scene = Scene(Figure(), 3);
  ExpectHolds(scene, {"[gd_scene load_steps=4 format=2]",
                      "[ext_resource path=\"figure_files/arm.png\" type=\"Texture\" id=2]",
                      "[node name=\"arm\" type=\"Sprite\" parent=\"body\"]",
                      "position = Vector2( 10, 20 )", "texture = ExtResource( 1 )",
                      "\"times\": PoolRealArray( 0, 0.08333333333 )", "loop = true\n",
                      "anims/wave = SubResource( 1 )"});
  EXPECT_EQ(scene.find("texture_filter"), std::string::npos) << "Godot 3 is told by the texture's import settings";
}

TEST_F(GodotScene, NamesBecomeNodesAndFilesGodotTakes) {
  SpriteDocument d;
  Square(d, "say \"hi\"", 2, 2);
  Square(d, "back\\slash", 2, 2);
  Square(d, "bräu.png", 2, 2);
  Square(d, "arm", 2, 2);
  Square(d, "arm", 2, 2);
  Square(d, "a/b:c", 2, 2);
  AddPlainObject(d, "empty");
  d.clips = {{"run fast", 0, 0}, {"run/fast", 1, 1}};
  EXPECT_EQ(godottexturenames(d), (std::vector<std::string>{"say _hi_.png", "back_slash.png", "bräu.png.png",
                                                            "arm.png", "arm_2.png", "a_b_c.png", ""}));
  ExpectHolds(Scene(d, 4), {"[node name=\"say _hi_\"", "[node name=\"back\\\\slash\"", "[node name=\"bräu_png\"",
                            "[node name=\"arm\"", "[node name=\"arm_2\"", "[node name=\"a_b_c\"",
                            "path=\"figure_files/say _hi_.png\"", "NodePath(\"back\\\\slash:position\")",
                            "\"run fast\": SubResource", "\"run_fast\": SubResource"});
  ExpectHolds(Scene(d, 3), {"anims/run_fast = SubResource( 1 )", "anims/run_fast_2 = SubResource( 2 )"});
}

TEST_F(GodotScene, RefusesNamesThatAreNotText) {
  SpriteDocument d;
  Square(d, "caf\xE9", 2, 2);
  GodotSceneOptions o;
  o.rootname = "x";
  std::string problem;
  EXPECT_EQ(godotscene(d, o, problem), "");
  EXPECT_EQ(problem, "an object's name is not UTF-8 text, which a Godot scene must be");
}

}  // namespace
