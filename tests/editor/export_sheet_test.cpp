// File > "Export sheet..." in a session: the window's choices, driven by
// the mouse, write the very files spftool export writes with the same
// options (a packed PNG sheet with its JSON, Godot scenes, DragonBones);
// the choices are kept in allegro.cfg's [cutout] section and read back
// with their defaults.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/export_sheet_window.h"
#include "commands/file_commands.h"
#include "commands/main_window.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "editor_session.h"
#include "kit/install.h"
#include "kit/progress_window.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

namespace fs = std::filesystem;

// Opening in binary keeps every byte as it stands, which the comparison of PNG files needs. A path
// that can't be opened yields an empty string instead of an error, so check that a file exists
// before comparing its content.
std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// walk.spf, opened in the editor: three objects with pictures of their
// own moving, turning and stretching, one hidden in some frames, one
// hanging on another; the clips idle 0-3 and walk 4-9; the export range
// 2 to 7 over a rectangle of (-20, -30) to (20, 30).
class ExportSheet : public EditorSessionInFolder {
 protected:
  // The document is built in memory, saved and opened again, so the editor and spftool both work
  // from the same walk.spf on disk.
  void SetUp() override {
    EditorSessionInFolder::SetUp();
    SpriteDocument d;
    d.x1 = -20, d.y1 = -30, d.x2 = 20, d.y2 = 30;
    for (int i = 0; i < 3; ++i) {
      Tile& t = AddPlainObject(d, "part" + std::to_string(i));
      GivePicture(t, 8 + 5 * i, 12 - 3 * i);
      for (int f = 0; f < kFrames; ++f) {
        // Position, angle, stretch and visibility repeat with different periods, so neighbouring
        // frames differ. For object 1 in frame 2, x is 6 - 10 + 4 = 0 and y is 6 - 8 + 2 = 0.
        t.x[f] = static_cast<int16_t>((f % 7) * 3 - 10 + 4 * i);
        t.y[f] = static_cast<int16_t>(i * 6 - 8 + f % 3);
        // The cast wraps at 256: frame 28 gives 252, frame 29 gives 261 and is stored as 5.
        t.angle[f] = static_cast<uint8_t>(i == 1 ? f * 9 : 0);
        t.stretch[f] = static_cast<uint8_t>(i == 2 ? 80 + f % 5 * 10 : 100);
        // Hides the third object in frames 1, 5, 9 and so on, so the range 2 to 7 has one such
        // frame and the walk clip has two, 5 and 9.
        t.visible[f] = !(i == 2 && f % 4 == 1);
      }
    }
    d.clips = {{"idle", 0, 3}, {"walk", 4, 9}};
    ASSERT_EQ(savespritefile("walk.spf", d), "");
    openspritefile("walk.spf");
    ASSERT_EQ(tiles, 3);
    // Set in the running editor after the save, so walk.spf doesn't carry this range; the PNG
    // cases that export the range therefore pass --start 2 --finish 7 to spftool.
    exrange.start = 2;
    exrange.finish = 7;
  }

  // Where the window, centred on the screen, puts a control's centre.
  static MAS::Point Centre(const MAS::Widget& w) {
    // This window is never shown; it only supplies the measures. On a screen 800 wide, a window
    // 400 wide with a client left of 4 and a control at x 10, 60 wide, gives 200 + 4 + 10 + 30 =
    // 244.
    ExportSheetWindow window;
    return {(MAS::ScreenWidth() - window.w()) / 2 + window.ClientLeft() + w.x() + w.w() / 2,
            (MAS::ScreenHeight() - window.h()) / 2 + window.ClientTop() + w.y() + w.h() / 2};
  }
  // Takes a pointer to member because the click is queued before the real window exists. The
  // position comes from a window built here for the purpose, which must lay out its controls just
  // as the shown one does.
  template <class W>
  MAS::Script& ClickIn(W ExportSheetWindow::*control) {
    ExportSheetWindow window;
    const MAS::Point p = Centre(window.*control);
    return script().Click(p.x, p.y).Wait(1);
  }
  MAS::Script& ClickFormat(SheetFormat format) {
    ExportSheetWindow window;
    // The radio buttons are indexed by the value of SheetFormat, so the order of the two has to
    // stay the same.
    const MAS::Point p = Centre(window.formatradios[static_cast<int>(format)]);
    return script().Click(p.x, p.y).Wait(1);
  }
  MAS::Script& ClickClipRow(int row) {
    ExportSheetWindow window;
    const MAS::Point list = Centre(window.cliplist), at = window.cliplist.RowCentre(row);
    // Centre() gave the middle of the list. Taking off half its size and its own x and y leaves
    // the corner of the window's client area, to which RowCentre's point, counted from that
    // corner, is added.
    return script()
        .Click(list.x - window.cliplist.w() / 2 - window.cliplist.x() + at.x,
               list.y - window.cliplist.h() / 2 - window.cliplist.y() + at.y)
        .Wait(1);
  }
  MAS::Script& OpenWindow() { return PickMenu(0, FILE_EXPORT_SHEET); }
  // "Export...", then the name typed into the chooser; once the export's
  // job has returned, its window, when it showed, closes.
  MAS::Script& ExportAs(const std::string& name) {
    ClickIn(&ExportSheetWindow::exportbutton).Call([] {
      EXPECT_STREQ(TopDialog()->GetText(), "Export Sheet");
    });
    script().Type(name).Key(KEY_ENTER, '\r').Wait(1).Call([] {
      auto* window = dynamic_cast<MAS::ProgressWindow*>(TopDialog());
      // No progress window on top means there is no job to wait for here, and the script goes on.
      if (!window) return;
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Polls in real time, since the job's length doesn't depend on the script's ticks. After 60
      // seconds the wait ends without a failure of its own; a window still up is then caught by
      // the caller's check of TopDialog().
      while (!window->JobReturned() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    return script().Wait(2);
  }
  // Gives null when another dialog is on top, the main window included.
  static ExportSheetWindow* Shown() { return dynamic_cast<ExportSheetWindow*>(TopDialog()); }
  std::string Config() const { return Content(MAS::SettingsPath()); }
};

// One set of choices stated twice, as actions in the window and as spftool options. Both sides
// must use the base name walk, because files are matched by their path below ref/.
struct SameCase {
  const char* name;
  // Runs while the script is being built, so it may only queue clicks; the window isn't open yet.
  std::function<void(ExportSheet&)> choose;  // clicks in the window, before "Export..."
  int padding, extrude, maxsize;             // typed into the spin boxes
  std::string spftool;                       // the options that ask spftool for the same, OUT in ref/
};

void PrintTo(const SameCase& c, std::ostream* out) { *out << c.name; }

// The using declarations make these protected helpers public, since the cases' lambdas stand
// outside the class and couldn't call them otherwise.
class SameAsSpftool : public ExportSheet, public ::testing::WithParamInterface<SameCase> {
 public:
  using ExportSheet::ClickClipRow;
  using ExportSheet::ClickFormat;
  using ExportSheet::ClickIn;
};

TEST_P(SameAsSpftool, TheWindowWritesTheFilesSpftoolWrites) {
  const SameCase& c = GetParam();
  OpenWindow();
  c.choose(*this);
  // An ASSERT inside this lambda leaves only the lambda, not the test, but it does keep the spin
  // boxes from being reached through a null window.
  script().Call([&c] {
    ExportSheetWindow* window = Shown();
    ASSERT_NE(window, nullptr);
    window->paddingspin.SetPosition(c.padding);
    window->extrudespin.SetPosition(c.extrude);
    window->maxsizespin.SetPosition(c.maxsize);
  });
  ExportAs("walk").Call([] {
    EXPECT_EQ(TopDialog(), dlg) << "a message, or a window left up";
    EXPECT_FALSE(popupped);
  });
  Run();

  // spftool runs in the same folder as the editor, so its output goes to ref/ to keep it from
  // overwriting the files being compared. This must follow Run(), which is when the editor's files
  // get written.
  fs::create_directory("ref");
  const std::string command = std::string(SPFTOOL) + " export walk.spf " + c.spftool + " --quiet";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int compared = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator("ref")) {
    if (!e.is_regular_file()) continue;
    // For example ref/walk.json becomes walk.json, the editor's file in the current folder. Files
    // in subfolders keep their subfolder.
    const fs::path mine = fs::relative(e.path(), "ref");
    SCOPED_TRACE(mine.string());
    ASSERT_TRUE(fs::exists(mine));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the whole binary content, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Content(e.path()) == Content(mine)) << "the editor's file differs from spftool's";
    ++compared;
  }
  // Without this an empty ref/ would pass, as the loop would have compared nothing.
  EXPECT_GT(compared, 0);
}

// Options left out of a command rely on spftool's own defaults matching the numbers given for the
// spin boxes, as with 1, 0 and 4096 in the first case. The last lambda names the tests, so each
// name must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, SameAsSpftool,
    ::testing::Values(
        SameCase{"RangeAsItOpens", [](ExportSheet&) {}, 1, 0, 4096, "ref/walk.png --pack --data ref/walk.json "
                                                                    "--start 2 --finish 7"},
        SameCase{"RangeTrimmedPaddedListed",
                 [](ExportSheet& t) {
                   // The cast down holds because the test passes *this, which is a SameAsSpftool.
                   static_cast<SameAsSpftool&>(t).ClickIn(&ExportSheetWindow::trimbox);
                   static_cast<SameAsSpftool&>(t).ClickIn(&ExportSheetWindow::arrayradio);
                 },
                 3, 0, 4096,
                 "ref/walk.png --pack --trim --padding 3 --data ref/walk.json --data-format array --start 2 "
                 "--finish 7"},
        SameCase{"EveryClipExtrudedTransparentPowerOfTwo",
                 [](ExportSheet& t) {
                   auto& s = static_cast<SameAsSpftool&>(t);
                   s.ClickIn(&ExportSheetWindow::allclipsradio);
                   s.ClickIn(&ExportSheetWindow::trimbox);
                   s.ClickIn(&ExportSheetWindow::potbox);
                   s.ClickIn(&ExportSheetWindow::transparentbox);
                 },
                 1, 2, 4096,
                 "ref/walk.png --pack --clips --trim --extrude 2 --pot --bg none --data ref/walk.json"},
        SameCase{"OneClipOnSeveralPages",
                 [](ExportSheet& t) {
                   auto& s = static_cast<SameAsSpftool&>(t);
                   s.ClickIn(&ExportSheetWindow::clipradio);
                   // Row 1 is walk, the second clip. Its six untrimmed frames are about 40 by 60
                   // each, so a page of 100 takes two side by side and no second row, which forces
                   // several pages.
                   s.ClickClipRow(1);
                 },
                 1, 0, 100, "ref/walk.png --pack --clip walk --max-size 100 --data ref/walk.json"},
        SameCase{"Godot4",
                 [](ExportSheet& t) { static_cast<SameAsSpftool&>(t).ClickFormat(SheetFormat::GODOT4); }, 1, 0, 4096,
                 "ref/walk.tscn --godot 4"},
        SameCase{"Godot3OneClip",
                 [](ExportSheet& t) {
                   auto& s = static_cast<SameAsSpftool&>(t);
                   s.ClickFormat(SheetFormat::GODOT3);
                   s.ClickIn(&ExportSheetWindow::clipradio);
                   s.ClickClipRow(0);
                 },
                 1, 0, 4096, "ref/walk.tscn --godot 3 --clip idle"},
        SameCase{"DragonBones",
                 [](ExportSheet& t) { static_cast<SameAsSpftool&>(t).ClickFormat(SheetFormat::DRAGONBONES); }, 1, 0,
                 4096, "ref/walk.dbjson"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportSheet, TheChoicesAreKeptInAllegroCfgAndShownNextTime) {
  OpenWindow();
  ClickIn(&ExportSheetWindow::allclipsradio);
  ClickIn(&ExportSheetWindow::trimbox);
  ClickIn(&ExportSheetWindow::arrayradio);
  ClickFormat(SheetFormat::PNG);
  // 5 differs from the default of 1, so finding it later proves that it was kept.
  script().Call([] { Shown()->paddingspin.SetPosition(5); });
  ExportAs("walk");
  OpenWindow().Call([] {
    ExportSheetWindow* window = Shown();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->allclipsradio.Selected());
    EXPECT_TRUE(window->trimbox.Selected());
    EXPECT_TRUE(window->arrayradio.Selected());
    EXPECT_FALSE(window->potbox.Selected());
    EXPECT_EQ(window->paddingspin.GetPosition(), 5);
  });
  // Cancel keeps what stood.
  ClickIn(&ExportSheetWindow::trimbox);
  // The trim box was just cleared, yet the file must still say sheet_trim = 1: only an export
  // stores the choices.
  ClickIn(&ExportSheetWindow::cancelbutton);
  Run();
  const std::string config = Config();
  for (const char* line : {"sheet_frames = 2", "sheet_format = 0", "sheet_trim = 1", "sheet_padding = 5",
                           "sheet_data_array = 1", "sheet_pot = 0"})
    EXPECT_NE(config.find(line), std::string::npos) << line << " in\n" << config;
  EXPECT_TRUE(fs::exists("walk.png"));
  EXPECT_TRUE(fs::exists("walk.json"));
}

struct AtStartCase {
  const char* name;
  const char* config;
  SheetChoices expected;
};

void PrintTo(const AtStartCase& c, std::ostream* out) { *out << c.name; }

class ExportSheetAtStart : public ExportSheet, public ::testing::WithParamInterface<AtStartCase> {
 protected:
  // Set in the constructor because the settings text has to be there before SetUp() runs; gtest
  // makes GetParam() available this early.
  ExportSheetAtStart() { extra_config_ = GetParam().config; }
};

TEST_P(ExportSheetAtStart, TheWindowShowsWhatAllegroCfgKeeps) {
  OpenWindow().Call([] {
    ExportSheetWindow* window = Shown();
    ASSERT_NE(window, nullptr);
    const SheetChoices shown = window->choices(), &e = GetParam().expected;
    EXPECT_EQ(shown.frames, e.frames);
    EXPECT_EQ(shown.format, e.format);
    EXPECT_EQ(shown.trim, e.trim);
    EXPECT_EQ(shown.padding, e.padding);
    EXPECT_EQ(shown.extrude, e.extrude);
    EXPECT_EQ(shown.maxsize, e.maxsize);
    EXPECT_EQ(shown.pot, e.pot);
    EXPECT_EQ(shown.transparent, e.transparent);
    EXPECT_EQ(shown.array, e.array);
    // The sheet's choices serve the PNG sheet alone.
    EXPECT_EQ(window->trimbox.Disabled(), e.format != SheetFormat::PNG);
  });
  script().Key(KEY_ESC).Wait(1);
  Run();
  EXPECT_FALSE(fs::exists("walk.png"));
}

// Several neighbouring parameters share a type, so the compiler won't notice two swapped
// arguments: mind the order trim, then pot, transparent, array.
SheetChoices Choices(SheetFrames frames, SheetFormat format, bool trim, int padding, int extrude, int maxsize, bool pot,
                     bool transparent, bool array) {
  SheetChoices c;
  c.frames = frames;
  c.format = format;
  c.trim = trim;
  c.padding = padding;
  c.extrude = extrude;
  c.maxsize = maxsize;
  c.pot = pot;
  c.transparent = transparent;
  c.array = array;
  return c;
}

// OutOfRange shows that a bad value falls back to its default and isn't clamped: an extrude of 300
// becomes 0, and a maximum size of 0 becomes 4096. Keys missing from the text take their defaults
// too.
INSTANTIATE_TEST_SUITE_P(
    Configs, ExportSheetAtStart,
    ::testing::Values(
        AtStartCase{"Nothing", "", Choices(SheetFrames::RANGE, SheetFormat::PNG, false, 1, 0, 4096, false, false, false)},
        AtStartCase{"Everything",
                    "[cutout]\nsheet_frames = 1\nsheet_format = 2\nsheet_trim = 1\nsheet_padding = 4\n"
                    "sheet_extrude = 3\nsheet_max_size = 512\nsheet_pot = 1\nsheet_transparent = 1\n"
                    "sheet_data_array = 1\n",
                    Choices(SheetFrames::CLIP, SheetFormat::GODOT3, true, 4, 3, 512, true, true, true)},
        AtStartCase{"OutOfRange",
                    "[cutout]\nsheet_frames = 3\nsheet_format = 9\nsheet_trim = 2\nsheet_padding = -1\n"
                    "sheet_extrude = 300\nsheet_max_size = 0\nsheet_pot = 5\n",
                    Choices(SheetFrames::RANGE, SheetFormat::PNG, false, 1, 0, 4096, false, false, false)}),
    [](const auto& info) { return std::string(info.param.name); });

// A file where the scene's folder of pictures should be: nothing is
// written, and a message says which file could not be.
TEST_F(ExportSheet, AFileThatCannotBeWrittenIsReported) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // script starts. Its name follows from the export name walk.
  std::ofstream("walk_files") << "in the way";
  OpenWindow();
  ClickFormat(SheetFormat::GODOT4);
  ExportAs("walk");
  ExpectMessage("Export sheet", {"Could not write part0.png:", "no file can be made in its folder: Not a directory",
                                 "Any earlier file of that name is unchanged."});
  Run();
  // The failed picture also stops the scene, so no walk.tscn is left that refers to missing
  // pictures.
  EXPECT_FALSE(fs::exists("walk.tscn"));
  EXPECT_EQ(Content("walk_files"), "in the way");
  EXPECT_FALSE(popupped);
}

}  // namespace
