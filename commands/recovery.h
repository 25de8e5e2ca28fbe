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
// At every tick: starts writing the modified document when it is due, on
// a thread of its own, so that the window goes on ticking and the document
// can be edited meanwhile (the file holds the document as it was when the
// write began); takes the answer of a write once it is done; removes the
// recovery file once the document is no longer modified. A write never
// starts while another goes on.
void autosave();
// Waits until a write that goes on has returned; the next tick takes its
// answer.
void awaitautosave();
// A clean end: waits for a write that goes on, then every recovery file of
// this editor goes.
void stoprecovery();
