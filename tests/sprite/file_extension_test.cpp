// The sprite file's extension: joints kept to the last bit through a file,
// a plain reader of the format drawing the world poses, damaged extensions
// refused (or skipped when the user agrees), unknown chunks kept, and
// fields changed behind the joints' back winning over them.
#include "sprite/file_extension.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pictures.h"
#include "sprite/rigging.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

class Extension : public AllegroMemory {};

constexpr const char* kDamagedPrefix = "its joints are damaged";

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16; }

// A reader of the format as the format's own readers are: it reads each
// object's fields and steps over its picture, and stops after the last
// object. It returns where it stopped and the fields it read.
size_t ReadPlainly(const Bytes& stream, std::vector<std::vector<Fields>>& fields) {
  const uint8_t* p = stream.data();
  const uint32_t count = Le32(p);
  p += 20;
  for (int f = 0; f < kFrames; ++f) p += 1 + *p;
  for (uint32_t i = 0; i < count; ++i) {
    p += 1 + *p;
    p += 2 + Le16(p);
    fields.emplace_back();
    for (int f = 0; f < kFrames; ++f, p += 8)
      fields.back().push_back({static_cast<int16_t>(Le16(p)), static_cast<int16_t>(Le16(p + 2)), p[4], p[5], p[7] != 0});
    if (*p++ != 0) p += 8 + 3 * static_cast<size_t>(Le32(p)) * Le32(p + 4);
  }
  return static_cast<size_t>(p - stream.data());
}

// Where the last object ends in the stream: the extension starts there.
size_t ExtensionStart(const Bytes& stream) {
  std::vector<std::vector<Fields>> fields;
  return ReadPlainly(stream, fields);
}

void PutLe32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

void AppendChunk(Bytes& out, const std::string& tag, const Bytes& data) {
  out.insert(out.end(), tag.begin(), tag.end());
  PutLe32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(tag.data()), 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  PutLe32(out, static_cast<uint32_t>(crc));
}

// An extension of the given chunks, in place of the stream's own.
Bytes WithExtension(const Bytes& stream, const std::vector<std::pair<std::string, Bytes>>& chunks,
                    unsigned version = 1) {
  Bytes out(stream.begin(), stream.begin() + static_cast<long>(ExtensionStart(stream)));
  for (char c : std::string("SPFX")) out.push_back(static_cast<uint8_t>(c));
  out.push_back(version & 0xFF);
  out.push_back(version >> 8);
  PutLe32(out, static_cast<uint32_t>(chunks.size()));
  for (const auto& chunk : chunks) AppendChunk(out, chunk.first, chunk.second);
  return out;
}

TEST_F(Extension, AFileKeepsJointsToTheLastBit) {
  const SpriteDocument d = JointedDocument();
  SpriteDocument back;
  ExtensionReading reading;
  const Bytes stream = StreamOf(d);
  ASSERT_EQ(readspritestream(stream.data(), stream.size(), back, &reading), nullptr);
  ExpectSameDocument(d, back);
  EXPECT_EQ(reading.note, "");
  EXPECT_EQ(StreamOf(back), stream);
}

TEST_F(Extension, ADocumentWithoutJointsIsWrittenAsBefore) {
  SpriteDocument d = SampleDocument();
  const Bytes before = StreamOf(d);
  EXPECT_EQ(ExtensionStart(before), before.size());
  givejoints(d);  // every object plain
  EXPECT_EQ(StreamOf(d), before);
  SpriteDocument back;
  ASSERT_EQ(ReadStream(before, back), nullptr);
  EXPECT_TRUE(back.joints.empty());
}

TEST_F(Extension, APlainReaderSeesTheWorldPoses) {
  const SpriteDocument d = JointedDocument();
  const Bytes stream = StreamOf(d);
  std::vector<std::vector<Fields>> fields;
  EXPECT_LT(ReadPlainly(stream, fields), stream.size());
  ASSERT_EQ(fields.size(), d.tiles.size());
  for (int i = 0; i < static_cast<int>(d.tiles.size()); ++i)
    for (int f = 0; f < kFrames; ++f) {
      SCOPED_TRACE(testing::Message() << "object " << i << " frame " << f);
      const std::optional<Fields> baked = bake(worldpose(d, i, f), pivotof(d, i), picturecentre(*d.tiles[i]));
      ASSERT_TRUE(baked);
      ASSERT_TRUE(fields[i][f] == *baked);
    }
}

TEST_F(Extension, EveryTruncationIsRefusedAndReadsWithoutJoints) {
  const SpriteDocument d = JointedDocument();
  const Bytes stream = StreamOf(d);
  const size_t start = ExtensionStart(stream);
  for (size_t size = start + 1; size < stream.size(); ++size) {
    SCOPED_TRACE(testing::Message() << (size - start) << " bytes of the extension");
    SpriteDocument back;
    const char* failure = readspritestream(stream.data(), size, back);
    ASSERT_NE(failure, nullptr);
    if (size - start < 4) {
      EXPECT_STREQ(failure, "there is more data after the last object");
      continue;
    }
    EXPECT_EQ(std::string(failure).rfind(kDamagedPrefix, 0), 0u) << failure;
    SpriteDocument plain;
    ExtensionReading withoutjoints;
    withoutjoints.withoutjoints = true;
    ASSERT_EQ(readspritestream(stream.data(), size, plain, &withoutjoints), nullptr);
    EXPECT_TRUE(plain.joints.empty());
    for (int i = 0; i < static_cast<int>(d.tiles.size()); ++i)
      for (int f = 0; f < kFrames; ++f) ASSERT_TRUE(fieldsof(*plain.tiles[i], f) == fieldsof(*d.tiles[i], f));
  }
}

TEST_F(Extension, EveryFlippedByteIsRefused) {
  SpriteDocument d = JointedDocument();
  // One object's own values are enough to reach every part of every chunk.
  ASSERT_EQ(setparent(d, 3, kNoParent), "");
  d.joints[3] = Joint{};
  for (int f = 0; f < kFrames; ++f) d.joints[3].own[f] = plainpose(*d.tiles[3], f);
  const Bytes stream = StreamOf(d);
  const size_t start = ExtensionStart(stream);
  for (size_t at = start; at < stream.size(); ++at) {
    Bytes damaged = stream;
    damaged[at] ^= 0x10;
    SpriteDocument back;
    ASSERT_NE(ReadStream(damaged, back), nullptr) << "byte " << (at - start) << " of the extension";
  }
}

TEST_F(Extension, DamageIsNamed) {
  const Bytes stream = StreamOf(JointedDocument());
  const Bytes pivot = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes nanpivot = {1, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char* what;
    Bytes file;
    const char* failure;
  } cases[] = {
      {"a later version", WithExtension(stream, {}, 2), "its joints were written by a later version of Cutout"},
      {"junk after the chunks", [&] {
         Bytes b = WithExtension(stream, {});
         b.push_back(0);
         return b;
       }(),
       "its joints are damaged: more data follows them"},
      {"a chunk twice", WithExtension(stream, {{"PIVT", pivot}, {"PIVT", pivot}}),
       "its joints are damaged: a chunk comes twice"},
      {"an object twice", WithExtension(stream, {{"PRNT", {1, 0, 0, 0, 1, 0, 0, 0}}}),
       "its joints are damaged: an object comes twice in a chunk"},
      {"no such object", WithExtension(stream, {{"PRNT", {9, 0, 0, 0}}}),
       "its joints are damaged: they name an object the file does not hold"},
      {"no such parent", WithExtension(stream, {{"PRNT", {1, 0, 9, 0}}}),
       "its joints are damaged: they name an object the file does not hold"},
      {"a loop", WithExtension(stream, {{"PRNT", {1, 0, 0, 0, 0, 0, 1, 0}}}),
       "its joints are damaged: objects hang on each other in a loop"},
      {"a record cut short", WithExtension(stream, {{"PRNT", {1, 0, 0}}}),
       "its joints are damaged: a chunk's length does not fit its records"},
      {"a pivot not a number", WithExtension(stream, {{"PIVT", nanpivot}}),
       "its joints are damaged: a pivot is not a number"},
      {"a parent without own values", WithExtension(stream, {{"PRNT", {1, 0, 0, 0}}}),
       "its joints are damaged: an object with a pivot or a parent has no own values"},
      {"a clip without a name", WithExtension(stream, {{"CLIP", {0, 0, 1, 2}}}),
       "its clips are damaged: a clip has no name"},
      {"two clips of one name", WithExtension(stream, {{"CLIP", {1, 0, 'a', 1, 2, 1, 0, 'a', 3, 4}}}),
       "its clips are damaged: two clips have one name"},
      {"a clip backwards", WithExtension(stream, {{"CLIP", {1, 0, 'a', 5, 4}}}),
       "its clips are damaged: a clip's first frame comes after its last"},
      {"a clip cut short", WithExtension(stream, {{"CLIP", {3, 0, 'a', 'b', 'c', 5}}}),
       "its clips are damaged: they end early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteDocument back;
    const char* failure = ReadStream(c.file, back);
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure, c.failure);
  }
}

TEST_F(Extension, ClipsKeepTheirOrderNamesAndFrames) {
  SpriteDocument d = SampleDocument();
  d.clips = {{"walk", 8, 23}, {"idle", 0, 7}, {"run \"fast\"", 20, 30}, {std::string(255, 'x'), 255, 255}};
  const Bytes stream = StreamOf(d);
  SpriteDocument back;
  ASSERT_EQ(ReadStream(stream, back), nullptr);
  ExpectSameDocument(d, back);
  EXPECT_EQ(StreamOf(back), stream);
  std::vector<std::vector<Fields>> fields;
  EXPECT_LT(ReadPlainly(stream, fields), stream.size()) << "the clips lie beyond the last object";
}

void PutDouble(Bytes& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back((bits >> (8 * i)) & 0xFF);
}

// An own values record holding the pose in every frame.
void AppendOwnRecord(Bytes& chunk, uint16_t object, const Pose& pose) {
  chunk.push_back(object & 0xFF);
  chunk.push_back(object >> 8);
  for (int f = 0; f < kFrames; ++f) {
    for (double v : {pose.x, pose.y, pose.angle, pose.stretch}) PutDouble(chunk, v);
    chunk.push_back(pose.flip);
  }
}

// Own values that compose to more than a double holds are no damage the
// checksums see: the fields win, and every own value read is a number.
TEST_F(Extension, OwnValuesBeyondReasonGiveWayToTheFields) {
  const SpriteDocument d = JointedDocument();
  Bytes own;
  AppendOwnRecord(own, 0, {0, 0, 0, 1e300, false});
  AppendOwnRecord(own, 1, {1e300, 0, 0, 1e300, false});
  AppendOwnRecord(own, 3, {-1e300, 1e300, 1e300, 0, true});
  const Bytes file = WithExtension(StreamOf(d), {{"PRNT", {1, 0, 0, 0, 3, 0, 1, 0}}, {"OWN ", own}});
  SpriteDocument back;
  ExtensionReading reading;
  ASSERT_EQ(readspritestream(file.data(), file.size(), back, &reading), nullptr);
  EXPECT_NE(reading.note, "");
  for (int i = 0; i < 4; ++i)
    for (int f = 0; f < kFrames; ++f) {
      ASSERT_TRUE(fieldsof(*back.tiles[i], f) == fieldsof(*d.tiles[i], f));
      const Pose p = ownpose(back, i, f);
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.angle) && std::isfinite(p.stretch))
          << "object " << i << " frame " << f;
    }
}

TEST_F(Extension, UnknownChunksSurviveALoadAndASave) {
  const SpriteDocument d = JointedDocument();
  const Bytes stream = StreamOf(d);
  // The stream's own chunks, then two of a later version's, one empty.
  Bytes file = stream;
  const size_t start = ExtensionStart(stream);
  const uint32_t count = Le32(stream.data() + start + 6);
  for (int i = 0; i < 4; ++i) file[start + 6 + i] = static_cast<uint8_t>((count + 2) >> (8 * i));
  AppendChunk(file, "LATR", {1, 2, 3, 0, 255});
  AppendChunk(file, "NONE", {});
  SpriteDocument back;
  ASSERT_EQ(ReadStream(file, back), nullptr);
  ASSERT_EQ(back.keptchunks.size(), 2u);
  EXPECT_EQ(back.keptchunks[0].tag, "LATR");
  EXPECT_EQ(back.keptchunks[1].tag, "NONE");
  EXPECT_EQ(StreamOf(back), file);
  // Kept by a document that has no joints at all, too.
  SpriteDocument plain = SampleDocument();
  plain.keptchunks = back.keptchunks;
  SpriteDocument plainback;
  ASSERT_EQ(ReadStream(StreamOf(plain), plainback), nullptr);
  ExpectSameDocument(plain, plainback);
}

TEST_F(Extension, FieldsChangedBehindTheJointsWin) {
  SpriteDocument d = JointedDocument();
  // A program that knows no joints moves the arm in frame 5 and turns the
  // body in frame 9.
  d.tiles[1]->x[5] += 7;
  d.tiles[0]->angle[9] += 30;
  SpriteDocument back;
  ExtensionReading reading;
  const Bytes stream = StreamOf(d);
  ASSERT_EQ(readspritestream(stream.data(), stream.size(), back, &reading), nullptr);
  // The hand hangs on the moved arm: its own values are fitted as well, to
  // keep it where the file draws it.
  EXPECT_EQ(reading.note,
            "The file places \"body\", \"arm\", \"hand\" otherwise than their joints do: a program that knows no "
            "joints has changed it. The file's places were kept and the joints fitted to them.");
  const SpriteDocument original = JointedDocument();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "object " << i);
    for (int f = 0; f < kFrames; ++f) {
      ASSERT_TRUE(fieldsof(*back.tiles[i], f) == fieldsof(*d.tiles[i], f));
      if (f == 5 || f == 9) continue;
      ASSERT_TRUE(ownpose(back, i, f) == ownpose(original, i, f)) << "frame " << f;
    }
    // Baked anew, the fitted joints give the file's fields.
    ASSERT_EQ(rebake(back, i), "");
    for (int f : {5, 9}) EXPECT_TRUE(fieldsof(*back.tiles[i], f) == fieldsof(*d.tiles[i], f)) << "frame " << f;
  }
  EXPECT_EQ(ownpose(back, 2, 9), ownpose(original, 2, 9));  // the plain object was not touched
}

}  // namespace
