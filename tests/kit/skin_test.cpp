#include "kit/skin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "kit_session.h"

namespace {

// Skins made for one test in a folder of their own, as copies of the
// default skin with one thing changed.
class SkinTest : public KitSession {
 protected:
  void SetUp() override {
    KitSession::SetUp();
    char dir[] = "/tmp/kit-skins-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    std::system(("rm -rf " + dir_).c_str());
    KitSession::TearDown();
  }
  // A copy of the default skin at dir_/name, its description passed through
  // `edit` (a sed expression).
  std::string MakeSkin(const std::string& name, const std::string& edit = "") {
    std::string to = dir_ + "/" + name;
    std::string from = std::string(CUTOUT_SOURCE_DIR) + "/skins/default";
    std::string cmd = "mkdir -p '" + to + "' && cp '" + from + "'/* '" + to + "'";
    if (!edit.empty()) cmd += " && sed -i '" + edit + "' '" + to + "/skin.cfg'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return to;
  }
  std::string dir_;
};

TEST_F(SkinTest, AFolderWithoutADescriptionIsTypeTen) {
  EXPECT_EQ(MAS::LoadSkin(dir_ + "/nothing").GetType(), MAS::Error::SKIN_INI);
}

TEST_F(SkinTest, AMissingOrBrokenDataFileIsTypeElevenAndKeepsTheInstalledSkin) {
  const struct {
    const char* what;
    std::string edit;
    std::string after;  // a shell command run after copying, or ""
  } cases[] = {
      {"missing font", "s|^file = .*|file = gone.ttf|", ""},
      {"missing bitmap", "s|panel_groove.bmp|gone.bmp|", ""},
      {"broken bitmap", "", "echo garbage > "},
  };
  const int face_before = MAS::TheSkin().face;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string skin = MakeSkin(c.what, c.edit);
    if (!c.after.empty()) {
      ASSERT_EQ(std::system((c.after + "'" + skin + "/panel_groove.bmp'").c_str()), 0);
    }
    EXPECT_EQ(MAS::LoadSkin(skin).GetType(), MAS::Error::SKIN_DAT);
    EXPECT_EQ(MAS::TheSkin().face, face_before);
    EXPECT_TRUE(MAS::TheSkin().font.Loaded());
  }
}

TEST_F(SkinTest, ASkinLoadsWholeWithItsColoursBitmapsAndCursors) {
  std::string skin = MakeSkin("reddish", "s|^face = .*|face = 200,10,10|");
  ASSERT_FALSE(MAS::LoadSkin(skin));
  EXPECT_EQ(MAS::TheSkin().face.r(), 200);
  EXPECT_EQ(MAS::TheSkin().face.g(), 10);
  EXPECT_NE(MAS::TheSkin().GetBitmap("PANEL_GROOVE"), nullptr);
  EXPECT_EQ(MAS::TheSkin().GetBitmap("NO_SUCH"), nullptr);
  ASSERT_NE(MAS::TheSkin().GetCursor(MAS::MOUSE_CROSSHAIR), nullptr);
  ASSERT_NE(MAS::TheSkin().GetCursor(MAS::MOUSE_NORMAL), nullptr);
  EXPECT_EQ(MAS::TheSkin().GetCursor(MAS::MOUSE_CROSSHAIR)->hot_x, 7);
}

TEST_F(SkinTest, ASkinNameIsFoundUnderTheWorkingDirectorysSkinsFolder) {
  MakeSkin("skins/local", "s|^face = .*|face = 1,2,3|");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  MAS::Error e = MAS::LoadSkin("local");
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_FALSE(e) << e.GetDescription();
  EXPECT_EQ(MAS::TheSkin().face.b(), 3);
}

}  // namespace
