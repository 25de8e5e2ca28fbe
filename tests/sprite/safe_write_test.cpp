// Replacing files safely: the new content takes the old file's place whole
// or not at all. Failures are made real where the machine allows (a folder
// in the way, a missing or read-only folder, a full disk) and injected at
// the file layer where it does not (a file size limit makes writes fail,
// even for root).
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/pictures/output_file.h"
#include "sprite/safe_write.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"
#include "tests/file_size_limit.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

class SafeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
    char dir[] = "/tmp/safe-write-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
    allegro_exit();
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // A file with known old content that a failed write must leave alone.
  std::string OldFile(const std::string& name) const {
    std::ofstream(Path(name)) << "the old content";
    return Path(name);
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }

  std::string dir_;
};

bool WriteText(const char* path, const char* text) {
  std::ofstream out(path);
  out << text;
  return bool(out);
}

TEST_F(SafeWrite, TheNewContentTakesTheOldFilesPlaceAndPermissions) {
  const std::string target = OldFile("doc.spf");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string written_to;
  EXPECT_EQ(writesafely(target.c_str(), [&](const char* path) {
              written_to = path;
              return WriteText(path, "new");
            }),
            "");
  EXPECT_EQ(Content(target), "new");
  EXPECT_EQ(fs::path(written_to).parent_path(), fs::path(dir_));
  EXPECT_EQ(fs::path(written_to).extension(), ".spf");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
}

TEST_F(SafeWrite, ANewFileGetsTheUsualPermissions) {
  const mode_t mask = umask(027);
  EXPECT_EQ(writesafely(Path("new.bmp").c_str(), [](const char* path) { return WriteText(path, "x"); }), "");
  umask(mask);
  EXPECT_EQ(fs::status(Path("new.bmp")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The umask as the kernel holds it, read without changing it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  ADD_FAILURE() << "no Umask line in /proc/self/status";
  return 0;
}

// An export writes on its own thread while the window's thread autosaves:
// new files made at once on several threads never open the umask, not for
// a moment and not for good, and each gets the usual permissions.
TEST_F(SafeWrite, NewFilesMadeOnSeveralThreadsAtOnceLeaveTheUmaskAlone) {
  const mode_t mask = umask(022);
  std::atomic<bool> writing{true};
  std::atomic<int> opened{0};
  std::thread watcher([&] {
    while (writing)
      if (CurrentUmask() != 022) ++opened;
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t)
    writers.emplace_back([this, t] {
      for (int i = 0; i < 300; ++i) {
        const std::string target = Path(std::to_string(t) + "-" + std::to_string(i) + ".bmp");
        writesafely(target.c_str(), [](const char* path) { return WriteText(path, "x"); });
      }
    });
  for (std::thread& writer : writers) writer.join();
  writing = false;
  watcher.join();
  const mode_t after = CurrentUmask();
  umask(mask);
  EXPECT_EQ(opened, 0) << "times the umask was seen open";
  EXPECT_EQ(after, 022);
  for (const fs::directory_entry& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.status().permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::others_read)
        << e.path();
}

TEST_F(SafeWrite, ALinkKeepsLinkingToTheFileItNames) {
  fs::create_directory(Path("real"));
  const std::string real = Path("real/doc.spf");
  std::ofstream(real) << "the old content";
  fs::create_symlink(real, Path("link.spf"));
  EXPECT_EQ(writesafely(Path("link.spf").c_str(), [](const char* path) { return WriteText(path, "new"); }), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.spf")));
  EXPECT_EQ(Content(real), "new");
  EXPECT_EQ(Listing(), (std::set<std::string>{"link.spf", "real"}));
}

TEST_F(SafeWrite, AFailureLeavesTheOldFileAndNoTemporaryOne) {
  const std::string old = OldFile("doc.spf");
  fs::create_directory(Path("folder.spf"));
  std::ofstream(Path("folder.spf/inside")) << "kept";
  struct Case {
    std::string target;
    bool writes;
    std::string failure;
  } cases[] = {
      {old, false, "not all of the data could be written; the disk may be full"},
      {Path("folder.spf"), true, "it cannot be replaced: Is a directory"},
      {Path("missing/doc.spf"), true, "no file can be made in its folder: No such file or directory"},
  };
  const std::set<std::string> before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(writesafely(c.target.c_str(), [&](const char* path) { return WriteText(path, "new") && c.writes; }),
              c.failure);
    EXPECT_EQ(Content(old), "the old content");
    EXPECT_EQ(Content(Path("folder.spf/inside")), "kept");
    EXPECT_EQ(Listing(), before);
  }
}

TEST_F(SafeWrite, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
  const std::string old = OldFile("doc.spf");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not stop this user's writes (root)";
  EXPECT_EQ(writesafely(old.c_str(), [](const char* path) { return WriteText(path, "new"); }),
            "no file can be made in its folder: Permission denied");
  EXPECT_EQ(Content(old), "the old content");
}

// Pictures of noise, which the packed file cannot compress: the file's size
// is known to within a little.
SpriteDocument NoisyDocument() {
  SpriteDocument d;
  std::mt19937 random(3);
  Tile& t = AddPlainObject(d, "noise");
  t.Create(64, 64);
  t.hasbitmap = true;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t.PutPixel(x, y, makecol(random() & 255, random() & 255, random() & 255));
  return d;
}

// Allegro only reports a write that fails while its buffers flush in the
// middle of a file; the last flush, on closing, fails silently unless
// looked for. Each limit breaks the file at another stage.
TEST_F(SafeWrite, ASpriteFileThatCannotBeWrittenWholeLeavesTheOldOne) {
  const SpriteDocument noisy = NoisyDocument();
  ASSERT_EQ(savespritefile(Path("size.spf").c_str(), noisy), "");
  const rlim_t size = fs::file_size(Path("size.spf"));
  fs::remove(Path("size.spf"));
  ASSERT_GT(size, 3 * 4096u);

  const std::string old = OldFile("doc.spf");
  for (rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{4096}, size / 2, size - 1}) {
    SCOPED_TRACE(testing::Message() << "limit " << limit << " of " << size);
    {
      FileSizeLimit limited(limit);
      EXPECT_EQ(savespritefile(old.c_str(), noisy), "not all of the data could be written; the disk may be full");
    }
    EXPECT_EQ(Content(old), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
  }
  FileSizeLimit enough(size);
  EXPECT_EQ(savespritefile(old.c_str(), noisy), "");
}

TEST_F(SafeWrite, AFullDiskLeavesTheOldFile) {
  const std::string disk = Path("disk");
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
  const std::string old = disk + "/doc.spf";
  std::ofstream(old) << "the old content";
  const std::string failure = savespritefile(old.c_str(), NoisyDocument());
  const std::string content = Content(old);
  const size_t files = std::distance(fs::directory_iterator(disk), fs::directory_iterator());
  umount(disk.c_str());
  EXPECT_EQ(failure, "not all of the data could be written; the disk may be full");
  EXPECT_EQ(content, "the old content");
  EXPECT_EQ(files, 1u);
}

// The text through a file that checks its writes, as the picture writers
// write.
bool WriteChecked(const char* path, const std::string& text) {
  MAS::OutputFile file(path);
  file.Write(text.data(), text.size());
  return file.Close();
}

TEST_F(SafeWrite, AFailedWriteSaysWhatTheSystemSaid) {
  const std::string old = OldFile("doc.spf");
  struct Case {
    int error;
    std::string reason;
  } cases[] = {
      {ENOSPC, "not all of the data could be written; the disk may be full"},
      {EIO, "not all of the data could be written: Input/output error"},
      {EROFS, "not all of the data could be written: Read-only file system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteFault fault(1, c.error);
    EXPECT_EQ(writesafely(old.c_str(), [](const char* path) { return WriteChecked(path, "new"); }), c.reason);
    EXPECT_TRUE(fault.happened());
    EXPECT_EQ(Content(old), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
  }
  EXPECT_EQ(writesafely(old.c_str(), [](const char*) -> bool { throw std::bad_alloc(); }),
            "there is not enough memory to write it");
  EXPECT_EQ(Content(old), "the old content");
  EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
}

// The file system allows 255 bytes to a name; the temporary file's name
// must fit beside any of them.
TEST_F(SafeWrite, NamesOfTheLongestLengthAreWrittenAndReplaced) {
  const std::string names[] = {std::string(251, 'n') + ".spf", std::string(255, 'n'),
                               std::string(200, 'n') + "." + std::string(54, 'e')};
  for (const std::string& name : names) {
    ASSERT_EQ(name.size(), 255u);
    for (const char* content : {"first", "second"}) {
      EXPECT_EQ(writesafely(Path(name).c_str(), [&](const char* path) { return WriteText(path, content); }), "");
      EXPECT_EQ(Content(Path(name)), content);
    }
  }
  EXPECT_EQ(Listing(), std::set<std::string>(std::begin(names), std::end(names)));
}

TEST_F(SafeWrite, WhatIsNotARegularFileIsRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(mkfifo(Path("pipe.bmp").c_str(), 0644), 0);
  fs::create_symlink(Path("pipe.bmp"), Path("to-pipe.bmp"));
  fs::create_symlink("loop.bmp", Path("loop.bmp"));
  struct Case {
    std::string name, reason;
  };
  std::vector<Case> cases = {
      {"pipe.bmp", "it cannot be replaced: it is a named pipe, not a regular file"},
      {"to-pipe.bmp", "it cannot be replaced: it is a named pipe, not a regular file"},
      {"loop.bmp", "it cannot be replaced: Too many levels of symbolic links"},
  };
  // Only where device nodes can be made (as root): one of our own, which
  // does what /dev/null does.
  if (mknod(Path("null.bmp").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({"null.bmp", "it cannot be replaced: it is a device, not a regular file"});
  const std::set<std::string> before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool written = false;
    EXPECT_EQ(writesafely(Path(c.name).c_str(), [&](const char* path) { return written = WriteText(path, "new"); }),
              c.reason);
    EXPECT_FALSE(written);
    EXPECT_EQ(Listing(), before);
  }
  EXPECT_TRUE(fs::is_fifo(Path("pipe.bmp")));
  EXPECT_TRUE(fs::is_symlink(Path("to-pipe.bmp")));
}

TEST_F(SafeWrite, ALinkToNothingYetGetsTheFileItNames) {
  fs::create_directory(Path("real"));
  fs::create_symlink("real/doc.spf", Path("link.spf"));
  fs::create_symlink(Path("link.spf"), Path("chain.spf"));
  EXPECT_EQ(writesafely(Path("chain.spf").c_str(), [](const char* path) { return WriteText(path, "new"); }), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.spf")));
  EXPECT_TRUE(fs::is_symlink(Path("chain.spf")));
  EXPECT_EQ(Content(Path("real/doc.spf")), "new");
  EXPECT_EQ(Listing(), (std::set<std::string>{"chain.spf", "link.spf", "real"}));
}

// What a folder holds, name by name: a file's content, or a folder's
// listing. The temporary files of a write are left out: the listing
// compares what a user sees.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> snapshot;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename();
    if (name.rfind(".cutout-", 0) == 0) continue;
    if (e.is_directory()) {
      snapshot[name] = "folder of";
      for (const fs::directory_entry& inner : fs::directory_iterator(e.path()))
        snapshot[name] += " " + inner.path().filename().string();
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      snapshot[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return snapshot;
}

void MakeFolderAt(const std::string& path) {
  fs::remove(path);
  fs::create_directory(path);
  std::ofstream(path + "/inside") << "kept";
}

TEST_F(SafeWrite, FilesWrittenTogetherAreAllReplaced) {
  const std::string sheet = OldFile("sheet.png"), data = Path("sheet.json");
  const WriteFailure failure = writetogether({
      {sheet, [](const char* path) { return WriteChecked(path, "new sheet"); }},
      {data, [](const char* path) { return WriteChecked(path, "new data"); }},
  });
  EXPECT_EQ(failure.target, "");
  EXPECT_EQ(failure.reason, "");
  EXPECT_EQ(Content(sheet), "new sheet");
  EXPECT_EQ(Content(data), "new data");
  EXPECT_EQ(Listing(), (std::set<std::string>{"sheet.json", "sheet.png"}));
}

// Whichever file fails, and whenever (before anything is written, while it
// is written, or as it takes its target's place after the other already
// has), neither target changes. The data's writer runs last, so what it
// does to the targets happens after both were looked at and the sheet was
// written.
TEST_F(SafeWrite, FilesWrittenTogetherAreAllKeptWhenOneFails) {
  struct Case {
    const char* what;
    bool sheetexists;
    std::function<void(const std::string& sheet, const std::string& data)> before, whiledata;
    bool sheetwrites, datawrites;
    const char* failing;  // "sheet" or "data"
    std::string reason;
  };
  const auto nothing = [](const std::string&, const std::string&) {};
  const std::string full = "not all of the data could be written; the disk may be full";
  const std::string folder = "it cannot be replaced: Is a directory";
  const Case cases[] = {
      {"the sheet's writer fails", true, nothing, nothing, false, true, "sheet", full},
      {"the data's writer fails", true, nothing, nothing, true, false, "data", full},
      {"the sheet is a folder", true, [](auto& s, auto&) { MakeFolderAt(s); }, nothing, true, true, "sheet", folder},
      {"the data is a folder", true, [](auto&, auto& d) { MakeFolderAt(d); }, nothing, true, true, "data", folder},
      {"the sheet becomes a folder", true, nothing, [](auto& s, auto&) { MakeFolderAt(s); }, true, true, "sheet",
       folder},
      {"the data becomes a folder", true, nothing, [](auto&, auto& d) { MakeFolderAt(d); }, true, true, "data",
       folder},
      {"the data becomes a folder after a new sheet", false, nothing, [](auto&, auto& d) { MakeFolderAt(d); }, true,
       true, "data", folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Path(c.what);
    fs::create_directory(folder);
    const std::string sheet = folder + "/sheet.png", data = folder + "/sheet.json";
    if (c.sheetexists) std::ofstream(sheet) << "old sheet";
    std::ofstream(data) << "old data";
    c.before(sheet, data);
    std::map<std::string, std::string> expected;
    const WriteFailure failure = writetogether({
        {sheet, [&](const char* path) { return WriteChecked(path, "new sheet") && c.sheetwrites; }},
        {data,
         [&](const char* path) {
           c.whiledata(sheet, data);
           expected = Snapshot(folder);
           return WriteChecked(path, "new data") && c.datawrites;
         }},
    });
    EXPECT_EQ(failure.target, folder + "/" + (std::string(c.failing) == "sheet" ? "sheet.png" : "sheet.json"));
    EXPECT_EQ(failure.reason, c.reason);
    if (expected.empty()) expected = Snapshot(folder);  // refused before the data was written
    EXPECT_EQ(Snapshot(folder), expected);
    EXPECT_EQ(expected.count("sheet.png"), c.sheetexists ? 1u : 0u);
    EXPECT_NE(expected["sheet.json"], "new data");
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    EXPECT_EQ(names.size(), expected.size()) << "a temporary file is left";
  }
}

}  // namespace
