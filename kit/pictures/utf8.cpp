/*
 * Turns UTF-8 bytes into code points and back, and finds where characters begin and end.
 * DecodeUtf8 alone judges what is valid: NextCharacter and PreviousCharacter step by the lengths
 * it reports, and FittingLength steps with NextCharacter, so they agree on how a bad byte is
 * counted. Nothing is kept between calls.
 */
#include "kit/pictures/utf8.h"

#include <algorithm>

namespace MAS {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// The lead byte is read unchecked, so pos must be below text.size(). *length stays 1 until the
// whole sequence has passed, so a failing return uses up one byte only. E2 82 AC gives 0x2, then
// 0x82, then 0x20AC, with length 3.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t* length) {
  *length = 1;
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return lead;
  size_t count;
  char32_t code_point, smallest;
  if ((lead & 0xE0) == 0xC0) {
    count = 2, code_point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3, code_point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4, code_point = lead & 0x07, smallest = 0x10000;
  } else {
    return kReplacementCharacter;
  }
  if (text.size() - pos < count) return kReplacementCharacter;
  for (size_t i = 1; i < count; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) return kReplacementCharacter;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  // Overlong forms and code points no character has are not UTF-8.
  if (code_point < smallest || code_point > 0x10FFFF || IsSurrogate(code_point)) return kReplacementCharacter;
  *length = count;
  return code_point;
}

std::string EncodeUtf8(char32_t c) {
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    if (IsSurrogate(c)) return bytes;
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c <= 0x10FFFF) {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

size_t NextCharacter(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  size_t length;
  DecodeUtf8(text, pos, &length);
  return pos + length;
}

// A valid sequence that ends at pos is the character before it; with none,
// the byte before it is a character of its own.
size_t PreviousCharacter(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  pos = std::min(pos, text.size());
  // A match must be exactly `back` bytes long, since a shorter character starting there would end
  // before pos. With bytes 61 C3 A9 and pos 3, back 2 decodes length 2 and gives 1.
  for (size_t back = 2; back <= 4 && back <= pos; ++back) {
    size_t length;
    DecodeUtf8(text, pos - back, &length);
    if (length == back) return pos - back;
  }
  return pos - 1;
}

size_t FittingLength(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  // The loop ends because the text is longer than max_bytes here. Two-byte characters with
  // max_bytes 5 give 4.
  size_t end = 0;
  while (NextCharacter(text, end) <= max_bytes) end = NextCharacter(text, end);
  return end;
}

bool IsPrintable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
  return c <= 0x10FFFF && !IsSurrogate(c);
}

}  // namespace MAS
