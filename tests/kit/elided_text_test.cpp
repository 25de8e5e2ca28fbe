// Text cut short to fit a width in the skin's font: whole when it fits,
// else the longest start of whole characters that fits with "...".
#include <gtest/gtest.h>

#include <string>

#include "kit/font.h"
#include "kit/skin.h"
#include "kit_session.h"

namespace {

class ElidedTextTest : public KitSession {
 protected:
  const MAS::Font& font() const { return MAS::TheSkin().font; }
  int Width(const std::string& text) const { return font().TextWidth(text.c_str()); }
};

TEST_F(ElidedTextTest, TextThatFitsStaysWhole) {
  for (const std::string text : {"", "arm", "Object: arm"}) {
    EXPECT_EQ(MAS::ElidedText(font(), text, Width(text)), text);
    EXPECT_EQ(MAS::ElidedText(font(), text, Width(text) + 50), text);
  }
}

TEST_F(ElidedTextTest, LongerTextKeepsTheLongestStartThatFitsWithTheDots) {
  const std::string text = "Undo rename a rather long object name";
  for (int width = Width("..."); width < Width(text); width += 7) {
    SCOPED_TRACE(width);
    const std::string cut = MAS::ElidedText(font(), text, width);
    ASSERT_GE(cut.size(), 3u);
    const std::string start = cut.substr(0, cut.size() - 3);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(text.compare(0, start.size(), start), 0);
    EXPECT_LE(Width(cut), width);
    // One character more would not fit.
    EXPECT_GT(Width(text.substr(0, start.size() + 1) + "..."), width);
  }
}

TEST_F(ElidedTextTest, ACharacterOfSeveralBytesIsNeverSplit) {
  const std::string text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";  // "été €€€€"
  for (int width = Width("..."); width < Width(text); ++width) {
    const std::string cut = MAS::ElidedText(font(), text, width);
    const std::string start = cut.substr(0, cut.size() - 3);
    SCOPED_TRACE(width);
    EXPECT_EQ(text.compare(0, start.size(), start), 0);
    // The start ends where a character ends: the next byte starts one.
    if (start.size() < text.size()) {
      EXPECT_NE(static_cast<unsigned char>(text[start.size()]) & 0xC0, 0x80);
    }
  }
}

TEST_F(ElidedTextTest, NoRoomEvenForTheDotsGivesNothing) {
  EXPECT_EQ(MAS::ElidedText(font(), "arm", Width("...") - 1), "");
  EXPECT_EQ(MAS::ElidedText(font(), "arm", 0), "");
  EXPECT_EQ(MAS::ElidedText(font(), "", 0), "");
}

}  // namespace
