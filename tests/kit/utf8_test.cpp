/*
 * Checks UTF-8 decoding, stepping, cutting and encoding on valid and broken text. Stepping forward
 * and backward is compared with each other, while decoding is compared with listed characters.
 */
#include "kit/pictures/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Characters {
  const char* name;
  std::string text;
  std::vector<char32_t> decoded;
};

// Ends only if each step moves on, and includes both 0 and the text's size.
std::vector<size_t> ForwardBoundaries(const std::string& text) {
  std::vector<size_t> found{0};
  for (size_t pos = 0; pos < text.size();) found.push_back(pos = MAS::NextCharacter(text, pos));
  return found;
}

// Inserts at the front, so the list ascends like the forward one.
std::vector<size_t> BackwardBoundaries(const std::string& text) {
  std::vector<size_t> found{text.size()};
  for (size_t pos = text.size(); pos > 0;) found.insert(found.begin(), pos = MAS::PreviousCharacter(text, pos));
  return found;
}

class Utf8Test : public ::testing::TestWithParam<Characters> {};

// Every byte of text that is no UTF-8 is one replacement character, and the
// caret meets the same boundaries going either way.
TEST_P(Utf8Test, DecodesCharactersAndStepsOverThemBothWays) {
  const Characters& c = GetParam();
  std::vector<char32_t> decoded;
  // The decoder sets length in the body, before the increment reads it.
  for (size_t pos = 0, length; pos < c.text.size(); pos += length)
    decoded.push_back(MAS::DecodeUtf8(c.text, pos, &length));
  EXPECT_EQ(decoded, c.decoded);
  EXPECT_EQ(ForwardBoundaries(c.text), BackwardBoundaries(c.text));
}

constexpr char32_t kBad = MAS::kReplacementCharacter;

// Truncated starts a three-byte character that the letter a cuts short: both bytes are bad, but
// the letter survives. Its literal is split because a hex escape would swallow the a.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(Characters{"Ascii", "a/b", {'a', '/', 'b'}},
                      Characters{"AllLengths", "\u00e9\u20ac\U0001F600z", {0xE9, 0x20AC, 0x1F600, 'z'}},
                      Characters{"Latin1", "caf\xe9", {'c', 'a', 'f', kBad}},
                      Characters{"StrayContinuation", "\xc3\xa9\xa9", {0xE9, kBad}},
                      Characters{"Truncated", "\xe2\x82" "a", {kBad, kBad, 'a'}},
                      Characters{"Overlong", "\xc0\xaf", {kBad, kBad}},
                      Characters{"Surrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
                      Characters{"BeyondUnicode", "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
                      Characters{"EncodedReplacement", "\xef\xbf\xbd", {0xFFFD}}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8, FittingLengthEndsOnABoundary) {
  const std::string text = "a\u00e9\u20ac";  // 1 + 2 + 3 bytes
  // Boundaries lie at 0, 1, 3 and 6, so a limit of 5 falls inside the last character and gives 3.
  const size_t expected[] = {0, 1, 1, 3, 3, 3, 6, 6};
  for (size_t max = 0; max < 8; ++max) EXPECT_EQ(MAS::FittingLength(text, max), expected[max]) << max;
  EXPECT_EQ(MAS::FittingLength("caf\xe9\xe9", 4), 4u);
}

TEST(Utf8, EncodesWhatItDecodes) {
  for (char32_t c : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600'}) {
    size_t length;
    EXPECT_EQ(MAS::DecodeUtf8(MAS::EncodeUtf8(c), 0, &length), c);
  }
  // Surrogates and values above 0x10FFFF have no UTF-8 form and give an empty string.
  EXPECT_EQ(MAS::EncodeUtf8(0xD800), "");
  EXPECT_EQ(MAS::EncodeUtf8(0x110000), "");
}

}  // namespace
