#include <gtest/gtest.h>

#include "kit/message_box.h"
#include "popup_session.h"

namespace {

using MAS::MessageBox;

class MessageBoxTest : public PopupSession {};

// How a three-button box is closed, and what Popup returns for it.
struct Closing {
  const char* name;
  int button;  // 1..3 clicked, 0 for none
  int key;     // else this key
  int result;
};

class MessageBoxClosingTest : public MessageBoxTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(MessageBoxClosingTest, ReturnsTheButtonThatClosedIt) {
  const Closing& c = GetParam();
  MessageBox box("Question", "Save the changes?", nullptr, nullptr, "Yes", "No", "Cancel");
  MAS::Button* buttons[] = {nullptr, &box.button1, &box.button2, &box.button3};
  int result = -1;
  PopupFromRoot([&] { result = box.Popup(&root_); });
  if (c.button)
    ClickOn(*buttons[c.button]);
  else
    script().Key(c.key);
  Run();
  EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxClosingTest,
                         ::testing::Values(Closing{"First", 1, 0, 1}, Closing{"Second", 2, 0, 2},
                                           Closing{"Third", 3, 0, 3}, Closing{"Enter", 0, KEY_ENTER, 1},
                                           Closing{"Escape", 0, KEY_ESC, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MessageBoxTest, CloseBoxReturnsNothingChosen) {
  MessageBox box("Question", "Really?", nullptr, nullptr, "OK");
  int result = -1;
  PopupFromRoot([&] { result = box.Popup(&root_, 100, 100); });
  script().Call([&] { script().Click(box.x() + box.w() - 12, box.y() + 10); });
  Run();
  EXPECT_EQ(result, 0);
}

TEST_F(MessageBoxTest, LaysOutTextsChangedAfterConstruction) {
  MessageBox box("Message", "This is a message.", nullptr, nullptr, "OK");
  box.button1.SetText("Yes");
  box.button2.SetText("No");
  box.line1.SetText("Delete a rather long object name that widens the box ?");
  box.SetTitle("Delete object...");
  int result = -1;
  PopupFromRoot([&] { result = box.Popup(&root_); });
  script().Wait(1).Call([&] {
    EXPECT_STREQ(box.GetTitle(), "Delete object...");
    EXPECT_FALSE(box.button2.Hidden());
    EXPECT_TRUE(box.button3.Hidden());
    EXPECT_TRUE(box.line2.Hidden());
    EXPECT_GE(box.line1.x(), 0);
    EXPECT_LE(box.line1.x() + box.line1.w(), box.ClientWidth());
    // The buttons are centred in their row, beside each other.
    EXPECT_EQ(box.button1.x(), box.ClientWidth() - (box.button2.x() + box.button2.w()));
    EXPECT_LE(box.button1.x() + box.button1.w(), box.button2.x());
    EXPECT_GT(box.button1.y(), box.line1.y() + box.line1.h());
    EXPECT_LE(box.button1.y() + box.button1.h(), box.ClientHeight());
    EXPECT_FALSE(box.HasFlag(MAS::W_RESIZABLE));
  });
  ClickOn(box.button2);
  Run();
  EXPECT_EQ(result, 2);
}

}  // namespace
