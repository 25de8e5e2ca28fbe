// File > Save and File > Load through the real menus and file chooser: a
// document comes back whole; a cancelled, unreadable or damaged load and a
// failed save change nothing and (but for the cancel) say why.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "editor_session.h"
#include "kit/loop.h"
#include "kit/message_box.h"
#include "kit/progress_window.h"
#include "sprite/rigging.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"
#include "tests/address_space_limit.h"
#include "tests/file_size_limit.h"
#include "tests/read_holds.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

void CopyTile(const Tile& from, Tile& to) {
  std::memcpy(to.x, from.x, sizeof to.x);
  std::memcpy(to.y, from.y, sizeof to.y);
  std::memcpy(to.angle, from.angle, sizeof to.angle);
  std::memcpy(to.stretch, from.stretch, sizeof to.stretch);
  std::memcpy(to.visible, from.visible, sizeof to.visible);
  std::memcpy(to.flip, from.flip, sizeof to.flip);
  std::memcpy(to.path, from.path, sizeof to.path);
  to.hasbitmap = from.hasbitmap;
  if (!from.bmp()) return;
  to.Create(from.w(), from.h());
  from.Blit(to, 0, 0, 0, 0, from.w(), from.h());
}

// Makes the editor hold `d`, as if the user had built it.
void PutInEditor(const SpriteDocument& d) {
  for (size_t i = 0; i < d.tiles.size(); ++i) {
    MakeObjects({d.names[i]});
    CopyTile(*d.tiles[i], *tile[i]);
  }
  for (int f = 0; f < kFrames; ++f) framenames[f] = d.framenames[f];
  showframelist();
  exrange.x1 = d.x1;
  exrange.y1 = d.y1;
  exrange.x2 = d.x2;
  exrange.y2 = d.y2;
  setspinner();
}

// A copy of the open document, pictures included.
SpriteDocument OpenDocument() {
  SpriteDocument d;
  d.x1 = exrange.x1;
  d.y1 = exrange.y1;
  d.x2 = exrange.x2;
  d.y2 = exrange.y2;
  for (int f = 0; f < kFrames; ++f) d.framenames[f] = FrameName(f);
  for (int i = 0; i < tiles; ++i) CopyTile(*tile[i], d.addobject(ObjectName(i)));
  return d;
}

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveLoad : public EditorSessionInFolder {
 protected:
  // File > Save or File > Load, typing the name into the chooser.
  void Save(const std::string& name) { Choose(1, name); }
  void Load(const std::string& name) { Choose(2, name); }
  void Choose(int item, const std::string& name) {
    PickMenu(0, item);
    script().Wait(1).Type(name).Key(KEY_ENTER, '\r').Wait(1);
  }
};

TEST_F(SaveLoad, ADocumentComesBackWholeAndTheLastObjectIsSelected) {
  PutInEditor(SampleDocument());
  const SpriteDocument saved = OpenDocument();
  exrange.start = 3;
  exrange.finish = 9;
  Save("walk.spf");
  PickMenu(0, 0);  // File > New
  script().Call([] {
    // What New keeps, changed, so that the load must bring it back.
    framenames.fill("x");
    showframelist();
    exrange.x1 = exrange.y1 = exrange.x2 = exrange.y2 = 5;
    dlg->framelist.SetSelection(6);
    frame = 6;
  });
  // Those changes make the document modified: give them up when asked.
  PickMenu(0, FILE_LOAD);
  script().Wait(1).Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1).Type("walk.spf").Key(KEY_ENTER, '\r').Wait(1);
  Run();

  ExpectSameDocument(saved, OpenDocument());
  EXPECT_EQ(exrange.start, 3);
  EXPECT_EQ(exrange.finish, 9);
  EXPECT_EQ(frame, 6);
  EXPECT_EQ(dlg->framelist.Selection(), 6);
  EXPECT_EQ(selected(), tiles - 1);
  EXPECT_STREQ(dlg->labels[9].GetText(), "Object: wide");
  EXPECT_EQ(dlg->anglescroller.GetPosition(), tile[tiles - 1]->angle[6]);
  EXPECT_STREQ(dlg->pathbox.GetText(), "");
  EXPECT_EQ(dlg->x1spin.GetPosition(), -999999);  // the spin boxes' own range
  EXPECT_EQ(dlg->x2spin.GetPosition(), -20);
  EXPECT_EQ(dlg->y2spin.GetPosition(), 30);
  for (const MAS::Widget* w : {static_cast<MAS::Widget*>(&dlg->visiblebox), static_cast<MAS::Widget*>(&dlg->pathbox),
                               static_cast<MAS::Widget*>(&dlg->renobjbutton), static_cast<MAS::Widget*>(&dlg->delobjbutton)})
    EXPECT_FALSE(w->Disabled());
  EXPECT_FALSE(popupped);
}

TEST_F(SaveLoad, OneObjectLeavesDeleteDisabledAndNoneLeavesTheControlsDisabled) {
  for (int count : {1, 0}) {
    SCOPED_TRACE(count);
    SpriteDocument d;
    if (count) AddPlainObject(d, "only");
    ASSERT_EQ(savespritefile("doc.spf", d), "");
    MakeObjects({"a", "b"});
    Load("doc.spf");
    Run();
    EXPECT_EQ(tiles, count);
    EXPECT_TRUE(dlg->delobjbutton.Disabled());
    EXPECT_EQ(dlg->renobjbutton.Disabled(), count == 0);
    clearall();
  }
}

// A file cut short after its first object.
void WriteCutFile(const char* path) {
  SpriteDocument d = SampleDocument();
  ASSERT_EQ(savespritefile(path, d), "");
  PACKFILE* in = pack_fopen(path, "rp");
  Bytes stream(4000);
  stream.resize(pack_fread(stream.data(), static_cast<long>(stream.size()), in));
  pack_fclose(in);
  PACKFILE* out = pack_fopen(path, "wp");
  pack_fwrite(stream.data(), static_cast<long>(stream.size()), out);
  pack_fclose(out);
}

struct Refusal {
  const char* what;
  const char* file;
  const char* reason;  // null: cancelled, no message
};

class LoadRefusals : public SaveLoad, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoadRefusals, LeaveTheOpenDocumentAsItWas) {
  std::ofstream("plain.spf") << "just text";
  ASSERT_EQ(mkfifo("pipe.spf", 0600), 0);
  WriteCutFile("cut.spf");
  PACKFILE* many = pack_fopen("many.spf", "wp");
  pack_iputl(100000, many);  // objects claimed
  for (int i = 0; i < 4 * 4 + 256; ++i) pack_putc(0, many);
  pack_fclose(many);
  PutInEditor(SampleDocument());
  board->count = 2;
  dlg->pasteframebutton.Enable();
  const SpriteDocument before = OpenDocument();
  const std::vector<Tile*> objects(tile, tile + tiles);

  if (GetParam().reason) {
    Load(GetParam().file);
    ExpectMessage("Load", {std::string("Could not load ") + GetParam().file + ":", GetParam().reason, ""});
  } else {
    PickMenu(0, 2);
    script().Wait(1).Type("plain.spf").Key(KEY_ESC, 27).Wait(1);
  }
  Run();

  ExpectSameDocument(before, OpenDocument());
  EXPECT_EQ(std::vector<Tile*>(tile, tile + tiles), objects);
  EXPECT_EQ(board->count, 2);
  EXPECT_FALSE(dlg->pasteframebutton.Disabled());
  EXPECT_FALSE(dlg->renobjbutton.Disabled());
  EXPECT_FALSE(popupped);
}

INSTANTIATE_TEST_SUITE_P(
    SaveLoad, LoadRefusals,
    ::testing::Values(Refusal{"cancelled", "", nullptr},
                      Refusal{"missing", "missing.spf", "it cannot be opened: No such file or directory"},
                      Refusal{"plain", "plain.spf", "it is not a sprite file"},
                      Refusal{"pipe", "pipe.spf", "it is a named pipe, not a file"},
                      Refusal{"cut", "cut.spf", "the file ends early"},
                      Refusal{"too_many", "many.spf", "it claims more than 255 objects"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

// Opening holds the pictures once: they are made as the file is read, and
// the undo history shares their pixels. So a document of 256 MB of pictures
// opens within its pictures' bytes and a sixth more, plus 64 MB for the
// rest, under an address-space limit set there.
TEST_F(SaveLoad, ALargeDocumentOpensWithinItsPicturesAndALittleMore) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  constexpr int kSide = 4096;
  std::size_t picturebytes = 0;
  {
    SpriteDocument big;
    for (const char* name : {"body", "arm", "leg", "head"}) {
      Tile& t = big.addobject(name);
      t.Create(kSide, kSide);
      t.Clear(MAS::Color(90, 60, 30));
      t.Line(0, 0, kSide - 1, kSide - 1, MAS::Color(1, 2, 3));
      t.hasbitmap = true;
      picturebytes += static_cast<std::size_t>(kSide) * kSide * ((bitmap_color_depth(t.bmp()) + 7) / 8);
    }
    ASSERT_EQ(savespritefile("big.spf", big), "");
  }
  std::unique_ptr<AddressSpaceLimit> limit;
  script().Call([&] { limit = std::make_unique<AddressSpaceLimit>(picturebytes * 115 / 100 + (64u << 20)); });
  Load("big.spf");
  // A read that takes more than a moment goes on behind the progress window.
  script().Call([] {
    if (auto* reading = dynamic_cast<MAS::ProgressWindow*>(TopDialog()))
      while (!reading->JobReturned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  script().Wait(1).Call([&] { limit.reset(); });
  Run();
  ASSERT_EQ(tiles, 4);
  for (int i = 0; i < tiles; ++i) {
    SCOPED_TRACE(ObjectName(i));
    ASSERT_TRUE(*tile[i]);
    const int line = tile[i]->GetPixel(kSide - 1, kSide - 1), ground = tile[i]->GetPixel(kSide - 1, 0);
    EXPECT_EQ(getr(line) * 65536 + getg(line) * 256 + getb(line), 1 * 65536 + 2 * 256 + 3);
    EXPECT_EQ(getr(ground) * 65536 + getg(ground) * 256 + getb(ground), 90 * 65536 + 60 * 256 + 30);
  }
}

TEST_F(SaveLoad, AFailedSaveSaysSoAndLeavesTheOldFile) {
  std::ofstream("walk.spf") << "the old content";
  PutInEditor(SampleDocument());
  Save("walk.spf");
  ExpectMessage("Save", {"Could not save walk.spf:", "not all of the data could be written; the disk may be full",
                         "Any earlier file of that name is unchanged."});
  {
    FileSizeLimit full(1000);
    Run();
  }
  EXPECT_EQ(Content("walk.spf"), "the old content");
  EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "walk.spf");
  EXPECT_FALSE(popupped);
}

TEST_F(SaveLoad, ACancelledSaveWritesNothing) {
  MakeObjects({"a"});
  PickMenu(0, 1);
  script().Wait(1).Type("walk.spf").Key(KEY_ESC, 27).Wait(1);
  Run();
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_FALSE(popupped);
}

TEST_F(SaveLoad, TheSaveChooserTakesTheNameAsTyped) {
  MakeObjects({"a"});
  Save("walk");
  Run();
  EXPECT_TRUE(fs::exists("walk"));
  SpriteDocument back;
  EXPECT_EQ(loadspritefile("walk", back), "");
}

TEST_F(SaveLoad, AFileNamedAtStartOpensOnceTheWindowShows) {
  SpriteDocument d;
  AddPlainObject(d, "head");
  AddPlainObject(d, "tail");
  ASSERT_EQ(savespritefile("start.spf", d), "");
  dlg->openatstart = "start.spf";
  Run();
  ASSERT_EQ(tiles, 2);
  EXPECT_EQ(ObjectName(1), "tail");
  EXPECT_EQ(selected(), 1);
}

TEST_F(SaveLoad, ADamagedFileNamedAtStartIsReportedOverAnEmptyDocument) {
  std::ofstream("broken.spf") << "not a sprite file";
  dlg->openatstart = "broken.spf";
  script().Wait(1).Call([] { EXPECT_EQ(MAS::Loop::Stack().front(), dlg); });
  ExpectMessage("Load", {"Could not load broken.spf:", "it is not a sprite file", ""});
  Run();
  EXPECT_EQ(tiles, 0);
  EXPECT_TRUE(dlg->openatstart.empty());
}

// The chooser opens a folder rather than choosing it; one named at start
// is refused for what it is.
TEST_F(SaveLoad, AFolderNamedAtStartIsReportedAsAFolder) {
  fs::create_directory("poses");
  dlg->openatstart = "poses";
  ExpectMessage("Load", {"Could not load poses:", "it is a folder", ""});
  Run();
  EXPECT_EQ(tiles, 0);
}

// What the editor does not edit yet, the joints, the clips and the chunks
// of a later version, comes back from a save after the objects were
// reordered, undone and redone: each joint still with its object, the
// pictures where they were.
TEST_F(SaveLoad, JointsClipsAndLaterChunksSurviveTheEditor) {
  SpriteDocument d;
  for (const char* name : {"body", "arm", "hand"}) GivePicture(AddPlainObject(d, name), 12, 6);
  givejoints(d);
  ASSERT_EQ(setpivot(d, 1, {2, 3}), "");
  ASSERT_EQ(setparent(d, 1, 0), "");
  ASSERT_EQ(setparent(d, 2, 1), "");
  for (int f = 0; f < 8; ++f) ASSERT_EQ(setownpose(d, 0, f, {double(f), 5, 8.0 * f, 100, f > 3}), "");
  d.clips = {{"idle", 0, 3}, {"wave", 2, 7}};
  d.keptchunks = {{"LATR", {1, 2, 3}}};
  ASSERT_EQ(savespritefile("rig.spf", d), "");
  dlg->openatstart = "rig.spf";
  script().Wait(1).Call([] { dlg->objlist.SetSelection(0); });
  ClickOn(dlg->downbutton).Wait(1).Ctrl('z').Wait(1).Ctrl('y').Wait(1);
  Save("out.spf");
  Run();

  SpriteDocument back;
  ASSERT_EQ(loadspritefile("out.spf", back), "");
  ASSERT_EQ(back.names, (std::vector<std::string>{"arm", "body", "hand"}));
  EXPECT_EQ(parentof(back, 0), 1) << "the arm hangs on the body";
  EXPECT_EQ(parentof(back, 1), kNoParent);
  EXPECT_EQ(parentof(back, 2), 0) << "the hand hangs on the arm";
  EXPECT_EQ(pivotof(back, 0), (PicturePoint{2, 3}));
  EXPECT_EQ(back.clips, d.clips);
  ASSERT_EQ(back.keptchunks.size(), 1u);
  EXPECT_EQ(back.keptchunks[0].tag, "LATR");
  EXPECT_EQ(back.keptchunks[0].data, (std::vector<uint8_t>{1, 2, 3}));
  const int from[] = {1, 0, 2};  // where each object stood in d
  for (int i = 0; i < 3; ++i)
    for (int f = 0; f < kFrames; ++f) {
      ASSERT_TRUE(fieldsof(*back.tiles[i], f) == fieldsof(*d.tiles[from[i]], f)) << back.names[i] << " frame " << f;
      ASSERT_TRUE(ownpose(back, i, f) == ownpose(d, from[i], f)) << back.names[i] << " frame " << f;
    }
}

// A file whose joints fail their checksum still holds every picture and
// pose: the editor asks, Load takes the document without its joints, and
// Escape keeps the open document as it was.
class DamagedJoints : public SaveLoad, public ::testing::WithParamInterface<bool> {};

TEST_P(DamagedJoints, AskBeforeLoadingTheDocumentWithoutThem) {
  const bool load = GetParam();
  const SpriteDocument d = JointedDocument();
  Bytes stream = StreamOf(d);
  stream.back() ^= 0x5a;  // the last chunk's checksum
  {
    std::ofstream out("damaged.spf", std::ios::binary);
    out << "slh.";  // stored as it is, unpacked
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  }
  MakeObjects({"open"});
  Load("damaged.spf");
  script().Call([] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr) << "no question";
    EXPECT_STREQ(box->line1.GetText(), "Could not load damaged.spf:");
    EXPECT_STREQ(box->line3.GetText(), "Load it without its joints and clips?");
  });
  if (load) script().Key(KEY_ENTER, '\r').Wait(1);
  else script().Key(KEY_ESC).Wait(1);
  Run();
  if (!load) {
    ASSERT_EQ(tiles, 1);
    EXPECT_EQ(ObjectName(0), "open");
    return;
  }
  ASSERT_EQ(tiles, static_cast<int>(d.tiles.size()));
  EXPECT_TRUE(extension.joints.empty());
  for (int i = 0; i < tiles; ++i)
    for (int f = 0; f < kFrames; ++f)
      ASSERT_TRUE(fieldsof(*tile[i], f) == fieldsof(*d.tiles[i], f)) << d.names[i] << " frame " << f;
}

INSTANTIATE_TEST_SUITE_P(LoadOrEscape, DamagedJoints, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Load" : "Escape"); });

// Files that take many reads and writes, held back by the test at one of
// them: the progress window shows at once here, whatever the machine's
// speed, and says how far the work is while the window beneath goes on.
class LongFileWork : public SaveLoad {
 protected:
  void SetUp() override {
    SaveLoad::SetUp();
    MAS::SetProgressDelay(0);
  }
  void TearDown() override {
    MAS::SetProgressDelay(300);
    SaveLoad::TearDown();
  }
  // A picture of noise, which packs to little less than its pixels.
  static void FillWithNoise(Tile& t) {
    t.Create(512, 512);
    uint32_t seed = 12345;
    for (int y = 0; y < t.h(); ++y)
      for (int x = 0; x < t.w(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        t.PutPixel(x, y, MAS::Color(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255));
      }
    t.hasbitmap = true;
  }
  static MAS::ProgressWindow* ProgressShown() { return dynamic_cast<MAS::ProgressWindow*>(TopDialog()); }
  // Checks the progress window on top.
  MAS::Script& ExpectProgress(const std::string& title, const std::string& text) {
    return script().Call([title, text] {
      MAS::ProgressWindow* window = ProgressShown();
      ASSERT_NE(window, nullptr) << "no progress window";
      EXPECT_EQ(window->GetTitle(), title);
      EXPECT_EQ(window->text.GetText(), text);
      EXPECT_FALSE(window->JobReturned());
    });
  }
  // Ticks once the job behind the progress window has returned: the
  // window closes then.
  MAS::Script& AwaitJob() {
    script().Call([] {
      MAS::ProgressWindow* window = ProgressShown();
      ASSERT_NE(window, nullptr);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!window->JobReturned() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    return script().Wait(1);
  }
};

TEST_F(LongFileWork, SavingShowsTheFilesNameAndCancelKeepsTheEarlierFileByteForByte) {
  const std::string earlier = std::string("slh!") + std::string(5000, '\x01') + "the earlier file";
  std::ofstream("walk.spf", std::ios::binary) << earlier;
  script().Call([] {
    MakeObjects({"arm"});
    FillWithNoise(*tile[0]);
  });
  WriteHold hold;
  Save("walk.spf");
  script().Call([&] { ASSERT_TRUE(hold.AwaitReached()) << "nothing was written"; });
  ExpectProgress("Save", "Writing walk.spf");
  script().Key(KEY_ESC, 27).Call([&] { hold.Release(); });
  AwaitJob().Call([this] {
    EXPECT_EQ(TopDialog(), dlg) << "a message after the user's own cancel";
    EXPECT_EQ(driver().Title(), "Cutout - untitled *");
  });
  Run();
  EXPECT_EQ(Content("walk.spf"), earlier);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "a temporary file stayed";
  EXPECT_FALSE(popupped);
}

TEST_F(LongFileWork, ASaveLetGoOnWritesTheDocumentAsItWasWhenSaveWasChosen) {
  SpriteDocument saved;
  script().Call([&] {
    MakeObjects({"arm"});
    FillWithNoise(*tile[0]);
    saved = OpenDocument();
  });
  WriteHold hold;
  Save("walk.spf");
  script().Call([&] { ASSERT_TRUE(hold.AwaitReached()) << "nothing was written"; });
  ExpectProgress("Save", "Writing walk.spf").Wait(3).Call([&] {
    // Whatever the window beneath does meanwhile, the file is the
    // document as it was chosen to be saved.
    tile[0]->Clear(MAS::Color(200, 0, 0));
    hold.Release();
  });
  AwaitJob().Call([this] {
    EXPECT_EQ(TopDialog(), dlg);
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf *") << "the change made while saving is not in the file";
  });
  Run();
  SpriteDocument back;
  ASSERT_EQ(loadspritefile("walk.spf", back), "");
  ExpectSameDocument(saved, back);
}

TEST_F(LongFileWork, LoadingShowsTheObjectReadAndCancelKeepsTheOpenDocument) {
  SpriteDocument d;
  AddPlainObject(d, "arm");
  FillWithNoise(d.addobject("leg"));
  ASSERT_EQ(savespritefile("walk.spf", d), "");
  MakeObjects({"open"});
  // Held past the header and the arm: the first of the file's 14 blocks of
  // 64 KB hold them, and the stream is unpacked 256 KB ahead.
  ReadHold hold(10);
  Load("walk.spf");
  script().Call([&] { ASSERT_TRUE(hold.AwaitReached()) << "the file was read at once"; }).Wait(1);
  ExpectProgress("Load", "Reading leg (2 of 2)");
  script().Key(KEY_ESC, 27).Call([&] { hold.Release(); });
  AwaitJob().Call([] { EXPECT_EQ(TopDialog(), dlg) << "a message after the user's own cancel"; });
  Run();
  ASSERT_EQ(tiles, 1);
  EXPECT_EQ(ObjectName(0), "open");
  EXPECT_FALSE(popupped);
}

}  // namespace
