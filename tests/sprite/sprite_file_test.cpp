// The sprite file: its byte layout on the uncompressed stream, files
// written and read with Allegro's own packfile calls, damaged files, and
// paths that name no regular file, each refused with its reason or read
// safely.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEndsEarly = "the file ends early";

class SpriteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
    dir_ = fs::temp_directory_path() / ("sprite-file-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    allegro_exit();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

uint32_t Le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

void PutLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(SpriteFile, AnEmptyDocumentIsTheRectangleAnd256EmptyNames) {
  SpriteDocument d;
  d.x1 = -1;
  d.y1 = 2;
  d.x2 = 0x12345678;
  d.y2 = INT32_MIN;
  const Bytes stream = StreamOf(d);
  ASSERT_EQ(stream.size(), 276u);
  EXPECT_EQ(Le32(stream, 0), 0u);
  EXPECT_EQ(Bytes(stream.begin() + 4, stream.begin() + 20),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0x80}));
  EXPECT_EQ(Bytes(stream.begin() + 20, stream.end()), Bytes(256, 0));
}

// Frame names are stored only when they differ from the frame's number.
TEST_F(SpriteFile, FrameNamesAreStoredWhenRenamed) {
  struct Case {
    std::string name;
    Bytes stored;
    std::string readback;
  } cases[] = {
      {"walk", {4, 'w', 'a', 'l', 'k'}, "walk"},
      {"3", {0}, "3"},    // its own number
      {"", {0}, "3"},     // no name at all
      {"03", {2, '0', '3'}, "03"},
      {std::string(255, 'x'), {}, std::string(255, 'x')},
      {std::string(300, 'y'), {}, std::string(255, 'y')},  // cut to what one length byte counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size() > 10 ? std::to_string(c.name.size()) + " bytes" : c.name);
    SpriteDocument d;
    d.framenames[3] = c.name;
    const Bytes stream = StreamOf(d);
    const Bytes stored(stream.begin() + 23, stream.end() - 252);
    if (!c.stored.empty()) EXPECT_EQ(stored, c.stored);
    else EXPECT_EQ(stored.size(), 1 + c.readback.size());
    SpriteDocument back;
    ASSERT_EQ(ReadStream(stream, back), nullptr);
    EXPECT_EQ(back.framenames[3], c.readback);
    EXPECT_EQ(back.framenames[2], "2");
  }
}

// A name longer than a length byte counts is cut where a character ends,
// so that it reads back without a U+FFFD for half a character; bytes that
// are no UTF-8 count one each, as the kit's text boxes count them.
TEST_F(SpriteFile, LongNamesAreCutWhereACharacterEnds) {
  const std::string a254(254, 'a');
  struct Case {
    const char* what;
    std::string name, stored;
  } cases[] = {
      {"e acute across the cut", a254 + "\u00e9", a254},
      {"e acute ending at 255", a254.substr(1) + "\u00e9", a254.substr(1) + "\u00e9"},
      {"euro sign across the cut", a254.substr(1) + "\u20ac", a254.substr(1)},
      {"emoji across the cut", a254.substr(2) + "\U0001F600", a254.substr(2)},
      {"emoji ending at 255", a254.substr(3) + "\U0001F600" + "b", a254.substr(3) + "\U0001F600"},
      {"stray continuation bytes", a254 + "\x80\x80", a254 + "\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteDocument d;
    d.framenames[9] = c.name;
    AddPlainObject(d, c.name);
    SpriteDocument back;
    ASSERT_EQ(ReadStream(StreamOf(d), back), nullptr);
    EXPECT_EQ(back.framenames[9], c.stored);
    EXPECT_EQ(back.names[0], c.stored);
  }
}

TEST_F(SpriteFile, ObjectRecordsTakeTheirFieldsSizes) {
  struct Case {
    std::string name, path;
    int w, h;  // 0: no picture
  } cases[] = {{"a", "", 0, 0}, {"arm", "pics/arm.bmp", 0, 0}, {"", "p", 1, 1}, {"leg", "x.tga", 17, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.path);
    SpriteDocument d;
    Tile& t = AddPlainObject(d, c.name);
    std::strcpy(t.path, c.path.c_str());
    if (c.w) GivePicture(t, c.w, c.h);
    const size_t picture = c.w ? 8 + 3 * c.w * c.h : 0;
    EXPECT_EQ(StreamOf(d).size(), 276 + 1 + c.name.size() + 2 + c.path.size() + 2048 + 1 + picture);
  }
}

TEST_F(SpriteFile, FrameRecordsHoldXYAngleStretchVisibleFlip) {
  SpriteDocument d;
  Tile& t = AddPlainObject(d, "a");
  t.x[0] = -2;
  t.y[0] = 32767;
  t.angle[0] = 200;
  t.stretch[0] = 1;
  t.visible[0] = 0;
  t.flip[0] = 1;
  t.x[255] = -32768;
  const Bytes stream = StreamOf(d);
  const size_t frames = 276 + 2 + 2;  // after the name "a" and an empty path
  EXPECT_EQ(Bytes(stream.begin() + frames, stream.begin() + frames + 8), (Bytes{0xFE, 0xFF, 0xFF, 0x7F, 200, 1, 0, 1}));
  EXPECT_EQ(Bytes(stream.begin() + frames + 8, stream.begin() + frames + 16), (Bytes{0, 0, 0, 0, 0, 100, 1, 0}));
  EXPECT_EQ(Bytes(stream.begin() + frames + 255 * 8, stream.begin() + frames + 255 * 8 + 2), (Bytes{0, 0x80}));
  EXPECT_EQ(stream[frames + 2048], 0);  // no picture
}

// Rows go from the bottom one up, each from left to right.
TEST_F(SpriteFile, PixelsAreStoredBottomRowFirstAsRedGreenBlue) {
  struct Case {
    const char* what;
    int w, h;
    int colours[2][3];  // (0, 0), then (1, 0) or (0, 1)
    Bytes dump;
  } cases[] = {
      {"2 x 1", 2, 1, {{255, 0, 0}, {0, 0, 255}}, {2, 0, 0, 0, 1, 0, 0, 0, 255, 0, 0, 0, 0, 255}},
      {"1 x 2", 1, 2, {{255, 255, 255}, {0, 0, 0}}, {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteDocument d;
    Tile& t = AddPlainObject(d, "");
    t.Create(c.w, c.h);
    t.hasbitmap = true;
    t.PutPixel(0, 0, makecol(c.colours[0][0], c.colours[0][1], c.colours[0][2]));
    t.PutPixel(c.w - 1, c.h - 1, makecol(c.colours[1][0], c.colours[1][1], c.colours[1][2]));
    const Bytes stream = StreamOf(d);
    const size_t haspicture = 276 + 1 + 2 + 2048;
    EXPECT_EQ(stream[haspicture], 1);
    EXPECT_EQ(Bytes(stream.begin() + haspicture + 1, stream.end()), c.dump);
  }
}

// Pictures of other depths go through Allegro's pixel functions.
TEST_F(SpriteFile, SixteenBitPicturesAreStoredAsRedGreenBlueToo) {
  set_color_depth(16);
  SpriteDocument d;
  Tile& t = AddPlainObject(d, "");
  t.Create(2, 1);
  t.hasbitmap = true;
  t.PutPixel(0, 0, makecol(255, 0, 0));
  t.PutPixel(1, 0, makecol(0, 255, 255));
  const Bytes stream = StreamOf(d);
  EXPECT_EQ(Bytes(stream.end() - 6, stream.end()), (Bytes{255, 0, 0, 0, 255, 255}));
  SpriteDocument back;
  ASSERT_EQ(ReadStream(stream, back), nullptr);
  ASSERT_EQ(bitmap_color_depth(back.tiles[0]->bmp()), 16);
  ExpectSamePixels(t.bmp(), back.tiles[0]->bmp());
}

TEST_F(SpriteFile, TheSampleComesBackInEveryFieldAndPixel) {
  const SpriteDocument sample = SampleDocument();
  SpriteDocument back;
  ASSERT_EQ(ReadStream(StreamOf(sample), back), nullptr);
  ExpectSameDocument(sample, back);

  const std::string path = Path("sample.spf");
  ASSERT_EQ(savespritefile(path.c_str(), sample), "");
  SpriteDocument loaded;
  ASSERT_EQ(loadspritefile(path.c_str(), loaded), "");
  ExpectSameDocument(sample, loaded);
  const Bytes file = ReadFileBytes(path);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'s', 'l', 'h', '!'}));
}

// Another program of this format writes through Allegro's calls one field
// at a time: its file must load here, and ours must read there.
TEST_F(SpriteFile, FilesOfAllegrosOwnCallsLoadAndOursReadWithThem) {
  const std::string theirs = Path("theirs.spf");
  PACKFILE* f = pack_fopen(theirs.c_str(), "wp");
  ASSERT_NE(f, nullptr);
  pack_iputl(1, f);
  for (long corner : {-5L, 6L, 70L, -80L}) pack_iputl(corner, f);
  for (int i = 0; i < 256; ++i) {
    if (i == 9) {
      pack_putc(3, f);
      pack_fwrite("run", 3, f);
    } else {
      pack_putc(0, f);
    }
  }
  pack_putc(4, f);
  pack_fwrite("body", 4, f);
  pack_iputw(5, f);
  pack_fwrite("b.bmp", 5, f);
  for (int i = 0; i < 256; ++i) {
    pack_iputw(i - 128, f);
    pack_iputw(-i, f);
    pack_putc(i, f);
    pack_putc(1 + i % 200, f);
    pack_putc(i % 2, f);
    pack_putc(i % 3 == 0, f);
  }
  pack_putc(1, f);
  pack_iputl(2, f);
  pack_iputl(1, f);
  for (int c : {10, 20, 30, 40, 50, 60}) pack_putc(c, f);
  pack_fclose(f);

  SpriteDocument d;
  ASSERT_EQ(loadspritefile(theirs.c_str(), d), "");
  EXPECT_EQ(d.x1, -5);
  EXPECT_EQ(d.y2, -80);
  EXPECT_EQ(d.framenames[9], "run");
  EXPECT_EQ(d.framenames[10], "10");
  ASSERT_EQ(d.names, std::vector<std::string>{"body"});
  const Tile& t = *d.tiles[0];
  EXPECT_STREQ(t.path, "b.bmp");
  EXPECT_EQ(t.x[0], -128);
  EXPECT_EQ(t.y[255], -255);
  EXPECT_EQ(t.angle[77], 77);
  EXPECT_EQ(t.stretch[250], 51);
  EXPECT_EQ(t.visible[3], 1);
  EXPECT_EQ(t.flip[3], 1);
  EXPECT_EQ(t.flip[4], 0);
  ASSERT_TRUE(t.hasbitmap);
  ASSERT_EQ(t.w(), 2);
  ASSERT_EQ(t.h(), 1);
  EXPECT_EQ(getr(t.GetPixel(0, 0)), 10);
  EXPECT_EQ(getb(t.GetPixel(1, 0)), 60);

  const std::string ours = Path("ours.spf");
  const SpriteDocument sample = SampleDocument();
  ASSERT_EQ(savespritefile(ours.c_str(), sample), "");
  f = pack_fopen(ours.c_str(), "rp");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pack_igetl(f), 4);
  EXPECT_EQ(static_cast<int32_t>(pack_igetl(f)), INT32_MIN);
  EXPECT_EQ(static_cast<int32_t>(pack_igetl(f)), INT32_MAX);
  pack_igetl(f);
  pack_igetl(f);
  for (int i = 0; i < 256; ++i) {
    const int length = pack_getc(f);
    for (int k = 0; k < length; ++k) pack_getc(f);
  }
  EXPECT_EQ(pack_getc(f), 3);
  char name[4] = {};
  pack_fread(name, 3, f);
  EXPECT_STREQ(name, "arm");
  EXPECT_EQ(pack_igetw(f), 16);
  for (int k = 0; k < 16; ++k) pack_getc(f);
  EXPECT_EQ(static_cast<int16_t>(pack_igetw(f)), -32768);
  EXPECT_EQ(pack_igetw(f), 32767);
  pack_fclose(f);
}

// Documents as Allegro's own writer packs them ("wp", as saving does) and
// stores them ("w!", which Allegro's reading takes as well) load whole.
TEST_F(SpriteFile, FilesOfAllegrosWriterLoadAsTheDocumentWritten) {
  std::mt19937 random(2);
  SpriteDocument noisy;  // pixels that never repeat: literals only, many rings' worth
  Tile& noise = AddPlainObject(noisy, "noise");
  noise.Create(150, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 150; ++x) noise.PutPixel(x, y, makecol(random() & 255, random() & 255, random() & 255));
  noise.hasbitmap = true;
  SpriteDocument flat;  // long runs: matches of the longest length over and over
  flat.framenames[200] = std::string(255, 'z');
  GivePicture(AddPlainObject(flat, "flat"), 400, 300);
  flat.tiles[0]->Clear(makecol(40, 50, 60));
  SpriteDocument many;  // the most objects there can be
  for (int i = 0; i < 255; ++i) AddPlainObject(many, std::to_string(i)).x[i] = static_cast<int16_t>(i);
  struct Case {
    const char* what;
    const SpriteDocument& document;
  } cases[] = {{"empty", SpriteDocument()}, {"sample", SampleDocument()}, {"noise", noisy}, {"flat", flat},
               {"255 objects", many}};
  const std::string path = Path("written.spf");
  for (const Case& c : cases) {
    for (const char* mode : {"wp", "w!"}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << mode);
      const Bytes stream = StreamOf(c.document);
      PACKFILE* f = pack_fopen(path.c_str(), mode);
      ASSERT_NE(f, nullptr);
      pack_fwrite(stream.data(), static_cast<long>(stream.size()), f);
      pack_fclose(f);
      SpriteDocument loaded;
      ASSERT_EQ(loadspritefile(path.c_str(), loaded), "");
      ExpectSameDocument(c.document, loaded);
    }
  }
}

// What Allegro's own "rp" reading makes of a file, read as the stream.
std::string ReadThroughAllegro(const std::string& path, SpriteDocument& document) {
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  if (!f) return "it is not a sprite file";
  Bytes stream;
  for (int c; (c = pack_getc(f)) != EOF;) stream.push_back(static_cast<uint8_t>(c));
  pack_fclose(f);
  const char* failure = ReadStream(stream, document);
  return failure ? failure : "";
}

// A document whose file runs through many of the reader's blocks: pictures
// of noise and of flat colour, one wider than a block of packed bytes.
SpriteDocument LargeDocument() {
  SpriteDocument d = SampleDocument();
  std::mt19937 random(9);
  Tile& noise = AddPlainObject(d, "noise");
  noise.Create(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) noise.PutPixel(x, y, makecol(random() & 255, random() & 255, random() & 255));
  noise.hasbitmap = true;
  GivePicture(AddPlainObject(d, "wide"), 16384, 3);
  GivePicture(AddPlainObject(d, "tall"), 2, 3000);
  return d;
}

// A damaged file is read into the document, or refused for the reason,
// that reading it through Allegro gives: the small sample cut at every
// byte, the large one at every few thousand and around each of the
// reader's blocks. Flips leave the first 64 bytes of packed data alone:
// Allegro's ring holds stray memory until they are read.
TEST_F(SpriteFile, DamagedFilesLoadAsAllegrosReadingReadsThem) {
  const std::string path = Path("whole.spf"), damaged = Path("damaged.spf");
  struct Case {
    const char* what;
    SpriteDocument document;
    size_t step;
    int flips;
  } cases[] = {{"sample", SampleDocument(), 1, 100}, {"large", LargeDocument(), 4999, 20}};
  for (const Case& c : cases) {
    ASSERT_EQ(savespritefile(path.c_str(), c.document), "");
    const Bytes whole = ReadFileBytes(path);
    auto compare = [&](const Bytes& bytes) {
      WriteFileBytes(damaged, bytes);
      SpriteDocument ours, allegros;
      const std::string failure = loadspritefile(damaged.c_str(), ours);
      ASSERT_EQ(failure, ReadThroughAllegro(damaged, allegros));
      if (failure.empty()) ExpectSameDocument(allegros, ours);
    };
    std::vector<size_t> cuts;
    for (size_t length = 0; length < whole.size(); length += c.step) cuts.push_back(length);
    for (size_t block = 65536; block < whole.size(); block += 65536)
      for (size_t around = block; around < block + 8 && around < whole.size(); ++around) cuts.push_back(around - 4);
    for (size_t length : cuts) {
      SCOPED_TRACE(testing::Message() << c.what << " cut to " << length);
      compare(Bytes(whole.begin(), whole.begin() + length));
    }
    std::mt19937 random(4);
    for (int i = 0; i < c.flips; ++i) {
      SCOPED_TRACE(testing::Message() << c.what << " flipped " << i);
      Bytes bytes = whole;
      for (int flips = 1 + random() % 3; flips > 0; --flips)
        bytes[68 + random() % (bytes.size() - 68)] ^= 1 << random() % 8;
      compare(bytes);
    }
  }
}

// Loading needs the pictures' memory and little more: in a child process
// whose address space holds the pictures and 64 MB, a document of 190 MB of
// pictures loads. (Reading the whole file first, as loading once did,
// needed the pictures' bytes again and more.) The child's exit status says
// whether it loaded.
TEST_F(SpriteFile, ADocumentLoadsInLittleMoreThanItsPicturesMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  SpriteDocument d;
  for (int i = 0; i < 3; ++i) {
    Tile& t = AddPlainObject(d, std::to_string(i));
    t.Create(4096, 3840);
    t.Clear(makecol(255, 0, 255));
    rectfill(t.bmp(), 100 * i, 50, 3000, 3000, makecol(10 * i, 100, 200));
    t.hasbitmap = true;
  }
  const std::string path = Path("large.spf");
  ASSERT_EQ(savespritefile(path.c_str(), d), "");
  d = SpriteDocument();
  const long pictures = 3L * 4096 * 3840 * 4;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The address space the child has already, code and libraries, is no
    // part of what the load needs.
    long mapped = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> mapped;
    const rlim_t cap = static_cast<rlim_t>(mapped * sysconf(_SC_PAGESIZE) + pictures * 115 / 100 + (64L << 20));
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    SpriteDocument loaded;
    const std::string failure = loadspritefile(path.c_str(), loaded);
    _exit(failure.empty() && loaded.tiles.size() == 3 ? 0 : failure == "there is not enough memory to read it" ? 2 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A load and a save count their way to the whole: the file's bytes read
// and the objects, the stream's bytes packed.
TEST_F(SpriteFile, ProgressCountsTheWholeFileAndEveryObject) {
  const SpriteDocument large = LargeDocument();
  const std::string path = Path("large.spf");
  FileProgress saving;
  ASSERT_EQ(savespritefile(path.c_str(), large, &saving), "");
  EXPECT_EQ(saving.total, StreamOf(large).size());
  EXPECT_EQ(saving.done, saving.total);
  FileProgress loading;
  SpriteDocument loaded;
  ASSERT_EQ(loadspritefile(path.c_str(), loaded, nullptr, &loading), "");
  EXPECT_EQ(loading.total, fs::file_size(path));
  EXPECT_EQ(loading.done, loading.total);
  EXPECT_EQ(loading.objects, static_cast<int>(large.tiles.size()));
  EXPECT_EQ(loading.object, static_cast<int>(large.tiles.size()) - 1);
  ExpectSameDocument(large, loaded);
}

// A cancelled save leaves the earlier file; a cancelled load says so.
TEST_F(SpriteFile, ACancelledSaveKeepsTheEarlierFileAndACancelledLoadSaysSo) {
  const std::string path = Path("doc.spf");
  ASSERT_EQ(savespritefile(path.c_str(), SampleDocument()), "");
  const Bytes earlier = ReadFileBytes(path);
  FileProgress progress;
  progress.cancelled = true;
  EXPECT_EQ(savespritefile(path.c_str(), LargeDocument(), &progress),
            "not all of the data could be written: Operation canceled");
  EXPECT_EQ(ReadFileBytes(path), earlier);
  SpriteDocument d;
  EXPECT_EQ(loadspritefile(path.c_str(), d, nullptr, &progress), "the loading was cancelled");
}

// A small document whose stream is easy to damage at known places.
struct Small {
  static constexpr size_t kName = 276;         // name length, then "a"
  static constexpr size_t kPath = 278;         // path length, then "p"
  static constexpr size_t kHasPicture = 2329;
  static constexpr size_t kWidth = 2330;
  static constexpr size_t kHeight = 2334;

  static Bytes Stream() {
    SpriteDocument d;
    Tile& t = AddPlainObject(d, "a");
    std::strcpy(t.path, "p");
    GivePicture(t, 2, 2);
    Bytes stream = StreamOf(d);
    EXPECT_EQ(stream.size(), kHeight + 4 + 12);
    return stream;
  }
};

struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  const char* reason;
};

TEST_F(SpriteFile, DamagedStreamsAreRefusedWithTheirReason) {
  const char* kTooLarge = "a picture's size is zero, negative or too large";
  auto count = [](uint32_t n) { return [n](Bytes& b) { PutLe32(b, 0, n); }; };
  auto size = [](uint32_t w, uint32_t h) {
    return [w, h](Bytes& b) {
      PutLe32(b, Small::kWidth, w);
      PutLe32(b, Small::kHeight, h);
    };
  };
  auto pathlength = [](unsigned n) {
    return [n](Bytes& b) {
      b[Small::kPath] = n & 0xFF;
      b[Small::kPath + 1] = n >> 8;
    };
  };
  const Damage damages[] = {
      {"count 256", count(256), "it claims more than 255 objects"},
      {"count -1", count(0xFFFFFFFF), "it claims more than 255 objects"},
      {"count 2, one object", count(2), kEndsEarly},
      {"count 0, one object", count(0), "there is more data after the last object"},
      {"a byte after the end", [](Bytes& b) { b.push_back(0); }, "there is more data after the last object"},
      {"path of 1024", pathlength(1024), "a picture path is 1024 bytes or longer"},
      {"path of 65535", pathlength(65535), "a picture path is 1024 bytes or longer"},
      {"path of 1023, too little data", pathlength(1023), kEndsEarly},
      {"name of 255, too little data", [](Bytes& b) { b[Small::kName] = 255; }, kEndsEarly},
      {"frame name past the end", [](Bytes& b) { b.resize(21), b[20] = 200; }, kEndsEarly},
      {"width 0", size(0, 2), kTooLarge},
      {"height 0", size(2, 0), kTooLarge},
      {"width -1", size(0xFFFFFFFF, 2), kTooLarge},
      {"height -5", size(2, static_cast<uint32_t>(-5)), kTooLarge},
      {"width 16385", size(16385, 1), kTooLarge},
      {"height 2^31 - 1", size(1, 0x7FFFFFFF), kTooLarge},
      {"8193 x 8192 pixels", size(8193, 8192), kTooLarge},
      {"16384 x 1 without its pixels", size(16384, 1), kEndsEarly},
      {"4096 x 4096 without its pixels", size(4096, 4096), kEndsEarly},
      {"has picture 7", [](Bytes& b) { b[Small::kHasPicture] = 7; }, nullptr},  // any non-zero value
  };
  const Bytes whole = Small::Stream();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    Bytes stream = whole;
    damage.apply(stream);
    SpriteDocument d;
    const char* failure = ReadStream(stream, d);
    if (damage.reason) EXPECT_STREQ(failure, damage.reason);
    else EXPECT_EQ(failure, nullptr);
  }
}

TEST_F(SpriteFile, AStreamCutShortAnywhereIsRefused) {
  const Bytes whole = StreamOf(SampleDocument());
  for (size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + length);
    SpriteDocument d;
    ASSERT_STREQ(ReadStream(cut, d), kEndsEarly) << "cut to " << length << " of " << whole.size();
  }
}

// Nothing that is not a regular file is read, so nothing can keep the load
// waiting: a named pipe without a writer would block a plain open for ever.
TEST_F(SpriteFile, FilesThatAreNotSpriteFilesAreRefusedWithTheirReason) {
  WriteFileBytes(Path("plain.spf"), Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteFileBytes(Path("empty.spf"), Bytes{});
  fs::create_directory(Path("folder.spf"));
  ASSERT_EQ(mkfifo(Path("pipe.spf").c_str(), 0600), 0);
  // Sparse: a terabyte that takes no room, larger than any sprite file.
  std::ofstream(Path("huge.spf")) << "slh!";
  fs::resize_file(Path("huge.spf"), uintmax_t{1} << 40);
  struct Case {
    std::string file, reason;
  } cases[] = {
      {Path("plain.spf"), "it is not a sprite file"},
      {Path("empty.spf"), "it is not a sprite file"},
      {Path("missing.spf"), "it cannot be opened: No such file or directory"},
      {Path("folder.spf"), "it is a folder"},
      {Path("pipe.spf"), "it is a named pipe, not a file"},
      {"/dev/zero", "it is a device, not a file"},
      {Path("huge.spf"), "it is larger than any sprite file can be"},
      {"/proc/self/mem", "it cannot be read: Input/output error"},  // a regular file whose reads fail
  };
  alarm(60);  // a load that blocks fails the test instead of hanging it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SpriteDocument d;
    EXPECT_EQ(loadspritefile(c.file.c_str(), d), c.reason);
  }
  alarm(0);
}

// Damage to the compressed file: whatever the bytes, the file is read or
// refused with a reason, never crashes (the sanitizer build watches).
TEST_F(SpriteFile, DamagedFilesAreReadSafelyOrRefused) {
  const std::string path = Path("sample.spf");
  ASSERT_EQ(savespritefile(path.c_str(), SampleDocument()), "");
  const Bytes whole = ReadFileBytes(path);
  const std::string damaged = Path("damaged.spf");
  auto check = [&](const Bytes& bytes, const std::string& what) {
    WriteFileBytes(damaged, bytes);
    SpriteDocument d;
    const std::string failure = loadspritefile(damaged.c_str(), d);
    if (failure.empty()) {
      EXPECT_LE(d.tiles.size(), 255u) << what;
    }
    return failure;
  };
  for (size_t length = 0; length < whole.size(); length += 7)
    EXPECT_NE(check(Bytes(whole.begin(), whole.begin() + length), "cut"), "") << "cut to " << length;
  std::mt19937 random(1);
  for (int i = 0; i < 300; ++i) {
    Bytes bytes = whole;
    for (int flips = 1 + random() % 3; flips > 0; --flips) bytes[4 + random() % (bytes.size() - 4)] ^= 1 << random() % 8;
    check(bytes, "flipped " + std::to_string(i));
  }
}

}  // namespace
