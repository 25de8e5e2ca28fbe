// Crash recovery as the editor does it: while the document is modified it
// is written every `autosave_seconds` ([cutout] in allegro.cfg, 60 by
// default) to a recovery file of this editor's own; a clean end, a save and
// a discard remove it. At start, documents left by editors that did not end
// cleanly are offered back.
#pragma once

// Takes this editor's place in the recovery folder; a failure is reported
// once the window shows, and editing goes on without recovery.
void startrecovery();
// When the window first shows: reports a failed start, and asks about each
// document left by an editor that did not end ("Restore the unsaved
// animation from ...?"), until one is restored; true once one is.
bool offerrecovery();
// At every tick: writes the modified document when it is due, removes the
// recovery file once the document is no longer modified.
void autosave();
// A clean end: every recovery file of this editor goes.
void stoprecovery();
