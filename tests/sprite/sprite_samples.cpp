/*
 * Builds sprite documents that strain the file format and carries them out to bytes and back.
 * AddPlainObject and GivePicture make the objects: SampleDocument takes the fields to extremes,
 * JointedDocument adds parents, pivots and own poses. A round trip runs from such a document
 * through StreamOf to bytes, through ReadStream into another document, and ends in
 * ExpectSameDocument, which hands the pictures to ExpectSamePixels.
 */
#include "sprite_samples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "kit/pictures/bitmap.h"
#include "sprite/memory_packfile.h"
#include "sprite/rigging.h"
#include "sprite/sprite_file.h"

Tile& AddPlainObject(SpriteDocument& document, const std::string& name) {
  Tile& t = document.addobject(name);
  setcreationvalues(t);
  return t;
}

// Needs w and h of at least 1. Colour follows position, so a shifted or transposed picture shows:
// pixel (1, 2) gets red 37, green 182 and blue (1 + 6) * 13 = 91. The top right pixel is then
// overwritten, which leaves a 1 x 1 picture nothing but the mask colour.
void GivePicture(Tile& t, int w, int h) {
  t.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.PutPixel(x, y, makecol(x * 37 % 256, y * 91 % 256, (x + 3 * y) * 13 % 256));
  // The mask colour must come back as the mask colour.
  t.PutPixel(w - 1, 0, makecol(255, 0, 255));
  t.hasbitmap = true;
}

SpriteDocument SampleDocument() {
  SpriteDocument d;
  d.x1 = INT32_MIN;
  d.y1 = INT32_MAX;
  d.x2 = -20;
  d.y2 = 30;
  d.framenames[0] = "walk";
  d.framenames[7] = "7";
  d.framenames[255] = std::string(255, 'f');

  // A fixed seed gives the same document in each run; an extra draw shifts the values of
  // everything drawn after it.
  std::mt19937 random(8);
  auto vary = [&](Tile& t) {
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = static_cast<int16_t>(random());
      t.y[f] = static_cast<int16_t>(random());
      t.angle[f] = static_cast<uint8_t>(random());
      t.stretch[f] = static_cast<uint8_t>(1 + random() % 200);
      t.visible[f] = random() % 2;
      t.flip[f] = random() % 2;
    }
    t.x[0] = -32768;
    t.y[0] = 32767;
    t.x[255] = 32767;
    t.y[255] = -32768;
  };

  Tile& arm = AddPlainObject(d, "arm");
  vary(arm);
  std::strcpy(arm.path, "pictures/arm.bmp");
  GivePicture(arm, 3, 7);

  Tile& bare = AddPlainObject(d, std::string(255, 'n'));
  vary(bare);
  // Stops one byte short of the array's end, where the zero that ends the path has to stand
  // already.
  std::memset(bare.path, 'p', kPathSize - 1);

  GivePicture(AddPlainObject(d, ""), 1, 1);

  Tile& wide = AddPlainObject(d, "wide");
  vary(wide);
  GivePicture(wide, 17, 5);
  return d;
}

SpriteDocument JointedDocument() {
  SpriteDocument d;
  GivePicture(AddPlainObject(d, "body"), 40, 60);
  GivePicture(AddPlainObject(d, "arm"), 10, 30);
  GivePicture(AddPlainObject(d, "plain"), 5, 5);
  GivePicture(AddPlainObject(d, "hand"), 7, 8);
  // Objects are numbered in the order added: body 0, arm 1, plain 2, hand 3.
  EXPECT_EQ(setpivot(d, 1, {5, 2}), "");
  EXPECT_EQ(setparent(d, 1, 0), "");
  EXPECT_EQ(setparent(d, 3, 1), "");
  for (int f = 0; f < kFrames; ++f) {
    // The angle runs on past a full turn of 256: frame 100 has x 0, angle 300, stretch 60 + 10 =
    // 70, and is mirrored.
    EXPECT_EQ(setownpose(d, 0, f, {f - 100.0, 50, 3.0 * f, 60.0 + f % 90, f % 5 == 0}), "");
    EXPECT_EQ(setownpose(d, 1, f, {10.25, -20, 255.0 - f, 100.0 + f % 30, f % 7 == 0}), "");
    EXPECT_EQ(setownpose(d, 3, f, {0.5, 26, 0, 100, false}), "");
    EXPECT_EQ(setownpose(d, 2, f, {static_cast<double>(f), 0, 0, 100, false}), "");
  }
  return d;
}

Bytes StreamOf(const SpriteDocument& document) {
  Bytes stream;
  PACKFILE* f = openmemoryforwriting(stream);
  EXPECT_TRUE(writespritefile(f, document));
  // Closed before the bytes are handed back, so nothing the packfile may still hold is left out.
  pack_fclose(f);
  return stream;
}

const char* ReadStream(const Bytes& stream, SpriteDocument& document) {
  return readspritestream(stream.data(), stream.size(), document);
}

void ExpectSamePixels(BITMAP* expected, BITMAP* actual) {
  // Two missing pictures count as the same. A failed ASSERT ends only this function; the caller
  // goes on.
  ASSERT_EQ(expected == nullptr, actual == nullptr);
  if (!expected) return;
  ASSERT_EQ(expected->w, actual->w);
  ASSERT_EQ(expected->h, actual->h);
  for (int y = 0; y < expected->h; ++y) {
    for (int x = 0; x < expected->w; ++x) {
      const int want = getpixel(expected, x, y), got = getpixel(actual, x, y);
      ASSERT_TRUE(getr(want) == getr(got) && getg(want) == getg(got) && getb(want) == getb(got))
          << "pixel " << x << "," << y;
    }
  }
}

void ExpectSameDocument(const SpriteDocument& expected, const SpriteDocument& actual) {
  EXPECT_EQ(actual.x1, expected.x1);
  EXPECT_EQ(actual.y1, expected.y1);
  EXPECT_EQ(actual.x2, expected.x2);
  EXPECT_EQ(actual.y2, expected.y2);
  EXPECT_EQ(actual.framenames, expected.framenames);
  EXPECT_EQ(actual.names, expected.names);
  EXPECT_EQ(actual.clips, expected.clips);
  // The loop below indexes both by the expected count, so a difference here has to end the
  // comparison.
  ASSERT_EQ(actual.tiles.size(), expected.tiles.size());
  for (size_t i = 0; i < expected.tiles.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "object " << i);
    const Tile& want = *expected.tiles[i];
    const Tile& got = *actual.tiles[i];
    EXPECT_EQ(std::string(got.path), std::string(want.path));
    EXPECT_EQ(got.hasbitmap, want.hasbitmap);
    EXPECT_EQ(0, std::memcmp(got.x, want.x, sizeof want.x));
    EXPECT_EQ(0, std::memcmp(got.y, want.y, sizeof want.y));
    EXPECT_EQ(0, std::memcmp(got.angle, want.angle, sizeof want.angle));
    EXPECT_EQ(0, std::memcmp(got.stretch, want.stretch, sizeof want.stretch));
    EXPECT_EQ(0, std::memcmp(got.visible, want.visible, sizeof want.visible));
    EXPECT_EQ(0, std::memcmp(got.flip, want.flip, sizeof want.flip));
    ExpectSamePixels(want.bmp(), got.bmp());
    const int object = static_cast<int>(i);
    EXPECT_EQ(pivotof(actual, object), pivotof(expected, object));
    EXPECT_EQ(parentof(actual, object), parentof(expected, object));
    for (int f = 0; f < kFrames; ++f)
      ASSERT_TRUE(ownpose(actual, object, f) == ownpose(expected, object, f)) << "own values in frame " << f;
  }
  ASSERT_EQ(actual.keptchunks.size(), expected.keptchunks.size());
  for (size_t k = 0; k < expected.keptchunks.size(); ++k) {
    EXPECT_EQ(actual.keptchunks[k].tag, expected.keptchunks[k].tag);
    EXPECT_EQ(actual.keptchunks[k].data, expected.keptchunks[k].data);
  }
}
