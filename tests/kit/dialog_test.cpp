#include <gtest/gtest.h>

#include "kit/dialog.h"
#include "kit_session.h"

namespace {

using MAS::Dialog;
using MAS::Widget;

class DialogTest : public KitSession {};

TEST_F(DialogTest, ScriptRunningOutFailsInsteadOfHanging) {
  Dialog d;
  EXPECT_THROW(d.Execute(), MAS::ScriptExhausted);
}

}  // namespace
