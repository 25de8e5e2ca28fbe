/*
 * Checks a label's size against the skin's font and its drawing against pixels read back from the
 * headless driver. The size tests call the label directly. The drawing tests put a ClearScreen and
 * then the label in a dialog, queue script steps and call Execute, which plays them; a Wait before
 * each check gives the dialog time to draw. The last step closes the dialog, or Execute would not
 * return.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/clear_screen.h"
#include "kit/label.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

using MAS::Label;

class LabelTest : public KitSession {
 protected:
  const MAS::Font& font() const { return MAS::TheSkin().font; }

  void ExpectFitsText(const Label& label) const {
    EXPECT_EQ(label.w(), font().TextWidth(label.GetText())) << '"' << label.GetText() << '"';
    EXPECT_EQ(label.h(), font().Height()) << '"' << label.GetText() << '"';
  }

  // The darkest red channel in a screen rectangle: text, where any is drawn.
  int DarkestIn(int x, int y, int w, int h) const {
    // Starts at the lightest value, so an empty rectangle yields 255, as if it held no text.
    int darkest = 255;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) darkest = std::min(darkest, ShownR(px, py));
    return darkest;
  }
};

TEST_F(LabelTest, SizeFollowsTheTextWhateverSizeIsGiven) {
  // The given sizes are too small, zero and too large for their texts; none may survive Setup.
  struct {
    int w, h;
    const char* text;
  } cases[] = {{50, 10, "Angle:"}, {0, 0, "Y2:"}, {300, 40, "Export from 0 to 0"}, {50, 10, ""}};
  for (const auto& c : cases) {
    Label label;
    label.Setup(140, 435, c.w, c.h, 0, 0, c.text);
    ExpectFitsText(label);
    EXPECT_EQ(label.x(), 140);
    EXPECT_EQ(label.y(), 435);
  }
}

TEST_F(LabelTest, SizeFollowsLaterTextAndIgnoresResizing) {
  Label label;
  label.Setup(10, 10, 50, 10, 0, 0, "0");
  label.SetText("Frame: 255");
  ExpectFitsText(label);
  EXPECT_GT(label.w(), font().TextWidth("0"));
  label.SetText("");
  EXPECT_EQ(label.w(), 0);
  label.SetText("100%");
  // Neither Resize nor Place may change the size; Place still moves the label.
  label.Resize(200, 50);
  ExpectFitsText(label);
  label.Place(30, 40);
  ExpectFitsText(label);
  EXPECT_EQ(label.x(), 30);
}

TEST_F(LabelTest, DrawsItsTextOverWhatLiesBeneath) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  Label label;
  label.Setup(100, 100, 0, 0, 0, 0, "Hello");
  dialog.Add(back);
  dialog.Add(label);
  const MAS::Color background = MAS::TheSkin().back;
  script().Wait(1).Call([&] {
    EXPECT_LT(DarkestIn(label.x(), label.y(), label.w(), label.h()), 100) << "no text drawn";
    // The top row of a line holds no glyph of a plain word.
    EXPECT_EQ(ShownR(label.x() + 1, label.y()), background.r());
    EXPECT_EQ(ShownG(label.x() + 1, label.y()), background.g());
    EXPECT_EQ(ShownB(label.x() + 1, label.y()), background.b());
    dialog.Close();
  });
  dialog.Execute();
}

// A character of several bytes is one glyph; a byte that is no UTF-8 shows as
// the replacement character rather than vanishing.
TEST_F(LabelTest, Utf8TextShowsOneGlyphPerCharacter) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  Label plain, accented, latin1, replaced, cut;
  plain.Setup(100, 100, 0, 0, 0, 0, "e");
  accented.Setup(200, 100, 0, 0, 0, 0, "\u00e9");
  // 0xE9 opens a three-byte sequence in UTF-8, but the string ends there, so the byte is invalid.
  // It should measure like the replacement character in the next label, and wider than "caf"
  // alone, which would be the width if it were dropped.
  latin1.Setup(100, 200, 0, 0, 0, 0, "caf\xe9");
  replaced.Setup(100, 250, 0, 0, 0, 0, "caf\ufffd");
  cut.Setup(100, 300, 0, 0, 0, 0, "caf");
  dialog.Add(back);
  dialog.Add(plain);
  dialog.Add(accented);
  EXPECT_EQ(accented.w(), plain.w());
  EXPECT_EQ(latin1.w(), replaced.w());
  EXPECT_GT(latin1.w(), cut.w());
  // The accent is ink above the plain letter's top.
  auto top_ink_row = [&](const Label& label) {
    // Scans downwards one row at a time; a label without ink gives its full height, which counts
    // as lower than any real ink.
    for (int y = label.y(); y < label.y() + label.h(); ++y)
      if (DarkestIn(label.x(), y, label.w(), 1) < 128) return y - label.y();
    return label.h();
  };
  script().Wait(1).Call([&] {
    EXPECT_LT(top_ink_row(accented), top_ink_row(plain));
    dialog.Close();
  });
  dialog.Execute();
}

TEST_F(LabelTest, ShorterTextUncoversWhatTheOldTextHid) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  Label label;
  label.Setup(100, 100, 0, 0, 0, 0, "WWWWWWWW");
  dialog.Add(back);
  dialog.Add(label);
  // Taken before the script runs, because SetText shrinks the label and the old right edge would
  // be lost.
  const int old_right = 100 + label.w();
  script().Wait(1).Call([&] { label.SetText("I"); }).Wait(1).Call([&] {
    // Starts two pixels past the new text. From there to the old edge the darkest pixel must be
    // the plain background, so a leftover stroke of a W would show.
    int uncovered_x = label.x() + label.w() + 2;
    EXPECT_EQ(DarkestIn(uncovered_x, label.y(), old_right - uncovered_x, label.h()), MAS::TheSkin().back.r());
    dialog.Close();
  });
  dialog.Execute();
}

TEST_F(LabelTest, EmptyLabelShowsNothing) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  Label label;  // never set up, as unused entries of a label array are
  dialog.Add(back);
  dialog.Add(label);
  script().Wait(1).Call([&] {
    EXPECT_EQ(label.w(), 0);
    EXPECT_EQ(DarkestIn(0, 0, 20, 20), MAS::TheSkin().back.r());
    dialog.Close();
  });
  dialog.Execute();
}

}  // namespace
