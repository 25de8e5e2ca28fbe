/*
 * Loads skins from folders and checks what TheSkin() then holds: colours, font, bitmaps and
 * cursors, or the skin from before when loading fails. MakeSkin copies the default skin into a
 * temporary folder and edits its skin.cfg, and LoadSkin makes the copy the current one. The cursor
 * tests draw the session's own skin on a small bitmap and compare pixels, once with the rows in
 * skin.cfg and once with points listed here. TheSkin() is shared, so a test that loads a skin
 * changes it for whatever runs later in that session.
 */
#include "kit/skin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/widget.h"
#include "kit_session.h"
#include "rgb.h"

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
    // The name may hold spaces or a slash, as in "missing font" and "skins/local": the quotes and
    // mkdir -p allow for both. `edit` is put in single quotes itself and so must not contain one.
    std::string to = dir_ + "/" + name;
    std::string from = std::string(CUTOUT_SOURCE_DIR) + "/skins/default";
    // Joined with &&, so a failed copy shows in the exit status instead of being covered by a
    // later command.
    std::string cmd = "mkdir -p '" + to + "' && cp '" + from + "'/* '" + to + "'";
    if (!edit.empty()) cmd += " && sed -i '" + edit + "' '" + to + "/skin.cfg'";
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return to;
  }
  std::string dir_;
};

TEST_F(SkinTest, AFolderWithoutADescriptionIsTypeTen) {
  // Nobody creates this folder, so there is no skin.cfg to read.
  EXPECT_EQ(MAS::LoadSkin(dir_ + "/nothing").GetType(), MAS::Error::SKIN_INI);
}

TEST_F(SkinTest, AMissingOrBrokenDataFileIsTypeElevenAndKeepsTheInstalledSkin) {
  const struct {
    const char* what;
    std::string edit;
    // Left without its target, which is appended in quotes when it is run: "echo garbage > " then
    // overwrites panel_groove.bmp with text that is no bitmap.
    std::string after;  // a shell command run after copying, or ""
  } cases[] = {
      {"missing font", "s|^file = .*|file = gone.ttf|", ""},
      {"missing bitmap", "s|panel_groove.bmp|gone.bmp|", ""},
      {"broken bitmap", "", "echo garbage > "},
  };
  // Taken once before all the cases, since none of the failed loads may change it.
  const int face_before = MAS::TheSkin().face;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string skin = MakeSkin(c.what, c.edit);
    if (!c.after.empty()) {
      ASSERT_EQ(std::system((c.after + "'" + skin + "/panel_groove.bmp'").c_str()), 0);
    }
    EXPECT_EQ(MAS::LoadSkin(skin).GetType(), MAS::Error::SKIN_DAT);
    // The colour and the font together show that a load failing halfway has not replaced part of
    // the skin in use.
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
  // An unknown name gives null, not an error.
  EXPECT_EQ(MAS::TheSkin().GetBitmap("NO_SUCH"), nullptr);
  ASSERT_NE(MAS::TheSkin().GetCursor(MAS::MOUSE_CROSSHAIR), nullptr);
  ASSERT_NE(MAS::TheSkin().GetCursor(MAS::MOUSE_NORMAL), nullptr);
  // Only the face colour was edited, so the hot spot is still the default skin's.
  EXPECT_EQ(MAS::TheSkin().GetCursor(MAS::MOUSE_CROSSHAIR)->hot_x, 7);
}

TEST_F(SkinTest, ASkinNameIsFoundUnderTheWorkingDirectorysSkinsFolder) {
  // Made under skins/ in the temporary folder, so that from there the bare name "local" leads to
  // skins/local.
  MakeSkin("skins/local", "s|^face = .*|face = 1,2,3|");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  MAS::Error e = MAS::LoadSkin("local");
  // The working directory belongs to the whole process. It is restored before the load's result is
  // checked, because a failed ASSERT would return and leave later tests in a folder that TearDown
  // removes.
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_FALSE(e) << e.GetDescription();
  EXPECT_EQ(MAS::TheSkin().face.b(), 3);
}

// A cursor's picture as the default skin's file draws it, read line by line
// with every character of a row kept.
struct CursorPicture {
  std::vector<std::string> rows;
  int hot_x = 0, hot_y = 0;
};

// Reads the file without the kit's own parser, so that a mistake there cannot hide by appearing on
// both sides of the comparison. A section that is not found gives no rows.
CursorPicture PictureInSkinFile(const std::string& section) {
  std::ifstream file(std::string(CUTOUT_SOURCE_DIR) + "/skins/default/skin.cfg");
  CursorPicture picture;
  bool inside = false;
  for (std::string line; std::getline(file, line);) {
    // Every header line switches this on or off, so reading stops at the next section.
    if (!line.empty() && line[0] == '[') inside = line == "[" + section + "]";
    if (!inside) continue;
    // rfind with position 0 only tests whether the line starts with the key. From "hot_x = 7" the
    // part after the = is " 7", and stoi skips the space.
    if (line.rfind("hot_x", 0) == 0) picture.hot_x = std::stoi(line.substr(line.find('=') + 1));
    if (line.rfind("hot_y", 0) == 0) picture.hot_y = std::stoi(line.substr(line.find('=') + 1));
    if (line.rfind("row", 0) == 0) {
      // From the first quote to the last, so blanks at either end of a row are kept: they are
      // transparent pixels and hold the columns in place.
      const std::size_t open = line.find('"'), close = line.rfind('"');
      picture.rows.push_back(line.substr(open + 1, close - open - 1));
    }
  }
  return picture;
}

// The number the kit knows a cursor by, with the section of skin.cfg that pictures it.
const struct {
  int number;
  const char* section;
} kCursors[] = {{MAS::MOUSE_NORMAL, "MOUSE_NORMAL"}, {MAS::MOUSE_CROSSHAIR, "MOUSE_CROSSHAIR"},
                {MAS::MOUSE_TEXT, "MOUSE_TEXT"},     {MAS::MOUSE_MOVE, "MOUSE_MOVE"},
                {MAS::MOUSE_SIZE, "MOUSE_SIZE"}};

// The ground is neither black nor white, so a pixel the cursor leaves alone cannot be taken for
// one it drew.
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGround{90, 120, 150};

// The cursor drawn with its hot spot at 20, 20 on a plain 48 x 48 ground.
void DrawCursor(int number, MAS::Bitmap& ground) {
  ground.Create(48, 48);
  ground.Clear(MAS::Color(kGround.r, kGround.g, kGround.b));
  const MAS::Cursor* cursor = MAS::TheSkin().GetCursor(number);
  // Not fatal here, so the caller goes on with the plain ground and its comparison fails as well.
  EXPECT_NE(cursor, nullptr);
  if (cursor) cursor->Draw(ground, 20, 20);
}

TEST_F(SkinTest, EveryCursorIsDrawnAsTheSkinFilePicturesIt) {
  for (const auto& [number, section] : kCursors) {
    SCOPED_TRACE(section);
    const CursorPicture picture = PictureInSkinFile(section);
    ASSERT_FALSE(picture.rows.empty());
    MAS::Bitmap drawn;
    DrawCursor(number, drawn);
    for (int y = 0; y < drawn.h(); ++y) {
      for (int x = 0; x < drawn.w(); ++x) {
        // From the bitmap back to the picture, whose hot spot was drawn at 20, 20. With hot_x 7, x
        // 20 is column 7 and x 13 is column 0.
        const int px = x - 20 + picture.hot_x, py = y - 20 + picture.hot_y;
        // Stays blank outside the picture and past the end of a short row, so the whole bitmap is
        // checked and a stray pixel anywhere fails.
        char mark = ' ';
        if (py >= 0 && py < int(picture.rows.size()) && px >= 0 && px < int(picture.rows[py].size()))
          mark = picture.rows[py][px];
        // '#' is black, '.' is white, and any other character lets the ground show through.
        const Rgb want = mark == '#' ? kBlack : mark == '.' ? kWhite : kGround;
        ASSERT_EQ(PixelAt(drawn, x, y), want) << "at " << px << "," << py << " of the picture";
      }
    }
  }
}

// Where each cursor points: pixels relative to the hot spot.
TEST_F(SkinTest, EachCursorPointsWithItsHotSpot) {
  // Written out by hand instead of taken from skin.cfg, so a picture or hot spot shifted in the
  // file itself is caught too. Negative offsets go left and up: 0, -6 is the pixel at 20, 14.
  const struct {
    int number;
    const char* what;
    int dx, dy;
    Rgb colour;
  } points[] = {
      {MAS::MOUSE_NORMAL, "the arrow's tip", 0, 0, kBlack},
      {MAS::MOUSE_NORMAL, "the arrow's inside", 1, 2, kWhite},
      {MAS::MOUSE_NORMAL, "the arrow's tail", 6, 14, kWhite},
      {MAS::MOUSE_CROSSHAIR, "the crossing", 0, 0, kWhite},
      {MAS::MOUSE_CROSSHAIR, "the top arm", 0, -6, kWhite},
      {MAS::MOUSE_CROSSHAIR, "the bottom arm", 0, 6, kWhite},
      {MAS::MOUSE_CROSSHAIR, "the left arm", -6, 0, kWhite},
      {MAS::MOUSE_CROSSHAIR, "the right arm", 6, 0, kWhite},
      {MAS::MOUSE_CROSSHAIR, "beside the top arm", -2, -4, kGround},
      {MAS::MOUSE_TEXT, "the stem above", 0, -7, kBlack},
      {MAS::MOUSE_TEXT, "the stem below", 0, 6, kBlack},
      {MAS::MOUSE_TEXT, "beside the stem", -2, 0, kGround},
      {MAS::MOUSE_MOVE, "the middle", 0, 0, kWhite},
      {MAS::MOUSE_MOVE, "the upward arm", 0, -7, kWhite},
      {MAS::MOUSE_MOVE, "the leftward arm", -7, 0, kWhite},
      {MAS::MOUSE_SIZE, "the middle", 0, 0, kWhite},
      {MAS::MOUSE_SIZE, "the upper left head", -5, -5, kWhite},
      {MAS::MOUSE_SIZE, "the lower right head", 5, 5, kWhite},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.what);
    MAS::Bitmap drawn;
    DrawCursor(p.number, drawn);
    EXPECT_EQ(PixelAt(drawn, 20 + p.dx, 20 + p.dy), p.colour);
  }
}

TEST_F(SkinTest, ACursorTheSkinLacksIsTheArrow) {
  // The first sed command deletes from [MOUSE_MOVE] to the next empty line, the second from
  // [MOUSE_SIZE] to the end of the file.
  std::string skin = MakeSkin("arrow only", "/^\\[MOUSE_MOVE\\]/,/^$/d; /^\\[MOUSE_SIZE\\]/,$d");
  ASSERT_FALSE(MAS::LoadSkin(skin));
  const MAS::Cursor* arrow = MAS::TheSkin().GetCursor(MAS::MOUSE_NORMAL);
  ASSERT_NE(arrow, nullptr);
  // Compared as pointers: the missing cursor is the arrow object itself, not a copy that looks the
  // same.
  EXPECT_EQ(MAS::TheSkin().GetCursor(MAS::MOUSE_MOVE), arrow);
  EXPECT_EQ(MAS::TheSkin().GetCursor(MAS::MOUSE_SIZE), arrow);
  // MOUSE_TEXT kept its section and so must not fall back to the arrow.
  EXPECT_NE(MAS::TheSkin().GetCursor(MAS::MOUSE_TEXT), arrow);
}

}  // namespace
