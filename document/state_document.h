// A state of the document (document/document_state.h) as the value a sprite
// file is written from, so that a save or an autosave can write it on a
// thread of its own while editing goes on. The objects' pictures are the
// state's own, shared rather than copied: the value holds the state, whose
// pictures never change, so it stays sound on any thread for as long as it
// lives, whatever the window's thread does to the document meanwhile.
#pragma once

#include "document/document_state.h"
#include "sprite/sprite_document.h"

struct StateDocument {
  // The joints are fitted to the objects' fields, which the canvas moves
  // them by, as the open document's are when it is written.
  explicit StateDocument(const DocumentState& state);
  StateDocument(const StateDocument&) = delete;
  StateDocument& operator=(const StateDocument&) = delete;

  const DocumentState state;
  SpriteDocument document;
};
