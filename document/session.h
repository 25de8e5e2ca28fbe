// The editor's own state that is not the document: the undo history, crash
// recovery's bookkeeping, playback, the burst of presses (nudges, wheel
// notches), the paint colour, the tool and whether the user was told of a
// lost pink mask. One value for the editor's lifetime, set back as a new
// editor has it by reset(), at start-up (app/lifetime.h) and so before
// every test session.
// The preferences are not kept here: each is read from allegro.cfg when it
// is wanted (document/preferences.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/history.h"
#include "document/recovery_files.h"

// A recovery write going on on a thread of its own (commands/recovery.cpp).
struct RecoveryWrite;

// The paint tools, as their radios stand in the window.
enum class Tool { PEN, LINE, RECTANGLE, ELLIPSE, FILL, SELECT };

struct Session {
  History history;

  // Crash recovery (commands/recovery.h).
  struct Recovery {
    RecoveryFiles files;
    std::string startfailure;     // why recovery could not start, until reported
    std::string failure;          // why the last write failed, once reported; "" once one succeeds
    bool reporting = false;       // a failure's message is up
    bool ondisk = false;          // the recovery file holds a document
    uint64_t writtenversion = 0;  // the history's version last written
    long long writtenat = 0;      // the driver's milliseconds at the last write
    long long interval = 0;       // milliseconds between writes
    std::shared_ptr<RecoveryWrite> writing;  // a write going on, until its answer is taken
  } recovery;

  // Playback (commands/playback.h).
  struct Playback {
    bool on = false;
    long long startedat = 0;  // the kit's clock, in milliseconds
    int first = 0, length = 1;
    int fps = 1;
    int shown = -1;       // the frame last shown
    int lastbuttons = 0;  // the main window's mouse buttons at the last tick
  } playback;

  // A burst of presses: arrow-key nudges, wheel notches (commands/burst.h).
  struct Burst {
    bool going = false;
    long long lastpress = 0;  // the kit's clock, in milliseconds
  } burst;

  // Single-bitmap mode's tools.
  struct Paint {
    int color = 0;  // the tools' colour, an Allegro colour value
    Tool tool = Tool::PEN;
    // A mask that could not be made is told about once, until one is made again.
    enum class MaskLost { no, untold, told } masklost = MaskLost::no;
  } paint;

  // Everything but the history's steps as a new editor has it; the paint
  // colour black in the screen's colour depth. The recovery files stay
  // (recovery starts and stops them), and the history is reset by the
  // editor once its window stands.
  void reset();
};

extern Session session;
