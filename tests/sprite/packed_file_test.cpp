// Allegro's packed files: whatever our packer packs, Allegro's own reading
// reads back byte for byte, in about the size Allegro's writer makes;
// whatever Allegro's own writer packs comes back byte for byte, and damaged
// files unpack to exactly what Allegro's own reading makes of them.
#include "sprite/packed_file.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class PackedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    path_ = (fs::temp_directory_path() / ("packed-file-test-" + std::to_string(getpid()))).string();
  }
  void TearDown() override {
    fs::remove(path_);
    allegro_exit();
  }

  // The file Allegro writes of `data` in `mode` ("wp" packs, "w!" stores).
  Bytes Written(const Bytes& data, const char* mode) const {
    PACKFILE* f = pack_fopen(path_.c_str(), mode);
    EXPECT_NE(f, nullptr);
    pack_fwrite(data.data(), static_cast<long>(data.size()), f);
    pack_fclose(f);
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // The file our packer makes of `data`, handed over `chunk` bytes a call.
  Bytes Packed(const Bytes& data, size_t chunk) const {
    PACKFILE* f = openpackedforwriting(path_.c_str());
    EXPECT_NE(f, nullptr);
    for (size_t at = 0; at < data.size(); at += chunk) {
      const long n = static_cast<long>(std::min(chunk, data.size() - at));
      if (n == 1) EXPECT_EQ(pack_putc(data[at], f), data[at]);
      else EXPECT_EQ(pack_fwrite(data.data() + at, n, f), n);
    }
    EXPECT_EQ(pack_fclose(f), 0);
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // What Allegro's own "rp" reading makes of a file's bytes.
  Bytes AllegroReads(const Bytes& file) const {
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    PACKFILE* f = pack_fopen(path_.c_str(), "rp");
    if (!f) return {};
    Bytes data;
    for (int c; (c = pack_getc(f)) != EOF;) data.push_back(static_cast<uint8_t>(c));
    pack_fclose(f);
    return data;
  }

  std::string path_;
};

// What our unpacking gives of a file, up to `limit` bytes, asked for in
// pieces of a few sizes so that they end anywhere in a token.
Bytes Unpacked(const Bytes& file, size_t limit = SIZE_MAX) {
  MemorySource source(file.data(), file.size());
  Unpacker unpacker(source);
  EXPECT_TRUE(unpacker.ispacked());
  Bytes data;
  for (size_t piece = 1; data.size() < limit; piece = piece % 70001 * 3 + 1) {
    const size_t asked = std::min(piece, limit - data.size());
    data.resize(data.size() + asked);
    const size_t got = unpacker.read(data.data() + data.size() - asked, asked);
    data.resize(data.size() - asked + got);
    if (got < asked) break;
  }
  return data;
}

// Runs of every match length, repeats a whole ring apart and further,
// bytes that never repeat, and enough of each to wrap the ring many times.
std::vector<std::pair<std::string, Bytes>> Samples() {
  std::mt19937 random(3);
  std::vector<std::pair<std::string, Bytes>> samples = {
      {"empty", {}}, {"one byte", {7}}, {"3 equal bytes", Bytes(3, 9)}, {"19 equal bytes", Bytes(19, 1)},
      {"100000 zeros", Bytes(100000, 0)}};
  Bytes noise(70000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  samples.push_back({"noise", noise});
  Bytes runs;
  for (int length = 1; length <= 40; ++length)
    for (int i = 0; i < length; ++i) runs.push_back(static_cast<uint8_t>(length));
  samples.push_back({"runs of 1 to 40", runs});
  Bytes apart(3 * 4096 + 100);
  for (size_t i = 0; i < apart.size(); ++i) apart[i] = static_cast<uint8_t>(i % 4096 < 64 ? i % 64 : random());
  samples.push_back({"repeats a ring apart", apart});
  Bytes pixels;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      for (int c = 0; c < 3; ++c) pixels.push_back(static_cast<uint8_t>((x / 7 * 31 + y / 5 * 17 + c * 80) & 0xFF));
  samples.push_back({"sprite pixels", pixels});
  return samples;
}

TEST_F(PackedFile, WhatAllegroPacksOrStoresComesBackByteForByte) {
  for (const auto& [what, data] : Samples()) {
    SCOPED_TRACE(what);
    const Bytes packed = Written(data, "wp");
    ASSERT_EQ(Bytes(packed.begin(), packed.begin() + 4), (Bytes{'s', 'l', 'h', '!'}));
    EXPECT_EQ(Unpacked(packed), data);
    const Bytes stored = Written(data, "w!");
    ASSERT_EQ(Bytes(stored.begin(), stored.begin() + 4), (Bytes{'s', 'l', 'h', '.'}));
    EXPECT_EQ(Unpacked(stored), data);
  }
}

// Sizes around the ring and around the longest match, and data long enough
// that the packer moves on through its buffer many times, handed over
// whole, a byte at a time and in chunks that straddle its blocks.
std::vector<std::pair<std::string, Bytes>> PackerSamples() {
  std::vector<std::pair<std::string, Bytes>> samples = Samples();
  std::mt19937 random(6);
  for (size_t size : {size_t{2}, size_t{17}, size_t{18}, size_t{36}, size_t{4095}, size_t{4096}, size_t{4097},
                      size_t{4096 + 18}, size_t{8192 + 1}}) {
    Bytes cycle(size);  // repeats 4095 and 4096 bytes apart, the farthest a match reaches and one further
    for (size_t i = 0; i < size; ++i) cycle[i] = static_cast<uint8_t>(i < 4096 ? random() : cycle[i - 4095 - i % 2]);
    samples.push_back({std::to_string(size) + " bytes repeating a ring apart", cycle});
  }
  Bytes large;  // a sprite's rows: runs of the mask colour around shaded shapes, past several blocks
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 700; ++x) {
      const bool inside = (x - 350) * (x - 350) + (y - 350) * (y - 350) < 300 * 300;
      const uint8_t rgb[3] = {static_cast<uint8_t>(inside ? x : 255), static_cast<uint8_t>(inside ? y : 0),
                              static_cast<uint8_t>(inside ? (x * y) >> 4 : 255)};
      large.insert(large.end(), rgb, rgb + 3);
    }
  samples.push_back({"700 x 700 sprite", large});
  return samples;
}

TEST_F(PackedFile, WhatWePackAllegroReadsByteForByteInAboutItsOwnSize) {
  for (const auto& [what, data] : PackerSamples()) {
    const Bytes allegros = Written(data, "wp");
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{100003}, data.size() + 1}) {
      if (chunk == 1 && data.size() > 100000) continue;  // a byte at a time is slow through Allegro's calls
      SCOPED_TRACE(testing::Message() << what << ", chunks of " << chunk);
      const Bytes ours = Packed(data, chunk);
      ASSERT_EQ(Bytes(ours.begin(), ours.begin() + 4), (Bytes{'s', 'l', 'h', '!'}));
      EXPECT_EQ(AllegroReads(ours), data);
      EXPECT_EQ(Unpacked(ours), data);
      EXPECT_LE(ours.size(), allegros.size() * 11 / 10 + 4);
    }
  }
}

TEST_F(PackedFile, APackedFileThatCannotBeMadeIsRefused) {
  errno = 0;
  EXPECT_EQ(openpackedforwriting((path_ + "-missing/file").c_str()), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(PackedFile, FilesWithoutEitherHeaderAreNotPackedFiles) {
  for (const Bytes& file : {Bytes{}, Bytes{'s', 'l', 'h'}, Bytes{'s', 'l', 'h', '?', 0}, Bytes{'S', 'L', 'H', '!'},
                            Bytes{'h', 'e', 'l', 'l', 'o'}}) {
    MemorySource source(file.data(), file.size());
    Unpacker unpacker(source);
    EXPECT_FALSE(unpacker.ispacked()) << std::string(file.begin(), file.end());
    uint8_t byte;
    EXPECT_EQ(unpacker.read(&byte, 1), 0u);
  }
  EXPECT_EQ(Unpacked({'s', 'l', 'h', '!'}), Bytes{});
}

TEST_F(PackedFile, UnpackingStopsAtTheLimit) {
  const Bytes data = Samples().back().second;
  for (const char* mode : {"wp", "w!"}) {
    const Bytes file = Written(data, mode);
    for (size_t limit : {size_t{0}, size_t{1}, size_t{4095}, data.size() - 1, data.size(), data.size() + 1}) {
      SCOPED_TRACE(testing::Message() << mode << ", limit " << limit);
      const Bytes unpacked = Unpacked(file, limit);
      ASSERT_EQ(unpacked.size(), std::min(limit, data.size()));
      EXPECT_TRUE(std::equal(unpacked.begin(), unpacked.end(), data.begin()));
    }
  }
}

// Packed data token by token, as Allegro's writer lays it out.
class Tokens {
 public:
  Tokens() {
    const std::string header = "slh!";
    file_.assign(header.begin(), header.end());
  }
  Tokens& Literal(uint8_t byte) {
    Flag(true);
    file_.push_back(byte);
    return *this;
  }
  Tokens& Match(unsigned position, unsigned length) {
    Flag(false);
    file_.push_back(position & 0xFF);
    file_.push_back(static_cast<uint8_t>((position >> 4 & 0xF0) | (length - 3)));
    return *this;
  }
  const Bytes& File() const { return file_; }

 private:
  void Flag(bool literal) {
    if (count_++ % 8 == 0) {
      flags_ = file_.size();
      file_.push_back(0);
    }
    if (literal) file_[flags_] |= 1 << ((count_ - 1) % 8);
  }
  Bytes file_;
  size_t flags_ = 0;
  int count_ = 0;
};

// Matches Allegro's writer never makes: before anything is written, and a
// whole ring back (the position about to be overwritten).
TEST_F(PackedFile, MatchesOutsideWhatWasWrittenReadAsAllegroDoes) {
  Tokens early;
  early.Literal('a').Match(0, 5).Match(4070, 18);
  Tokens ringback;
  ringback.Literal('A');
  for (int i = 0; i < 227; ++i) ringback.Match(0, 18);  // zeros up to 4087 bytes
  ringback.Match(0, 9).Match(4078, 3).Match(4080, 4);   // 4096 written: position 4078 holds the 'A'
  const Bytes fromearly = Unpacked(early.File());
  EXPECT_EQ(fromearly, AllegroReads(early.File()));
  Bytes zeroswitha(24, 0);
  zeroswitha[0] = zeroswitha[6 + 4078 - 4070] = 'a';  // the second match runs over where the 'a' went
  EXPECT_EQ(fromearly, zeroswitha);
  const Bytes fromringback = Unpacked(ringback.File());
  EXPECT_EQ(fromringback, AllegroReads(ringback.File()));
  ASSERT_EQ(fromringback.size(), 4096u + 7);
  EXPECT_EQ(Bytes(fromringback.begin() + 4096, fromringback.end()), (Bytes{'A', 0, 0, 0, 0, 0, 0}));
}

// A file cut anywhere, or with bits flipped, unpacks to what Allegro reads
// from it. Flips start past the first 64 bytes of packed data, which hold
// more than the first 18 bytes unpacked: until those are written, the part
// of Allegro's ring they go to holds whatever its memory held.
TEST_F(PackedFile, DamagedFilesUnpackToWhatAllegroReads) {
  for (const auto& [what, data] : Samples()) {
    SCOPED_TRACE(what);
    const Bytes whole = Written(data, "wp");
    for (size_t length = 4; length < whole.size(); length += 1 + whole.size() / 40) {
      const Bytes cut(whole.begin(), whole.begin() + length);
      ASSERT_EQ(Unpacked(cut), AllegroReads(cut)) << "cut to " << length;
    }
    if (whole.size() <= 4 + 64) continue;
    std::mt19937 random(5);
    for (int i = 0; i < 20; ++i) {
      Bytes flipped = whole;
      for (int flips = 1 + random() % 3; flips > 0; --flips)
        flipped[4 + 64 + random() % (flipped.size() - 4 - 64)] ^= 1 << random() % 8;
      ASSERT_EQ(Unpacked(flipped), AllegroReads(flipped)) << "flipped " << i;
    }
  }
}

}  // namespace
