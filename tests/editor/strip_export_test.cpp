// The frame strip: each frame of the range is the canvas's own composition
// cut to the export rectangle, side by side; ranges that cannot make a
// picture are refused with a reason.
#include <allegro.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/recovery.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "editor_session.h"
#include "kit/file_select.h"
#include "kit/message_box.h"
#include "kit/progress_window.h"
#include "sprite/frame_composer.h"
#include "sprite/frame_strip.h"
#include "sprite/placement.h"
#include "sprite/safe_write.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"
#include "tests/file_size_limit.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

Rgb At(const MAS::Bitmap& b, int x, int y) {
  const int c = b.GetPixel(x, y);
  return {getr(c), getg(c), getb(c)};
}

// An object whose picture is a side x side square of one colour.
Tile& Square(SpriteDocument& d, int side, Rgb colour) {
  Tile& t = AddPlainObject(d, "square");
  t.Create(side, side);
  t.Clear(makecol(colour.r, colour.g, colour.b));
  t.hasbitmap = true;
  return t;
}

const Rgb kBackground{10, 20, 30};

class StripExport : public EditorSession {
 protected:
  // The strip of the document's objects over the background.
  static void Compose(MAS::Bitmap& strip, const SpriteDocument& d, const ExportRange& range) {
    ASSERT_EQ(stripproblem(range, kOneRow), "");
    ASSERT_TRUE(composestrip(strip, d.tiles.data(), static_cast<int>(d.tiles.size()), range, kOneRow,
                             makecol(kBackground.r, kBackground.g, kBackground.b)));
  }
  static void ExpectPlain(const MAS::Bitmap& b, int x0, int x1) {
    for (int y = 0; y < b.h(); ++y)
      for (int x = x0; x < x1; ++x) ASSERT_EQ(At(b, x, y), kBackground) << "pixel " << x << "," << y;
  }
};

// Frames 2 to 5 cut from x -20 to 19 and y -30 to 29: objects moving,
// turning, stretching and flipping over the rectangle's edges, one hidden
// in one frame, compared with the 400 x 300 canvas, whose origin is at its
// centre.
TEST_F(StripExport, EachFrameIsTheCanvasCompositionCutToTheRectangle) {
  SpriteDocument d;
  Tile& mover = Square(d, 10, {200, 0, 0});
  Tile& turner = AddPlainObject(d, "turner");
  GivePicture(turner, 30, 6);
  Tile& hider = Square(d, 8, {0, 0, 250});
  for (int f = 0; f < kFrames; ++f) {
    mover.x[f] = static_cast<int16_t>(3 * f - 22);
    mover.y[f] = static_cast<int16_t>(f - 30);
    turner.x[f] = 15;
    turner.y[f] = 25;
    turner.angle[f] = static_cast<uint8_t>(10 * f);
    turner.stretch[f] = static_cast<uint8_t>(50 + 10 * f);
    turner.flip[f] = f % 2;
    hider.x[f] = -5;
    hider.visible[f] = f != 3;
  }
  MAS::Bitmap strip;
  Compose(strip, d, ExportRange{20, 30, -20, -30, 2, 5});
  ASSERT_EQ(strip.w(), 160);
  ASSERT_EQ(strip.h(), 60);
  MAS::Bitmap canvas(400, 300);
  const FrameView plain{makecol(kBackground.r, kBackground.g, kBackground.b), false, false, 0, false, 0, 0, 0, 0};
  for (int f = 2; f <= 5; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    composeframe(canvas, d.tiles.data(), 3, f, 200, 150, plain);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(At(strip, (f - 2) * 40 + x, y), At(canvas, 180 + x, 120 + y)) << "pixel " << x << "," << y;
  }
}

TEST_F(StripExport, ObjectsStayInsideTheirFrame) {
  SpriteDocument d;
  Tile& t = Square(d, 20, {0, 200, 0});
  t.x[0] = 18;  // mostly beyond the right edge, x 19
  t.visible[1] = 0;
  MAS::Bitmap strip;
  Compose(strip, d, ExportRange{-20, -30, 20, 30, 0, 1});
  EXPECT_EQ(At(strip, 39, 30), (Rgb{0, 200, 0}));
  ExpectPlain(strip, 40, 80);
}

TEST_F(StripExport, FramesWithoutObjectsArePlainBackground) {
  SpriteDocument empty;
  MAS::Bitmap one;
  Compose(one, empty, ExportRange{-3, -4, 3, 4, 7, 7});
  EXPECT_EQ(one.w(), 6);  // a single frame
  EXPECT_EQ(one.h(), 8);
  ExpectPlain(one, 0, 6);

  SpriteDocument hidden;
  Square(hidden, 4, {255, 255, 255}).visible[0] = 0;
  AddPlainObject(hidden, "no picture");
  MAS::Bitmap plain;
  Compose(plain, hidden, ExportRange{-3, -4, 3, 4, 0, 0});
  ExpectPlain(plain, 0, 6);
}

// A 10 x 10 picture turns in a 14 x 14 square and lands centred on its
// place at stretch 100; at stretch 1 it shrinks to nothing.
TEST_F(StripExport, ObjectsArePlacedByTheirCentre) {
  SpriteDocument d;
  Tile& t = Square(d, 10, {250, 250, 0});
  t.x[0] = t.x[1] = 4;
  t.y[0] = t.y[1] = -2;
  t.stretch[1] = 1;
  MAS::Bitmap strip;
  Compose(strip, d, ExportRange{-20, -30, 20, 30, 0, 1});
  const int cx = 4 + 20, cy = -2 + 30;
  EXPECT_EQ(At(strip, cx - 5, cy - 5), (Rgb{250, 250, 0}));
  EXPECT_EQ(At(strip, cx + 4, cy + 4), (Rgb{250, 250, 0}));
  EXPECT_EQ(At(strip, cx - 6, cy), kBackground);
  EXPECT_EQ(At(strip, cx + 5, cy), kBackground);
  ExpectPlain(strip, 40, 80);
}

TEST_F(StripExport, RangesThatMakeNoPictureAreRefused) {
  struct Case {
    const char* what;
    ExportRange range;
    std::string problem;
    int columns = kOneRow;
  } cases[] = {
      {"inverted frames", {-20, -30, 20, 30, 5, 4}, "Start position is higher than end position!"},
      {"frame 256", {-20, -30, 20, 30, 250, 256}, "The export frames lie outside 0 to 255."},
      {"frame -1", {-20, -30, 20, 30, -1, 3}, "The export frames lie outside 0 to 255."},
      {"no rectangle", {0, 0, 0, 0, 0, 0}, "The export rectangle has no width or height."},
      {"no width", {5, -30, 5, 30, 0, 0}, "The export rectangle has no width or height."},
      {"no height", {-20, 7, 20, 7, 0, 0}, "The export rectangle has no width or height."},
      {"far out", {-20, -30, 20, (1 << 30) + 1, 0, 0}, "The export rectangle lies too far from the origin."},
      {"beyond 64 M pixels", {0, 0, 4096, 1024, 0, 16}, "The strip would be 69632 x 1024 pixels, more than 64 M pixels."},
      {"64 M pixels", {0, 0, 4096, 1024, 0, 15}, ""},
      {"corners at the limits", {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30, 0, 255},
       "The strip would be 549755813888 x 2147483648 pixels, more than 64 M pixels."},
      {"rows beyond 64 M pixels", {0, 0, 4096, 1024, 0, 16},
       "The strip would be 16384 x 5120 pixels, more than 64 M pixels.", 4},
      {"one row of nine within 64 M pixels", {0, 0, 4096, 1100, 0, 8}, ""},
      {"a short last row counts whole", {0, 0, 4096, 1100, 0, 8},
       "The strip would be 32768 x 2200 pixels, more than 64 M pixels.", 8},
      {"rows within 64 M pixels", {0, 0, 4096, 1024, 0, 15}, "", 4},
      {"more columns than frames", {0, 0, 4096, 1024, 0, 15}, "", 100},
      {"one frame", {-20, -30, 20, 30, 255, 255}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(stripproblem(c.range, c.columns), c.problem) << c.what;
}

// File > "Export as bmp" in a session: the range, rectangle and background
// the window holds, the chooser, the file and the messages.
class ExportMenu : public EditorSessionInFolder {
 protected:
  void SetUp() override {
    EditorSessionInFolder::SetUp();
    MakeObjects({"red", "blue"});
    for (int i = 0; i < 2; ++i) {
      tile[i]->Create(10, 10);
      tile[i]->Clear(i == 0 ? makecol(250, 0, 0) : makecol(0, 0, 250));
      tile[i]->hasbitmap = true;
      for (int f = 0; f < kFrames; ++f) tile[i]->x[f] = static_cast<int16_t>(i == 0 ? f - 20 : 10);
    }
    dlg->bgredslider.SetPosition(kBackground.r);
    dlg->bggreenslider.SetPosition(kBackground.g);
    dlg->bgblueslider.SetPosition(kBackground.b);
    exrange = ExportRange{-20, -30, 20, 30, 2, 5};
  }
  void Export(const std::string& name) {
    PickMenu(0, 3);
    script().Wait(1).Type(name).Key(KEY_ENTER, '\r').Wait(1);
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Frames 2 to 5, corners (-20, -30) and (20, 30): 160 x 60, the red
// object moving right a pixel a frame, the blue one still.
TEST_F(ExportMenu, TheRangeBecomesAStripFileNamedAsTyped) {
  for (const char* name : {"walk.bmp", "walk"}) {
    SCOPED_TRACE(name);
    Export(name);
    Run();
    EXPECT_EQ(Content(name).substr(0, 2), "BM");
    MAS::Bitmap strip;
    ASSERT_FALSE(strip.Load(name));
    ASSERT_EQ(strip.w(), 160);
    ASSERT_EQ(strip.h(), 60);
    for (int f = 2; f <= 5; ++f) {
      const int red = (f - 2) * 40 + (f - 20) + 20, blue = (f - 2) * 40 + 10 + 20;
      EXPECT_EQ(At(strip, red, 30), (Rgb{250, 0, 0})) << "frame " << f;
      EXPECT_EQ(At(strip, red + 6, 30), kBackground) << "frame " << f;
      EXPECT_EQ(At(strip, blue, 30), (Rgb{0, 0, 250})) << "frame " << f;
    }
    EXPECT_FALSE(popupped);
  }
}

TEST_F(ExportMenu, APngNameWritesAnOpaqueTrueColourPng) {
  Export("walk.png");
  Run();
  const std::string header = Content("walk.png").substr(0, 26);
  EXPECT_EQ(header.substr(0, 4), "\x89PNG");
  EXPECT_EQ(header[24], 8);  // bits per channel
  EXPECT_EQ(header[25], 2);  // red, green, blue and no alpha
  MAS::Bitmap strip;
  ASSERT_FALSE(strip.Load("walk.png"));
  EXPECT_EQ(At(strip, 0, 0), kBackground);
  EXPECT_EQ(At(strip, 30, 30), (Rgb{0, 0, 250}));
}

TEST_F(ExportMenu, TheChooserOffersEveryFormatItWritesAndACancelWritesNothing) {
  PickMenu(0, 3);
  script().Wait(1).Call([] {
    auto* chooser = dynamic_cast<MAS::FileSelect*>(TopDialog());
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->GetTitle(), "Export File");
    std::vector<std::string> filters;
    for (int i = 0; i < chooser->filter_list.Size(); ++i) filters.push_back(chooser->filter_list.GetItemText(i));
    EXPECT_EQ(filters, (std::vector<std::string>{"Bitmaps (*.bmp)", "PNG files (*.png)", "TGA files (*.tga)",
                                                 "PCX files (*.pcx)", "All files (*.*)"}));
    EXPECT_TRUE(popupped);
  });
  script().Type("walk.bmp").Key(KEY_ESC, 27).Wait(1);
  Run();
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  EXPECT_FALSE(popupped);
}

// Refused before a file is chosen, and nothing is written.
TEST_F(ExportMenu, ARangeThatMakesNoPictureIsRefusedWithAMessage) {
  struct Case {
    ExportRange range;
    std::string message;
  } cases[] = {
      {{-20, -30, 20, 30, 6, 5}, "Start position is higher than end position!"},
      {{0, 0, 0, 0, 2, 5}, "The export rectangle has no width or height."},
      {{-999999, -999999, 999999, 999999, 0, 0}, "The strip would be 1999998 x 1999998 pixels, more than 64 M pixels."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    exrange = c.range;
    PickMenu(0, 3);
    script().Wait(1);
    ExpectMessage("Export", {c.message, "", ""});
    script().Call([] { EXPECT_EQ(TopDialog(), dlg); });
    Run();
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    EXPECT_FALSE(popupped);
  }
}

TEST_F(ExportMenu, AFailedWriteSaysSoAndLeavesTheOldFile) {
  std::ofstream("walk.bmp") << "the old content";
  Export("walk.bmp");
  ExpectMessage("Export", {"Could not write walk.bmp:", "not all of the data could be written; the disk may be full",
                           "Any earlier file of that name is unchanged."});
  {
    FileSizeLimit full(1000);
    Run();
  }
  EXPECT_EQ(Content("walk.bmp"), "the old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

// The blue object is 40000 pixels long from frame 4 on: there is no memory
// to turn it, so the strip is not written at all rather than without it.
TEST_F(ExportMenu, AnObjectThatCannotBeDrawnStopsTheExportWithAMessage) {
  tile[1]->Create(40000, 1);
  tile[1]->Clear(makecol(0, 0, 250));
  for (int f = 0; f < 4; ++f) tile[1]->visible[f] = 0;
  std::ofstream("walk.bmp") << "the old content";
  Export("walk.bmp");
  ExpectMessage("Export", {"Could not write walk.bmp:",
                           "\"blue\" cannot be drawn in frame 4: there is not enough memory to turn it.",
                           "Any earlier file of that name is unchanged."});
  Run();
  EXPECT_EQ(Content("walk.bmp"), "the old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
  EXPECT_FALSE(popupped);
}

// allegro.cfg's export_megabytes bounds the export's memory: at 4 MB, the
// 8 MB square a 1000 x 1000 picture turns in does not fit, and the export
// stops before drawing anything, naming the object and the first frame.
class ExportWithinBudget : public ExportMenu {
 protected:
  ExportWithinBudget() { extra_config_ = "[cutout]\nexport_megabytes = 4\n"; }
};

TEST_F(ExportWithinBudget, AnObjectWhoseSquareDoesNotFitStopsTheExport) {
  tile[1]->Create(1000, 1000);
  tile[1]->Clear(makecol(0, 0, 250));
  std::ofstream("walk.bmp") << "the old content";
  Export("walk.bmp");
  ExpectMessage("Export", {"Could not write walk.bmp:",
                           "\"blue\" cannot be drawn in frame 2: there is not enough memory to turn it.",
                           "Any earlier file of that name is unchanged."});
  Run();
  EXPECT_EQ(Content("walk.bmp"), "the old content");
}

TEST_F(ExportWithinBudget, ASmallDocumentIsWrittenAsWithoutBudget) {
  Export("walk.bmp");
  Run();
  MAS::Bitmap strip;
  ASSERT_FALSE(strip.Load("walk.bmp"));
  EXPECT_EQ(strip.w(), 160);
  EXPECT_EQ(strip.h(), 60);
}

// An export long enough to watch: the two objects and two more, each a
// 1000 x 1000 picture turning over a 1000 x 1000 rectangle, 16 frames. The
// window shows at once here, so that it shows whatever the machine's speed.
class LongExport : public ExportMenu {
 protected:
  void SetUp() override {
    ExportMenu::SetUp();
    MAS::SetProgressDelay(0);
    MakeObjects({"green", "yellow"});
    for (int i = 0; i < 4; ++i) {
      tile[i]->Create(1000, 1000);
      tile[i]->Clear(makecol(60 * i, 250 - 60 * i, 100));
      tile[i]->hasbitmap = true;
      for (int f = 0; f < kFrames; ++f) {
        tile[i]->x[f] = static_cast<int16_t>(10 * i);
        tile[i]->angle[f] = static_cast<uint8_t>(f * 5 + i * 40);
      }
    }
    exrange = ExportRange{-500, -500, 500, 500, 0, 15};
  }
  void TearDown() override {
    MAS::SetProgressDelay(300);
    ExportMenu::TearDown();
  }
  static MAS::ProgressWindow* ProgressShown() { return dynamic_cast<MAS::ProgressWindow*>(TopDialog()); }
  // Ticks once the export's job has returned: its window, when still up,
  // closes then.
  MAS::Script& AwaitExport() {
    script().Call([] {
      MAS::ProgressWindow* window = ProgressShown();
      if (!window) return;
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!window->JobReturned() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    return script().Wait(1);
  }
  int FilesInFolder() const {
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
  }
};

TEST_F(LongExport, ShowsTheFramesDoneAndEscapeCancelsItWritingNothing) {
  std::ofstream("walk.bmp") << "the old content";
  Export("walk.bmp");
  script().Call([] {
    MAS::ProgressWindow* window = ProgressShown();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetTitle(), "Export");
    EXPECT_EQ(window->bar.Total(), 16);
    ASSERT_LT(window->bar.Done(), 16) << "the export was over before Escape could stop it";
    EXPECT_EQ(window->text.GetText(), "Frame " + std::to_string(window->bar.Done() + 1) + " of 16");
    EXPECT_TRUE(popupped);
  });
  script().Key(KEY_ESC, 27);
  AwaitExport().Call([] { EXPECT_EQ(TopDialog(), dlg) << "a message after the user's own cancel"; });
  Run();
  EXPECT_EQ(Content("walk.bmp"), "the old content");
  EXPECT_EQ(FilesInFolder(), 1);
  EXPECT_FALSE(popupped);
}

// Escape once the strip has taken the file's name, before the job returns
// (the test holds the job there): the earlier file is gone, and the user is
// told that the strip is written.
std::atomic<int> replacing{0};  // 1: the job waits after the rename; 2: Escape was pressed

void HoldUntilEscape(const char*) {
  replacing = 1;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (replacing != 2 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(LongExport, ACancelAfterTheStripTookTheFilesNameSaysTheStripIsWritten) {
  std::ofstream("walk.bmp") << "the old content";
  replacing = 0;
  afterreplacing = HoldUntilEscape;
  Export("walk.bmp");
  script().Call([] {
    ASSERT_NE(ProgressShown(), nullptr);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (replacing != 1 && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(replacing, 1) << "the strip never took the file's name";
  });
  script().Key(KEY_ESC, 27).Call([] { replacing = 2; });
  AwaitExport();
  ExpectMessage("Export", {"The strip is written to walk.bmp:", "it was whole before the export could stop.", ""});
  Run();
  afterreplacing = nullptr;
  EXPECT_EQ(Content("walk.bmp").substr(0, 2), "BM");
  EXPECT_EQ(FilesInFolder(), 1);
  EXPECT_FALSE(popupped);
}

// Byte for byte the file that composing and writing the strip directly makes.
TEST_F(LongExport, AnExportLeftToFinishWritesTheStripAsBefore) {
  Export("walk.pcx");
  script().Call([] { ASSERT_NE(ProgressShown(), nullptr); });
  AwaitExport().Call([] { EXPECT_EQ(TopDialog(), dlg); });
  Run();
  MAS::Bitmap strip;
  ASSERT_TRUE(composestrip(strip, tile, tiles, exrange, kOneRow, makecol(kBackground.r, kBackground.g, kBackground.b)));
  ASSERT_EQ(writestrip("direct.pcx", strip), "");
  const std::string exported = Content("walk.pcx");
  EXPECT_FALSE(exported.empty());
  EXPECT_TRUE(exported == Content("direct.pcx"));
}

// The program's close button during the export stops it, then asks about
// the changes as anywhere else; answering Cancel keeps the editor open.
TEST_F(LongExport, TheProgramsCloseButtonCancelsItAndThenAsksAboutTheChanges) {
  std::ofstream("walk.bmp") << "the old content";
  script().Call([] { tile[0]->x[100] = 7; });  // a change to ask about
  Export("walk.bmp");
  script().CloseWindow().Wait(1).Call([] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitle(), "Save changes");
    box->HandleEvent(box->button3, MAS::EV_ACTIVATE);
  });
  AwaitExport().Call([] {
    EXPECT_EQ(TopDialog(), dlg);
    EXPECT_TRUE(dlg->Running());
  });
  Run();
  EXPECT_EQ(Content("walk.bmp"), "the old content");
  EXPECT_EQ(FilesInFolder(), 1);
}

// The export writes on its own thread while the window's autosave writes
// the recovery file: both files come out whole. Under ThreadSanitizer
// (scripts/check-threads) this is where the two writers meet: the document
// changes (a frame's name, which the export never reads) once the strip is
// being written, and the autosave, long due, writes at the next tick.
class ExportWhileAutosaving : public LongExport {
 protected:
  ExportWhileAutosaving() { extra_config_ = "[cutout]\nautosave_seconds = 1\n"; }
  std::vector<std::string> RecoveryDocuments() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(state_dir_ + "/cutout"))
      if (entry.path().extension() == ".spf") found.push_back(entry.path());
    return found;
  }
  // The export's temporary file beside the target: the strip is being written.
  bool StripBeingWritten() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind(".cutout-", 0) == 0) return true;
    return false;
  }
};

TEST_F(ExportWhileAutosaving, BothFilesComeOutWhole) {
  Export("walk.bmp");
  script().Wait(200).Call([this] {
    ASSERT_NE(ProgressShown(), nullptr);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!StripBeingWritten() && !ProgressShown()->JobReturned() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    framenames[200] = "run";
  });
  // The document closes discarded at the end, its recovery file with it.
  script().Wait(2).Call([this] {
    awaitautosave();
    const std::vector<std::string> kept = RecoveryDocuments();
    ASSERT_EQ(kept.size(), 1u) << "no autosave during the export";
    SpriteDocument recovered;
    ASSERT_EQ(loadspritefile(kept[0].c_str(), recovered), "");
    EXPECT_EQ(recovered.framenames[200], "run");
  });
  AwaitExport().Call([] { EXPECT_EQ(TopDialog(), dlg); });
  Run();
  MAS::Bitmap strip;
  ASSERT_FALSE(strip.Load("walk.bmp"));
  EXPECT_EQ(strip.w(), 16000);
  EXPECT_EQ(strip.h(), 1000);
}

}  // namespace
