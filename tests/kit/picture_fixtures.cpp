/*
 * Builds small TGA, BMP and PCX files in memory as byte vectors. A ByteWriter appends fields in
 * file order and returns itself so that calls chain; helpers for each format write the headers,
 * and the fixtures then add palettes and pixel data by hand. The BMP builders end in FinishBmp,
 * because the length near the front of the file is known only once the rest is written. Nothing
 * here checks that header and pixels agree, and several fixtures declare more than they hold.
 */
#include "picture_fixtures.h"

namespace fixtures {

// Each value is cut to its low eight bits by the cast, so 300 would be stored as 44 without
// complaint.
ByteWriter& ByteWriter::Bytes(std::initializer_list<unsigned> values) {
  for (unsigned v : values) bytes_.push_back(static_cast<unsigned char>(v));
  return *this;
}

ByteWriter& ByteWriter::Text(const std::string& text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

ByteWriter& ByteWriter::Le16(std::uint32_t v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// The low half goes first, so 0x12345678 becomes 78 56 34 12. Negative BMP heights arrive here
// converted to unsigned: -2 is stored as FE FF FF FF.
ByteWriter& ByteWriter::Le32(std::uint32_t v) { return Le16(v & 0xFFFF).Le16(v >> 16); }

ByteWriter& ByteWriter::Be32(std::uint32_t v) { return Bytes({v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF}); }

ByteWriter& ByteWriter::Fill(std::size_t count, unsigned char value) {
  bytes_.insert(bytes_.end(), count, value);
  return *this;
}

ByteWriter& ByteWriter::Append(const FileBytes& more) {
  bytes_.insert(bytes_.end(), more.begin(), more.end());
  return *this;
}

// Padding is counted from `from`, not from the start of the file, because pixel data may begin at
// an offset that is no multiple of four. `from` must not exceed the current size, and `alignment`
// must not be zero.
ByteWriter& ByteWriter::PadFrom(std::size_t from, std::size_t alignment) {
  while ((bytes_.size() - from) % alignment != 0) bytes_.push_back(0);
  return *this;
}

// Overwrites four bytes already written and leaves the size alone; at() throws if the range runs
// past the end.
ByteWriter& ByteWriter::PatchLe32(std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.at(at + i) = (v >> (8 * i)) & 0xFF;
  return *this;
}

namespace {

// The defaults describe an uncompressed true-colour picture of 32 bits a pixel without a colour
// map, so a fixture sets only what differs. In image_type, adding 8 to a kind gives its run-length
// form: 2 becomes 10.
struct TgaLayout {
  std::string id;
  unsigned colour_map_type = 0;
  unsigned image_type = 2;
  unsigned first_entry = 0, entries = 0, entry_bits = 0;
  unsigned w = 0, h = 0;
  unsigned bits = 32;
  unsigned descriptor = 0;
};

// The 18-byte header and the id field; the colour map, if any, comes next.
ByteWriter TgaStart(const TgaLayout& tga) {
  ByteWriter f;
  // The id's length has a single byte, so an id may have at most 255 characters.
  f.Bytes({static_cast<unsigned>(tga.id.size()), tga.colour_map_type, tga.image_type})
      .Le16(tga.first_entry)
      .Le16(tga.entries)
      .Bytes({tga.entry_bits})
      .Le16(0)  // x and y origin, which readers ignore
      .Le16(0)
      .Le16(tga.w)
      .Le16(tga.h)
      .Bytes({tga.bits, tga.descriptor})
      .Text(tga.id);
  return f;
}

constexpr unsigned kFileHeaderBytes = 14;
constexpr unsigned kInfoHeaderBytes = 40;
constexpr unsigned kOs2CoreHeaderBytes = 12;
constexpr unsigned kV5HeaderBytes = 124;

// The file header, the size left for the file's length.
ByteWriter BmpFileHeader(std::uint32_t pixels_offset) {
  ByteWriter f;
  f.Text("BM").Le32(0).Le32(0).Le32(pixels_offset);
  return f;
}

// The file header and a 40-byte info header, for pixels that follow
// `palette_bytes` of palette.
ByteWriter BmpStart(std::int32_t w, std::int32_t h, unsigned bits, std::uint32_t palette_bytes,
                    std::uint32_t colours_used = 0, std::uint32_t compression = 0) {
  // The palette size must match the colours the caller writes next, or the offset misses the
  // pixels: 16 bytes of palette put them at 14 + 40 + 16 = 70.
  ByteWriter f = BmpFileHeader(kFileHeaderBytes + kInfoHeaderBytes + palette_bytes);
  f.Le32(kInfoHeaderBytes)
      .Le32(w)
      .Le32(h)
      .Le16(1)
      .Le16(bits)
      .Le32(compression)
      .Le32(0)  // image bytes, which readers do without
      .Le32(2835)
      .Le32(2835)
      .Le32(colours_used)
      .Le32(0);
  return f;
}

// Must come after the last byte is appended, as the size is taken now. Offset 2 is the length
// field, straight after "BM".
FileBytes FinishBmp(ByteWriter& f) { return f.PatchLe32(2, f.size()).bytes(); }

// One row of pixel bytes, padded to four bytes.
void BmpRow(ByteWriter& f, std::initializer_list<unsigned> bytes) {
  const std::size_t start = f.size();
  f.Bytes(bytes).PadFrom(start, 4);
}

// Blue, green, red and the unused fourth byte.
void BmpColour(ByteWriter& f, unsigned r, unsigned g, unsigned b) { f.Bytes({b, g, r, 0}); }

// Writes exactly 128 bytes. The corners are inclusive, hence w - 1 and h - 1; a width or height of
// 0 would wrap to 0xFFFF.
ByteWriter PcxHeader(unsigned w, unsigned h, unsigned bits, unsigned planes, unsigned bytes_per_line) {
  ByteWriter f;
  f.Bytes({10, 5, 1, bits})
      .Le16(0)
      .Le16(0)
      .Le16(w - 1)
      .Le16(h - 1)
      .Le16(72)
      .Le16(72)
      .Fill(48, 0)  // the 16-colour palette
      .Bytes({0, planes})
      .Le16(bytes_per_line)
      .Le16(1)  // colour palette
      .Fill(58, 0);
  return f;
}

}  // namespace

FileBytes TgaRunLengthAcrossRows(TgaOrigin origin) {
  TgaLayout tga;
  tga.image_type = 10;
  tga.w = 2;
  tga.h = 3;
  tga.descriptor = 8 | static_cast<unsigned>(origin);  // 8 alpha bits
  ByteWriter f = TgaStart(tga);
  // A packet's top bit marks a run and its low seven bits hold the count less one, so 0x82 repeats
  // one pixel three times and 0x02 introduces three raw pixels. Pixels are stored blue, green,
  // red, alpha.
  f.Bytes({0x82, 120, 80, 40, 255})                                   // a run of 3 P
      .Bytes({0x02, 0, 0, 0, 0, 50, 100, 200, 255, 250, 20, 10, 255});  // Q R S
  return f.bytes();
}

FileBytes TgaRgbaRaw() {
  TgaLayout tga;
  tga.w = 4;
  tga.h = 1;
  tga.descriptor = 0x20 | 8;
  ByteWriter f = TgaStart(tga);
  // The alphas 128 and 127 lie on either side of the halfway point.
  f.Bytes({4, 41, 9, 255, 253, 104, 127, 128, 2, 130, 93, 127, 3, 2, 1, 0});
  return f.bytes();
}

FileBytes TgaGreyAlphaRunLength() {
  TgaLayout tga;
  tga.image_type = 11;
  tga.w = 3;
  tga.h = 2;
  tga.bits = 16;
  tga.descriptor = 8;
  ByteWriter f = TgaStart(tga);
  // Two bytes a pixel, grey then alpha. The run of four passes the row's end at three pixels; the
  // raw packet of two completes the six.
  f.Bytes({0x83, 159, 255}).Bytes({0x01, 0, 0, 77, 200});
  return f.bytes();
}

FileBytes TgaColourMapFromEntryThree() {
  TgaLayout tga;
  tga.id = "fixture";
  tga.colour_map_type = 1;
  tga.image_type = 1;
  tga.first_entry = 3;
  tga.entries = 4;
  tga.entry_bits = 24;
  tga.w = 2;
  tga.h = 2;
  tga.bits = 8;
  tga.descriptor = 0x20;
  ByteWriter f = TgaStart(tga);
  // Twelve bytes of map, blue first, then the four indices. Index 3 means the first stored entry,
  // so a reader has to subtract first_entry before looking up.
  f.Bytes({250, 57, 3, 3, 47, 252, 170, 147, 150, 99, 200, 12}).Bytes({3, 4, 5, 6});
  return f.bytes();
}

FileBytes TgaUnusedColourMap() {
  TgaLayout tga;
  tga.colour_map_type = 1;
  tga.entries = 2;
  tga.entry_bits = 16;
  tga.w = 2;
  tga.h = 2;
  tga.bits = 16;
  tga.descriptor = 0x20;
  ByteWriter f = TgaStart(tga);
  // The first two words are the colour map, four bytes to be skipped before the pixels. The last
  // pixel, 0x3DEF, is 15 in each five-bit channel.
  f.Le16(0x1234).Le16(0x5678).Le16(0x7C00).Le16(0x03E0).Le16(0x001F).Le16(0x3DEF);
  return f.bytes();
}

FileBytes TgaRunLengthCutInLastPacket() {
  TgaLayout tga;
  tga.colour_map_type = 1;
  tga.image_type = 9;
  tga.entries = 2;
  tga.entry_bits = 24;
  tga.w = 3;
  tga.h = 2;
  tga.bits = 8;
  ByteWriter f = TgaStart(tga);
  // After the two map entries, a run gives four pixels of index 1. The final packet announces two
  // indices but one follows, leaving five of the six pixels.
  f.Bytes({0, 0, 0, 255, 255, 255}).Bytes({0x83, 1}).Bytes({0x01, 0});
  return f.bytes();
}

FileBytes Bmp8BitPaletted(BmpRows rows) {
  const bool top_down = rows == BmpRows::TOP_DOWN;
  ByteWriter f = BmpStart(3, top_down ? -2 : 2, 8, 4 * 4, 4);
  BmpColour(f, 255, 0, 0);
  BmpColour(f, 0, 128, 255);
  BmpColour(f, 51, 85, 102);
  BmpColour(f, 255, 255, 255);
  // Only the file order of the rows changes with the sign of the height, so both variants show the
  // same picture.
  if (top_down) BmpRow(f, {0, 1, 2});
  BmpRow(f, {3, 0, 1});
  if (!top_down) BmpRow(f, {0, 1, 2});
  return FinishBmp(f);
}

FileBytes BmpOs2Core(int bits) {
  const unsigned entries = 1u << bits;
  ByteWriter f = BmpFileHeader(kFileHeaderBytes + kOs2CoreHeaderBytes + 3 * entries);
  f.Le32(kOs2CoreHeaderBytes).Le16(3).Le16(2).Le16(1).Le16(bits);
  // Stored blue, green, red. The product is reduced before it is written: entry 100 has blue 300 %
  // 256 = 44, green 155 and red 100.
  for (unsigned i = 0; i < entries; ++i) f.Bytes({3 * i % 256, 255 - i, i});
  // Bottom up: the second row first.
  switch (bits) {
    case 1:
      // The leftmost pixel sits in the highest bits: 0b11000000 holds 1 1 0, and at 4 bits 0xF0
      // 0x10 holds 15 0 1.
      BmpRow(f, {0b11000000});
      BmpRow(f, {0b01000000});
      break;
    case 4:
      BmpRow(f, {0xF0, 0x10});
      BmpRow(f, {0x0F, 0x70});
      break;
    default:
      BmpRow(f, {128, 1, 255});
      BmpRow(f, {0, 255, 254});
      break;
  }
  return FinishBmp(f);
}

FileBytes BmpIndicesPastPalette() {
  ByteWriter f = BmpStart(4, 1, 8, 2 * 4, 2);
  BmpColour(f, 255, 0, 0);
  BmpColour(f, 0, 128, 0);
  BmpRow(f, {0, 1, 2, 255});
  return FinishBmp(f);
}

FileBytes Bmp16BitOneBitAlpha() {
  ByteWriter f = BmpFileHeader(kFileHeaderBytes + kV5HeaderBytes);
  // The fields up to the colour space take 60 bytes; PadFrom fills the other 64 with zeros, so the
  // pixels start at 14 + 124 = 138 as the file header says.
  f.Le32(kV5HeaderBytes)
      .Le32(3)
      .Le32(static_cast<std::uint32_t>(-2))
      .Le16(1)
      .Le16(16)
      .Le32(3)  // bit fields
      .Le32(2 * 8)
      .Le32(2835)
      .Le32(2835)
      .Le32(0)
      .Le32(0)
      .Le32(0x7C00)  // red, green, blue and alpha masks
      .Le32(0x03E0)
      .Le32(0x001F)
      .Le32(0x8000)
      .Text("BGRs")  // sRGB, stored backwards
      .PadFrom(kFileHeaderBytes, kV5HeaderBytes);
  const std::size_t row = f.size();
  f.Le16(0xFC00).Le16(0x03E0).Le16(0x8000 | 29 << 10 | 29 << 5 | 29).PadFrom(row, 4);
  // Padding from the first row's start still works, since that row already fills 8 bytes: 8 + 6 =
  // 14 is padded to 16.
  f.Le16(0x801F).Le16(0x8000).Le16(0xFFFF).PadFrom(row, 4);
  return FinishBmp(f);
}

FileBytes BmpRunLength8(BmpRows rows, std::initializer_list<unsigned> stream) {
  ByteWriter f = BmpStart(5, rows == BmpRows::TOP_DOWN ? -3 : 3, 8, 3 * 4, 3, 1);
  BmpColour(f, 10, 20, 30);
  BmpColour(f, 200, 100, 0);
  BmpColour(f, 0, 160, 255);
  // The stream goes in as given, with no row padding or end marker added; the caller supplies
  // whatever markers it wants.
  f.Bytes(stream);
  return FinishBmp(f);
}

FileBytes BmpRunLength4(std::initializer_list<unsigned> stream) {
  // A colours-used field of 0 stands for the full palette, 16 entries at 4 bits. The last
  // argument, 2, selects 4-bit run-length encoding, as 1 does the 8-bit kind.
  ByteWriter f = BmpStart(5, 2, 4, 16 * 4, 0, 2);
  for (unsigned i = 0; i < 16; ++i) BmpColour(f, 16 * i, 255 - 16 * i, 7);
  f.Bytes(stream);
  return FinishBmp(f);
}

FileBytes BmpHugeHeight() {
  // The height is the largest a signed 32-bit field holds, yet a single row follows, so sizes
  // computed from the header far exceed the file.
  ByteWriter f = BmpStart(6, 0x7FFFFFFF, 8, 2 * 4);
  BmpColour(f, 0, 0, 0);
  BmpColour(f, 255, 255, 255);
  BmpRow(f, {0, 1, 0, 1, 0, 1});
  return FinishBmp(f);
}

FileBytes BmpShortFile() {
  ByteWriter f = BmpStart(9, 8, 1, 2 * 4);
  BmpColour(f, 0, 0, 0);
  BmpColour(f, 255, 255, 255);
  // Nine pixels need two bytes, padded to four, so 12 bytes stand where eight rows would take 32.
  for (int y = 0; y < 3; ++y) BmpRow(f, {0xAA, 0x80});
  return FinishBmp(f);
}

FileBytes BmpBadColoursUsed() {
  // The pixel offset counts the six real entries, 14 + 40 + 24 = 78, and disagrees with the
  // colours-used field.
  ByteWriter f = BmpStart(2, 2, 8, 6 * 4, 0xFF000006);
  for (unsigned i = 0; i < 6; ++i) BmpColour(f, 40 * i, 0, 0);
  BmpRow(f, {0, 1});
  BmpRow(f, {2, 3});
  return FinishBmp(f);
}

FileBytes Pcx8BitPaletted() {
  // Rows decode to four bytes for three pixels, the last being padding.
  ByteWriter f = PcxHeader(3, 2, 8, 1, 4);
  f.Bytes({0xC2, 1, 0xC1, 200, 0})  // a run of two 1s; 200 needs a run of one
      .Bytes({3, 0xC3, 2});           // the run covers the padding byte too
  FileBytes palette(256 * 3, 0);
  const auto set = [&palette](int i, unsigned char r, unsigned char g, unsigned char b) {
    palette[3 * i] = r;
    palette[3 * i + 1] = g;
    palette[3 * i + 2] = b;
  };
  set(1, 74, 110, 113);
  set(2, 63, 57, 79);
  set(3, 255, 1, 2);
  set(200, 201, 3, 77);
  // The byte 12 announces the palette, which must be the file's last 768 bytes because readers
  // find it from the end.
  f.Bytes({12}).Append(palette);
  return f.bytes();
}

FileBytes Pcx24Bit() {
  ByteWriter f = PcxHeader(3, 2, 8, 3, 3);
  // A row decodes to nine bytes, one plane after another. The run of three 30s supplies the last
  // red byte and the first two green ones.
  f.Bytes({10, 20, 0xC3, 30, 40, 7, 8, 9})  // red 10 20 30, green 30 30 40, blue 7 8 9
      .Bytes({5, 6, 7, 5, 6, 7, 5, 6, 7});
  return f.bytes();
}

// A row of 100 one-bit pixels takes 12.5 bytes, rounded up to 13 for each plane.
FileBytes PcxFourPlanes() { return PcxHeader(100, 100, 1, 4, 13).bytes(); }

}  // namespace fixtures
