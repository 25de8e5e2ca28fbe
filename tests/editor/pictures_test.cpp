// An object's picture: chosen with BROWSE, loaded by IMPORT PIC, written by
// EXPORT PIC, all in a folder of the session's own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/choosers.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/message_box.h"
#include "tests/file_size_limit.h"

namespace {

// Drives the picture controls of one object, tile[0], through scripted input and then looks at the
// object, the path box and the files on disk. Clicks, keys and Call blocks only queue up in the
// script; Run() plays them in order, so a check on a state between two steps has to sit in a Call.
// Direct calls such as SetPath and loadBitmap act at once, ahead of whatever is still queued.
// Relative file names land in dir_.
class Pictures : public EditorSessionInFolder {
 protected:
  void SetUp() override {
    EditorSessionInFolder::SetUp();
    MakeObjects({"a"});
  }

  static void WritePicture(const char* name, int w, int h) {
    MAS::Bitmap b(w, h);
    b.Clear(MAS::Color(200, 40, 40));
    ASSERT_TRUE(b.Save(name));
  }
  // Reads in binary, so that two results compare byte for byte; a file that does not open gives an
  // empty string.
  static std::string Bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Gives the object a path as if it had been typed into the path box.
  static void SetPath(const char* path) {
    std::strcpy(tile[0]->path, path);
    // Carries the new path over to the path box, which otherwise would still show the old one.
    fillobjvalues();
  }
  // BROWSE, typing a name into the chooser and pressing Enter.
  void Browse(const std::string& typed) {
    ClickOn(dlg->browsebutton);
    // The first tick lets the chooser open before the keys go to it, the second lets it close
    // before the next step.
    script().Wait(1).Type(typed).Key(KEY_ENTER, '\r').Wait(1);
  }
};

// The two pictures differ in size, so the object's width tells which of them is loaded: 20 for
// old.bmp, 30 for new.tga.
TEST_F(Pictures, BrowseSetsThePathAndOnlyImportLoadsThePicture) {
  WritePicture("old.bmp", 20, 10);
  WritePicture("new.tga", 30, 15);
  ClickOn(dlg->pathbox);
  script().Type("old.bmp");
  ClickOn(dlg->importbutton);
  Browse("new.tga");
  script().Call([&] {
    // The chooser turns the bare name typed into a full path.
    EXPECT_EQ(std::string(tile[0]->path), dir_ + "/new.tga");
    EXPECT_STREQ(dlg->pathbox.GetText(), tile[0]->path);
    EXPECT_FALSE(popupped);
    EXPECT_EQ(tile[0]->w(), 20);  // still the picture imported before
  });
  ClickOn(dlg->importbutton);
  Run();
  EXPECT_TRUE(tile[0]->hasbitmap);
  EXPECT_EQ(tile[0]->w(), 30);
  EXPECT_EQ(tile[0]->h(), 15);
}

TEST_F(Pictures, CancelledBrowseKeepsThePath) {
  SetPath("old.bmp");
  ClickOn(dlg->browsebutton);
  // The name is typed in full before Escape, so there is a choice to throw away.
  script().Wait(1).Type("other.bmp").Key(KEY_ESC, 27).Wait(1);
  Run();
  EXPECT_STREQ(tile[0]->path, "old.bmp");
  EXPECT_STREQ(dlg->pathbox.GetText(), "old.bmp");
  EXPECT_FALSE(popupped);
}

// A failed import keeps the picture and says why, in the reader's words.
TEST_F(Pictures, ImportOfAMissingOrBrokenFileKeepsThePictureAndSaysWhy) {
  WritePicture("good.bmp", 8, 8);
  std::ofstream("broken.bmp") << "not a picture";
  const struct {
    const char* path;
    const char* line1;
    const char* line2;  // a part of it
  } cases[] = {
      {"missing.bmp", "Could not read missing.bmp:", "no such file"},
      {"broken.bmp", "Could not read broken.bmp:", "BMP"},
      {"", "No picture file is named: type its path", "BROWSE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SetPath("good.bmp");
    // An empty string means success. Loading directly instead of with the button keeps an import
    // step out of the way of the history check below.
    ASSERT_EQ(tile[0]->loadBitmap(), "");
    // The size alone could not show a swap for another picture of 8 by 8; the serial can.
    const uint64_t picture = tile[0]->Serial();
    SetPath(c.path);
    ClickOn(dlg->importbutton);
    // Runs while the message box is up. Capturing c by reference works because Run() plays the
    // script within the same turn of the loop.
    script().Wait(1).Call([&c] {
      auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
      // Leaves only this lambda on failure; the script still goes on to the Enter below.
      ASSERT_NE(box, nullptr) << "the failure went unsaid";
      EXPECT_STREQ(box->GetTitle(), "Import picture");
      EXPECT_STREQ(box->line1.GetText(), c.line1);
      EXPECT_NE(std::string(box->line2.GetText()).find(c.line2), std::string::npos) << box->line2.GetText();
      EXPECT_STREQ(box->line3.GetText(), "The object keeps its picture.");
    });
    script().Key(KEY_ENTER, '\r').Wait(1);
    Run();
    EXPECT_TRUE(tile[0]->hasbitmap);
    EXPECT_EQ(tile[0]->Serial(), picture) << "the picture is the one it had";
    EXPECT_FALSE(session.history.canundo() && session.history.undoname().find("import") != std::string::npos)
        << "a failed import is no step";
  }
}

TEST_F(Pictures, ExportWritesThePictureByItsExtensionOnlyWhenThereIsOne) {
  // No picture has been loaded yet, so the export must not create a file even though a path is
  // set.
  SetPath("out.tga");
  ClickOn(dlg->exportbutton);
  Run();
  EXPECT_FALSE(std::filesystem::exists("out.tga"));

  WritePicture("in.bmp", 12, 7);
  SetPath("in.bmp");
  tile[0]->loadBitmap();
  // The extension chooses the format; BMP for names without a known one.
  struct Case {
    const char* name;
    std::string signature;
  } cases[] = {{"out.tga", ""}, {"out.png", "\x89PNG"}, {"out.PCX", "\x0a"}, {"out.pic", "BM"}, {"out", "BM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPath(c.name);
    ClickOn(dlg->exportbutton);
    Run();
    std::ifstream file(c.name, std::ios::binary);
    // Takes as many bytes as the signature has, four for PNG. A file that is too short leaves
    // zeros at the end and fails the comparison.
    std::string start(c.signature.size(), '\0');
    file.read(start.data(), start.size());
    EXPECT_EQ(start, c.signature);
    MAS::Bitmap written;
    // Load gives a true value on failure, the opposite of Save in WritePicture.
    ASSERT_FALSE(written.Load(c.name));
    EXPECT_EQ(written.w(), 12);
    EXPECT_EQ(written.h(), 7);
  }
}

TEST_F(Pictures, AnExportThatCannotBeWrittenWholeLeavesThePictureFileAsItWas) {
  WritePicture("in.bmp", 12, 7);
  SetPath("in.bmp");
  tile[0]->loadBitmap();
  // Makes the picture differ from its file, so that a write that did go through would change the
  // bytes compared below.
  tile[0]->Clear(MAS::Color(0, 0, 255));
  const std::string before = Bytes("in.bmp");
  {
    // Holds only within this block. At 24 bits a pixel the BMP takes 54 + 7 * 36 = 306 bytes, well
    // past 100, so the write breaks off partway.
    FileSizeLimit limit(100);
    tile[0]->saveBitmap();
  }
  EXPECT_EQ(Bytes("in.bmp"), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  // No half-written or temporary file may stay behind either.
  EXPECT_EQ(names, std::vector<std::string>{"in.bmp"});
}

TEST_F(Pictures, ExportPicSaysWhenThePictureCannotBeWritten) {
  WritePicture("in.bmp", 12, 7);
  SetPath("in.bmp");
  tile[0]->loadBitmap();
  const std::string before = Bytes("in.bmp");
  // The folder "missing" does not exist, so the write fails; the message names the file without
  // its folder.
  script().Call([] { std::snprintf(tile[0]->path, kPathSize, "missing/out.bmp"); });
  ClickOn(dlg->exportbutton);
  script().Wait(1).Call([] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr) << "the failure went unsaid";
    EXPECT_STREQ(box->GetTitle(), "Export picture");
    EXPECT_STREQ(box->line1.GetText(), "Could not write out.bmp:");
    EXPECT_STREQ(box->line3.GetText(), "Any earlier file of that name is unchanged.");
  });
  script().Key(KEY_ENTER, '\r').Wait(1);
  Run();
  EXPECT_EQ(Bytes("in.bmp"), before);
}

TEST_F(Pictures, TheImageChooserOffersPictureFiltersAndListsHiddenFiles) {
  // One letter is no valid picture, so a file is listed for its name alone. c.PCX shows that case
  // does not matter, and notes.txt falls to the bitmap filter.
  for (const char* name : {"a.bmp", ".hidden.bmp", "notes.txt", "c.PCX", "d.tga"}) std::ofstream(name) << "x";
  FileSelect0r chooser;
  EXPECT_STREQ(chooser.GetTitle(), "Open Image");
  std::vector<std::string> filters, files;
  for (int i = 0; i < chooser.filter_list.Size(); ++i) filters.push_back(chooser.filter_list.GetItemText(i));
  for (int i = 0; i < chooser.file_list.Size(); ++i) files.push_back(chooser.file_list.GetItemText(i));
  EXPECT_EQ(filters, (std::vector<std::string>{"All bitmaps (*.bmp;*.pcx;*.tga)", "BMP files (*.bmp)",
                                               "PCX files (*.pcx)", "TGA files (*.tga)", "All files (*.*)"}));
  EXPECT_EQ(files, (std::vector<std::string>{".hidden.bmp", "a.bmp", "c.PCX", "d.tga"}));
}

// An object's path holds 1023 bytes: a longer choice is refused, not cut to
// name another file, and one that fits survives the path box losing focus.
struct LongPath {
  const char* what;
  // Bytes in the whole path, folder and slash included, without the ending null.
  size_t length;
  bool kept;
};

class LongPaths : public Pictures, public ::testing::WithParamInterface<LongPath> {};

TEST_P(LongPaths, BrowseKeepsWhatFitsAndRefusesTheRest) {
  std::string deep = dir_;
  // Each turn adds 101 bytes, so the folder ends between 900 and 1000 bytes long.
  while (deep.size() < 900) {
    deep += "/" + std::string(100, 'd');
    std::filesystem::create_directory(deep);
  }
  std::filesystem::current_path(deep);  // where the chooser opens
  // The 1 is for the slash. With a folder of 929 bytes, 1023 gives a name of 93 and 1024 one of
  // 94, within the usual limit of 255 for a file name.
  const std::string name(GetParam().length - deep.size() - 1, 'n');
  SetPath("old.bmp");
  Browse(name);
  if (!GetParam().kept) {
    script().Call([&] {
      // A refusal leaves a window over the main one, which Enter then closes.
      EXPECT_NE(TopDialog(), dlg);
      EXPECT_TRUE(popupped);
    });
    script().Key(KEY_ENTER, '\r').Wait(1);
  }
  ClickOn(dlg->pathbox);
  ClickOn(dlg->canvas);
  Run();
  const std::string expected = GetParam().kept ? deep + "/" + name : "old.bmp";
  EXPECT_EQ(std::string(tile[0]->path), expected);
  EXPECT_EQ(std::string(dlg->pathbox.GetText()), expected);
  EXPECT_FALSE(popupped);
}

// The lengths lie on either side of the limit. The names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, LongPaths,
                         ::testing::Values(LongPath{"fits", 1023, true}, LongPath{"too_long", 1024, false}),
                         [](const ::testing::TestParamInfo<LongPath>& info) { return std::string(info.param.what); });

}  // namespace
