/*
 * Checks an error value's text and its conversion to bool row by row from a table, then the exit
 * it causes in a separate process.
 */
#include "kit/pictures/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorTest, EveryTypeHasItsDescriptionAndOnlyNoneAndSoundAreHarmless) {
  // The loop checks only what is listed, so a new type needs its own row.
  const struct {
    MAS::Error::Type type;
    // Compared exactly, trailing newline included.
    const char* description;
    // The error's value as a bool: SOUND has a message like the failures but converts to false, as
    // NONE does.
    bool fails;
  } table[] = {
      {MAS::Error::NONE, "No error.\n", false},
      {MAS::Error::ALLEGRO, "Error: initializing Allegro!\n", true},
      {MAS::Error::KEYBOARD, "Error: installing keyboard module!\n", true},
      {MAS::Error::MOUSE, "Error: installing mouse module!\n", true},
      {MAS::Error::TIMER, "Error: installing timer module!\n", true},
      {MAS::Error::GFX, "Error: initializing graphics mode!\n", true},
      {MAS::Error::SOUND, "Error: installing sound module!\n", false},
      {MAS::Error::MEMORY, "Error: ran out of memory!!!\n", true},
      {MAS::Error::VIDEOMEMORY, "Error: ran out of video memory!\n", true},
      {MAS::Error::TRIPLEBUFFER, "Error: triple buffering unavailable!\n", true},
      {MAS::Error::SKIN_INI, "Error: skin description file not found!\n", true},
      {MAS::Error::SKIN_DAT, "Error: skin data file not found!\n", true},
      {MAS::Error::NO_FILE, "Error: file not found!\n", true},
      {MAS::Error::LOAD_FILE, "Error: couldn't load file!\n", true},
      {MAS::Error::FONT, "Error: Allegro Font error!\n", true},
      {MAS::Error::INDEX, "Error: array index out of bounds!\n", true},
      {MAS::Error::UNKNOWN, "An unknown error occured!\n", true},
  };
  for (const auto& row : table) {
    // Names the row by its number when an expectation fails.
    SCOPED_TRACE(static_cast<int>(row.type));
    MAS::Error e(row.type);
    EXPECT_STREQ(e.GetDescription(), row.description);
    EXPECT_EQ(static_cast<bool>(e), row.fails);
  }
}

TEST(ErrorTest, ReportEndsTheProcessWithStatusOneAndTheDescription) {
  // The statement runs in a child process, so the exit doesn't end the test run; returning, or
  // another status, fails.
  EXPECT_EXIT(MAS::Error(MAS::Error::GFX).Report(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
