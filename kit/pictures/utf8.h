// The kit's text is UTF-8: captions, list entries, typed text and the names
// of files, whose bytes are kept as the file system has them. A byte that
// starts no valid sequence (a file name written in Latin-1, say) still
// counts as one character of its own, shown as U+FFFD, so such text is
// measured, drawn, edited and cut without losing or splitting anything.
// None of it needs a window: the sprite file cuts names with it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace MAS {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that starts at byte `pos`, and in *length its byte count:
// U+FFFD and 1 for a byte that starts no valid sequence.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t* length);
// The UTF-8 bytes of a code point; none for a surrogate or beyond U+10FFFF.
std::string EncodeUtf8(char32_t code_point);

// The character boundaries after and before the boundary `pos`, held within
// the text.
size_t NextCharacter(std::string_view text, size_t pos);
size_t PreviousCharacter(std::string_view text, size_t pos);
// The longest start of the text that is at most `max_bytes` long and ends on
// a character boundary.
size_t FittingLength(std::string_view text, size_t max_bytes);

// A character that typing may insert: no control character (C0, Delete or
// C1), no surrogate.
bool IsPrintable(char32_t code_point);

}  // namespace MAS
