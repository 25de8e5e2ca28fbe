// Crash recovery: a modified document is written to the editor's own
// recovery file every autosave_seconds and removed once saved; at start, a
// document left by an editor that did not end is offered back, restored as
// a modified document named after its file, discarded, or kept for later;
// a damaged one is set aside, and a folder that cannot be written is
// reported once while editing goes on. The path of the document's file is
// kept inside the recovery file, read safely and never saved with the
// document; an older editor's note still names a document that holds no
// path. Paint not yet merged is kept with the document and comes back; a
// step that changes nothing a file holds writes nothing.
#include <allegro.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/lifetime.h"
#include "commands/main_window.h"
#include "commands/recovery.h"
#include "canvas/view.h"
#include "document/paint_layer.h"
#include "document/selection.h"
#include "document/document.h"
#include "document/origin_chunk.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/loop.h"
#include "kit/message_box.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

class Recovery : public EditorSessionInFolder {
 protected:
  Recovery() { extra_config_ = "[cutout]\nautosave_seconds = 1\n"; }

  std::string Folder() const { return state_dir_ + "/cutout"; }
  // This editor's file: the stem of the one lock held (by this process).
  std::string Own(const char* extension) const {
    for (const auto& entry : fs::directory_iterator(Folder())) {
      if (entry.path().extension() != ".lock") continue;
      const int fd = open(entry.path().c_str(), O_RDWR);
      const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
      close(fd);
      if (held) return (entry.path().parent_path() / entry.path().stem()).string() + extension;
    }
    ADD_FAILURE() << "this editor holds no lock";
    return "";
  }

  // The files an editor that was killed leaves: its lock (held by nobody)
  // and its document, which holds the path of the file it came from.
  void LeaveDocument(const std::string& pid, SpriteDocument d, const std::string& origin) {
    addoriginchunk(d.keptchunks, origin);
    LeaveFile(pid, d);
  }
  // The same, as an older editor left it: the path in a note beside.
  void LeaveDocumentAndNote(const std::string& pid, const SpriteDocument& d, const std::string& origin) {
    LeaveFile(pid, d);
    std::ofstream(Folder() + "/" + pid + ".origin") << origin;
  }
  void LeaveFile(const std::string& pid, const SpriteDocument& d) {
    std::ofstream(Folder() + "/" + pid + ".lock");
    ASSERT_EQ(savespritefile((Folder() + "/" + pid + ".spf").c_str(), d), "");
  }

  // The path this editor's recovery file holds, "" for none.
  std::string KeptOrigin() const {
    SpriteDocument kept;
    EXPECT_EQ(loadspritefile(Own(".spf").c_str(), kept), "");
    return takeoriginchunk(kept.keptchunks).value_or("");
  }

  // The recovery files in the folder, whatever they are named.
  std::vector<fs::path> Written() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(Folder()))
      if (entry.path().extension() == ".spf") found.push_back(entry.path());
    return found;
  }

  // Ticks once the recovery write under way, if any, has returned: the
  // write goes on on a thread of its own while the window ticks.
  MAS::Script& AutosaveDone() { return script().Call([] { awaitautosave(); }).Wait(1); }

  // Checks the box that offers a left document, then answers it.
  MAS::Script& Offered(int key) {
    script().Call([] {
      auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
      ASSERT_NE(box, nullptr) << "nothing was offered";
      EXPECT_STREQ(box->GetTitle(), "Recovery");
      EXPECT_EQ(std::string(box->line1.GetText()).rfind("Restore the unsaved animation from ", 0), 0u);
      EXPECT_STREQ(box->button1.GetText(), "Restore");
      EXPECT_STREQ(box->button2.GetText(), "Discard");
    });
    if (key == KEY_TAB) return script().Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1);
    return script().Key(key, key == KEY_ESC ? 27 : '\r').Wait(1);
  }
};

TEST_F(Recovery, AModifiedDocumentIsWrittenWhenDueAndGoesOnceSaved) {
  const std::string spf = Own(".spf"), lock = Own(".lock"), origin = Own(".origin");
  NewObject("arm");
  script().Wait(10).Call([&] { EXPECT_FALSE(fs::exists(spf)) << "written before it was due"; });
  script().Wait(50);
  AutosaveDone().Call([&] {
    ASSERT_TRUE(fs::exists(spf));
    SpriteDocument kept;
    ASSERT_EQ(loadspritefile(spf.c_str(), kept), "");
    ASSERT_EQ(kept.names.size(), 1u);
    EXPECT_EQ(kept.names[0], "arm");
  });
  script().Ctrl('s').Wait(1).Type("walk.spf").Key(KEY_ENTER, '\r').Wait(2).Call([&] {
    EXPECT_FALSE(fs::exists(spf)) << "a saved document needs no recovery";
    EXPECT_TRUE(fs::exists(lock));
  });
  ClickOn(dlg->flipbox).Wait(60);
  AutosaveDone().Call([&] {
    EXPECT_EQ(KeptOrigin(), dir_ + "/walk.spf");
    EXPECT_FALSE(fs::exists(origin)) << "a note was written beside the document";
  });
  Run();
  stopeditor();
  EXPECT_FALSE(fs::exists(spf)) << "a clean end leaves nothing";
  EXPECT_FALSE(fs::exists(lock));
  starteditor();  // for the fixture to stop again
}

TEST_F(Recovery, ALeftDocumentIsRestoredModifiedUnderItsFilesName) {
  LeaveDocument("4000001", SampleDocument(), "/home/someone/walk.spf");
  Offered(KEY_ENTER);
  AutosaveDone().Call([&] {
    EXPECT_EQ(tiles, SampleDocument().tiles.size());
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf *");
    EXPECT_TRUE(session.history.modified());
    EXPECT_EQ(documentpath, "/home/someone/walk.spf");
    EXPECT_FALSE(fs::exists(Folder() + "/4000001.spf")) << "the old files stay after the restore";
    EXPECT_TRUE(fs::exists(Own(".spf"))) << "the restored document is not yet kept under this editor";
  });
  Run();
}

TEST_F(Recovery, AnUntitledLeftDocumentStaysUntitled) {
  LeaveDocument("4000002", SampleDocument(), "");
  Offered(KEY_ENTER).Call([&] { EXPECT_EQ(driver().Title(), "Cutout - untitled *"); });
  Run();
}

// The path a left document holds names it, with no note needed; a path
// that the system cannot take leaves it untitled, whatever a note says; a
// document an older editor left, which holds none, is named after its note.
// The path goes with the restore, and the rewrite under this editor's name
// holds it again.
TEST_F(Recovery, ALeftDocumentIsNamedAfterThePathItHoldsElseItsNote) {
  const std::string longest = "/" + std::string(PATH_MAX - 2, 'a');
  struct Case {
    const char* what;
    std::optional<std::string> held;  // the path the document holds
    std::optional<std::string> note;  // an older editor's note
    std::string expected;
  } cases[] = {
      {"a path", "/home/someone/walk.spf", std::nullopt, "/home/someone/walk.spf"},
      {"a path and an older note", "/home/someone/walk.spf", "/home/someone/run.spf", "/home/someone/walk.spf"},
      {"the longest path", longest, std::nullopt, longest},
      {"a path of PATH_MAX bytes", "/" + std::string(PATH_MAX - 1, 'a'), "/home/someone/run.spf", ""},
      {"a path with a NUL inside", std::string("/home/someone/walk.spf\0/etc/passwd", 34), std::nullopt, ""},
      {"an empty path", "", "/home/someone/run.spf", ""},
      {"no path, an older note", std::nullopt, "/home/someone/run.spf", "/home/someone/run.spf"},
  };
  int stem = 4000040;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pid = std::to_string(stem++);
    SpriteDocument left = SampleDocument();
    if (c.held) left.keptchunks.push_back({"ORIG", std::vector<uint8_t>(c.held->begin(), c.held->end())});
    if (c.note) LeaveDocumentAndNote(pid, left, *c.note);
    else LeaveFile(pid, left);
    Offered(KEY_ENTER);
    AutosaveDone().Call([&] {
      EXPECT_EQ(documentpath, c.expected);
      const std::string name = c.expected.empty() ? "untitled" : fs::path(c.expected).filename().string();
      EXPECT_EQ(driver().Title(), "Cutout - " + name + " *");
      for (const KeptChunk& chunk : extension.keptchunks) EXPECT_NE(chunk.tag, "ORIG") << "the path is in the document";
      EXPECT_EQ(KeptOrigin(), c.expected);
    });
    Run();
  }
}

// The path is the recovery file's alone: a Save after a restore writes the
// document without it, and with a chunk this version does not know as any
// Save keeps one.
TEST_F(Recovery, ASaveAfterARestoreHoldsNoPath) {
  const std::string path = dir_ + "/walk.spf";
  SpriteDocument left = SampleDocument();
  left.keptchunks.push_back({"LATR", {1, 2, 3}});
  LeaveDocument("4000030", std::move(left), path);
  Offered(KEY_ENTER).Call([&] { ASSERT_EQ(documentpath, path); });
  script().Ctrl('s').Wait(2).Call([&] {
    EXPECT_FALSE(session.history.modified()) << "not saved";
    SpriteDocument saved;
    ASSERT_EQ(loadspritefile(path.c_str(), saved), "");
    std::vector<std::string> tags;
    for (const KeptChunk& chunk : saved.keptchunks) tags.push_back(chunk.tag);
    EXPECT_EQ(tags, std::vector<std::string>{"LATR"});
  });
  Run();
}

TEST_F(Recovery, DiscardRemovesTheLeftDocumentAndEscapeKeepsItForLater) {
  LeaveDocument("4000003", SampleDocument(), "");
  Offered(KEY_TAB).Call([&] {
    EXPECT_EQ(tiles, 0);
    EXPECT_FALSE(fs::exists(Folder() + "/4000003.spf"));
    EXPECT_FALSE(fs::exists(Folder() + "/4000003.lock"));
  });
  Run();
  LeaveDocument("4000004", SampleDocument(), "");
  Offered(KEY_ESC).Call([&] { EXPECT_EQ(tiles, 0); });
  Run();
  EXPECT_TRUE(fs::exists(Folder() + "/4000004.spf"));
  // Kept, it is offered again at the next start.
  Offered(KEY_ESC);
  Run();
}

TEST_F(Recovery, ADocumentWhoseEditorStillRunsIsNotOffered) {
  LeaveDocument("4000005", SampleDocument(), "");
  const int fd = open((Folder() + "/4000005.lock").c_str(), O_RDWR);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  script().Wait(1).Call([] { EXPECT_EQ(TopDialog(), dlg); });
  Run();
  close(fd);
  EXPECT_TRUE(fs::exists(Folder() + "/4000005.spf"));
}

TEST_F(Recovery, ADamagedLeftDocumentIsReportedAndSetAside) {
  std::ofstream(Folder() + "/4000006.lock");
  std::ofstream(Folder() + "/4000006.spf") << "slh!not a sprite file at all";
  std::ofstream(Folder() + "/4000006.origin") << "/home/someone/walk.spf";
  Offered(KEY_ENTER);
  script().Call([] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->line1.GetText(), "The unsaved animation cannot be read:");
    EXPECT_EQ(std::string(box->line3.GetText()).rfind("It is kept as ", 0), 0u);
  });
  script().Key(KEY_ENTER, '\r').Wait(1);
  Run();
  EXPECT_EQ(tiles, 0);
  EXPECT_FALSE(fs::exists(Folder() + "/4000006.spf"));
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(Folder()))
    if (entry.path().filename().string().rfind("4000006.spf.damaged-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1);
  EXPECT_FALSE(fs::exists(Folder() + "/4000006.origin")) << "the note stays without its document";
  EXPECT_FALSE(fs::exists(Folder() + "/4000006.lock"));
}

TEST_F(Recovery, ADocumentLeftByARunWithThisProcessIdIsOfferedAndKept) {
  // Every run in a fresh PID namespace has the same process id.
  const std::string dead = std::to_string(getpid());
  LeaveDocument(dead, SampleDocument(), "/home/someone/walk.spf");
  Offered(KEY_ENTER);
  AutosaveDone().Call([&] {
    EXPECT_EQ(tiles, SampleDocument().tiles.size());
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf *");
    EXPECT_FALSE(fs::exists(Folder() + "/" + dead + ".spf")) << "the old files stay after the restore";
    EXPECT_TRUE(fs::exists(Own(".spf")));
  });
  Run();
}

TEST_F(Recovery, ALeftDocumentWhoseNoteIsAPipeOrHugeIsRestoredUntitled) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a note of 1 GiB");
    const std::string stem = Folder() + (pipe ? "/4000007" : "/4000008");
    LeaveFile(pipe ? "4000007" : "4000008", SampleDocument());
    if (pipe) ASSERT_EQ(mkfifo((stem + ".origin").c_str(), 0600), 0);
    else {
      std::ofstream(stem + ".origin").close();
      fs::resize_file(stem + ".origin", 1LL << 30);
    }
    Offered(KEY_ENTER);
    AutosaveDone().Call([&] {
      EXPECT_EQ(driver().Title(), "Cutout - untitled *");
      EXPECT_EQ(KeptOrigin(), "") << "the note was taken as the document's file";
    });
    Run();
  }
}

TEST_F(Recovery, AnAutosaveThatKeepsFailingSaysSoOnceForEachReason) {
  // The folder goes, and a file takes its name: no write can go there.
  const std::string moved = Folder() + ".moved";
  auto breakfolder = [this, moved] {
    fs::rename(Folder(), moved);
    std::ofstream(Folder()) << "not a folder";
  };
  auto mendfolder = [this, moved] {
    fs::remove(Folder());
    fs::rename(moved, Folder());
  };
  auto boxes = [] {
    int n = 0;
    for (MAS::Dialog* d : MAS::Loop::Stack()) n += dynamic_cast<MAS::MessageBox*>(d) != nullptr;
    return n;
  };
  NewObject("arm");
  script().Call(breakfolder).Wait(100);
  AutosaveDone().Wait(199).Call([&] {
    EXPECT_EQ(boxes(), 1) << "the window ticking under the message opened more";
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->line1.GetText(), "The animation cannot be kept for recovery:");
  });
  script().Key(KEY_ENTER, '\r').Wait(300).Call([&] {
    EXPECT_EQ(boxes(), 0) << "the same failure was reported again";
    mendfolder();
  });
  ClickOn(dlg->flipbox).Wait(100);
  AutosaveDone().Call([&] {
    EXPECT_EQ(boxes(), 0);
    EXPECT_TRUE(fs::exists(Own(".spf"))) << "the write was not tried again once the folder was back";
    breakfolder();
  });
  ClickOn(dlg->flipbox).Wait(100);
  AutosaveDone().Call([&] { EXPECT_EQ(boxes(), 1) << "a new failure after a write was not reported"; });
  script().Key(KEY_ENTER, '\r').Wait(1).Call(mendfolder);
  Run();
}

TEST_F(Recovery, AFolderThatCannotBeMadeIsReportedOnceAndEditingGoesOn) {
  stoprecovery();
  const std::string blocker = state_dir_ + "/blocked";
  std::ofstream(blocker) << "a file where the folder should be";
  setenv("XDG_STATE_HOME", blocker.c_str(), 1);
  startrecovery();
  script().Call([] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->line1.GetText(), "Unsaved work cannot be kept for recovery:");
  });
  script().Key(KEY_ENTER, '\r').Wait(1);
  NewObject("arm");
  script().Wait(80).Call([] { EXPECT_EQ(TopDialog(), dlg) << "reported more than once"; });
  Run();
  EXPECT_EQ(tiles, 1);
}

TEST_F(Recovery, UnmergedPaintIsKeptAndComesBack) {
  MakeObjects({"arm"});
  tile[0]->Create(20, 10);
  tile[0]->Clear(MAS::Color(128, 128, 128));
  tile[0]->hasbitmap = true;
  dlg->objlist.SetSelection(0);
  PickMenu(1, 0);
  session.paint.color = makecol(0, 200, 0);
  // A Pen pixel on the picture's pixel (5, 5), at zoom 1 without a pan.
  const int x = dlg->canvas.x() + 200 + 5 - 10, y = dlg->canvas.y() + 150 + 5 - 5;
  script().Move(x, y).Press(1).Wait(1).Release(1);
  SpriteDocument kept;
  script().Wait(60);
  AutosaveDone().Call([&] {
    const std::vector<fs::path> written = Written();
    ASSERT_EQ(written.size(), 1u) << "paint alone is work to keep";
    ASSERT_EQ(loadspritefile(written[0].c_str(), kept), "");
  });
  Run();
  stopeditor();
  starteditor();
  LeaveDocument("4000020", std::move(kept), "");
  Offered(KEY_ENTER).Call([] {
    EXPECT_TRUE(paintmode);
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(session.history.unmergedpaint());
    const int painted = drawlayer.GetPixel(5, 5), picture = tile[0]->GetPixel(5, 5);
    EXPECT_EQ(getr(painted), 0);
    EXPECT_EQ(getg(painted), 200);
    EXPECT_EQ(getb(painted), 0);
    EXPECT_EQ(getg(picture), 128) << "not merged by the restore";
    EXPECT_TRUE(extension.keptchunks.empty()) << "the paint is no chunk of the document";
  });
  Run();
}

// The write goes on on a thread of its own, held back here at its first
// write: the window ticks and the document is edited meanwhile, no second
// write starts, and the file holds the document as it was when the write
// began.
TEST_F(Recovery, TheWindowGoesOnWhileTheDocumentIsWrittenAsItWasWhenTheWriteBegan) {
  WriteHold hold;
  script().Call([] {
    MakeObjects({"arm"});
    tile[0]->Create(20, 10);
    tile[0]->Clear(MAS::Color(0, 0, 200));
    tile[0]->hasbitmap = true;
  });
  script().Wait(60).Call([&] {
    ASSERT_TRUE(hold.AwaitReached()) << "no write began on a thread of its own";
    EXPECT_EQ(TopDialog(), dlg) << "the autosave showed a window";
  });
  script().Call([] {
    tile[0]->Clear(MAS::Color(200, 0, 0));
    tile[0]->flip[frame] = 1;
    objectnames[0] = "leg";
  });
  // Long enough for the next write to be due, were it not for the one
  // that goes on.
  script().Wait(120).Call([&] {
    EXPECT_FALSE(fs::exists(Own(".spf"))) << "a second write went on beside the first";
    hold.Release();
  });
  AutosaveDone().Call([&] {
    SpriteDocument kept;
    ASSERT_EQ(loadspritefile(Own(".spf").c_str(), kept), "");
    ASSERT_EQ(kept.names.size(), 1u);
    EXPECT_EQ(kept.names[0], "arm");
    EXPECT_EQ(kept.tiles[0]->flip[frame], 0);
    const int c = kept.tiles[0]->GetPixel(3, 3);
    EXPECT_EQ(getr(c), 0);
    EXPECT_EQ(getg(c), 0);
    EXPECT_EQ(getb(c), 200);
  });
  Run();
}

TEST_F(Recovery, AnEndWhileTheDocumentIsWrittenWaitsForTheWriteAndLeavesNothing) {
  WriteHold hold;
  NewObject("arm");
  script().Wait(60).Call([&] { ASSERT_TRUE(hold.AwaitReached()) << "no write began"; });
  Run();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    hold.Release();
  });
  stopeditor();
  release.join();
  EXPECT_TRUE(fs::is_empty(Folder())) << "the write went on after the end and left its files";
  starteditor();  // for the fixture to stop again
}

TEST_F(Recovery, AStepThatChangesNothingAFileHoldsWritesNothing) {
  script().Call([] { dlg->framelist.SetSelection(3); });
  ClickOn(dlg->setstartbutton).Wait(1);
  ClickOn(dlg->setfinishbutton).Wait(60).Call([&] {
    EXPECT_EQ(exrange.start, 3);
    EXPECT_TRUE(Written().empty());
  });
  Run();
}

}  // namespace
