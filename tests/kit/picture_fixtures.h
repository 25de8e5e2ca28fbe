// Picture files written byte by byte for the reader tests. Each is a tiny
// picture of known pixels that takes a reader down one of its hard paths
// (run-length packets that cross rows, palettes stored short or in three
// bytes, colour maps that start late, files cut short, ...). The pixels each
// one holds are listed beside it; the tests pin what a reader makes of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

using FileBytes = std::vector<unsigned char>;

// A file's bytes, written front to back.
class ByteWriter {
 public:
  ByteWriter& Bytes(std::initializer_list<unsigned> values);
  ByteWriter& Text(const std::string& text);
  ByteWriter& Le16(std::uint32_t v);
  ByteWriter& Le32(std::uint32_t v);
  ByteWriter& Be32(std::uint32_t v);
  ByteWriter& Fill(std::size_t count, unsigned char value);
  ByteWriter& Append(const FileBytes& more);
  // Pads with zeros up to a multiple of `alignment` bytes from `from`.
  ByteWriter& PadFrom(std::size_t from, std::size_t alignment);
  ByteWriter& PatchLe32(std::size_t at, std::uint32_t v);
  std::size_t size() const { return bytes_.size(); }
  const FileBytes& bytes() const { return bytes_; }

 private:
  FileBytes bytes_;
};

// TGA. Origins are the descriptor's bits 4 (right to left) and 5 (top down).
enum class TgaOrigin { BOTTOM_LEFT = 0x00, BOTTOM_RIGHT = 0x10, TOP_LEFT = 0x20, TOP_RIGHT = 0x30 };

// 2 x 3 at 32 bits, run-length encoded: a run of three P from the first
// stored row into the second, then a raw packet Q R S from the second into
// the third. Stored rows: P P / P Q / R S, with P = (40, 80, 120),
// Q transparent (alpha 0), R = (200, 100, 50), S = (10, 20, 250).
FileBytes TgaRunLengthAcrossRows(TgaOrigin origin);
// 4 x 1 at 32 bits, top down: (9, 41, 4) at alpha 255, (127, 104, 253) at
// alpha 128, (93, 130, 2) at alpha 127, (1, 2, 3) at alpha 0.
FileBytes TgaRgbaRaw();
// 3 x 2 grey and alpha, run-length encoded, bottom up; stored in order
// grey 159 four times (a run across rows), grey 0 at alpha 0, grey 77 at
// alpha 200.
FileBytes TgaGreyAlphaRunLength();
// 2 x 2, 8-bit indices into a 24-bit colour map whose first entry is 3,
// after an id field; top down: entries 3 4 / 5 6 = (3, 57, 250),
// (252, 47, 3), (150, 147, 170), (12, 200, 99).
FileBytes TgaColourMapFromEntryThree();
// 2 x 2 at 16 bits (5 bits a channel) with a colour map the pixels do not
// use; top down: (31, 0, 0) (0, 31, 0) / (0, 0, 31) (15, 15, 15).
FileBytes TgaUnusedColourMap();
// 3 x 2 colour mapped and run-length encoded, a run crossing the rows, whose
// last raw packet stops after the first of its two indices.
FileBytes TgaRunLengthCutInLastPacket();

// BMP, all but the OS/2 ones with a 40-byte header.
enum class BmpRows { BOTTOM_UP, TOP_DOWN };

// 3 x 2 at 8 bits (rows padded to 4 bytes), 4 colours: indices 0 1 2 / 3 0 1
// of (255, 0, 0), (0, 128, 255), (51, 85, 102), (255, 255, 255).
FileBytes Bmp8BitPaletted(BmpRows rows);
// OS/2 core header (12 bytes), 3-byte palette entries, full palettes of
// entry i = (i, 255 - i, 3 i mod 256) at 1, 4 or 8 bits; 3 x 2, indices
// 0 1 0 / 1 1 0 at 1 bit, 0 15 7 / 15 0 1 at 4 bits, 0 255 254 / 128 1 255
// at 8 bits.
FileBytes BmpOs2Core(int bits);
// 4 x 1 at 8 bits, a palette of 2 colours (255, 0, 0) and (0, 128, 0):
// indices 0 1 2 255.
FileBytes BmpIndicesPastPalette();
// 3 x 2 at 16 bits, 1-5-5-5 bit fields in a 124-byte header, top down,
// 5-bit channels: (31, 0, 0) opaque, (0, 31, 0) at alpha 0, (29, 29, 29)
// opaque / (0, 0, 31), (0, 0, 0) and (31, 31, 31) opaque.
FileBytes Bmp16BitOneBitAlpha();
// Run-length encoded pixels: the stream given, bytes as the file holds them.
// 5 x 3 at 8 bits, palette 0 = (10, 20, 30), 1 = (200, 100, 0),
// 2 = (0, 160, 255).
FileBytes BmpRunLength8(BmpRows rows, std::initializer_list<unsigned> stream);
// 5 x 2 at 4 bits, a full palette of entry i = (16 i, 255 - 16 i, 7).
FileBytes BmpRunLength4(std::initializer_list<unsigned> stream);
// 6 x 0x7FFFFFFF at 8 bits.
FileBytes BmpHugeHeight();
// 9 x 8 at 1 bit with three of its eight rows.
FileBytes BmpShortFile();
// 2 x 2 at 8 bits whose colours-used field claims 0xFF000006 colours.
FileBytes BmpBadColoursUsed();

// PCX, version 5, run-length encoded.
// 3 x 2 paletted, 4 bytes a row, indices 1 1 200 / 3 2 2 of the 256-colour
// palette at the end: 1 = (74, 110, 113), 2 = (63, 57, 79),
// 3 = (255, 1, 2), 200 = (201, 3, 77), all else black.
FileBytes Pcx8BitPaletted();
// 3 x 2 in three planes of 3 bytes a row, a run crossing from the red plane
// into the green: (10, 30, 7) (20, 30, 8) (30, 40, 9) / (5, 5, 5)
// (6, 6, 6) (7, 7, 7).
FileBytes Pcx24Bit();
// 100 x 100 at 1 bit in 4 planes: a header only.
FileBytes PcxFourPlanes();

}  // namespace fixtures
