/*
 * Rebuilds a writable document from a captured state, copying its values but sharing its pictures.
 */
#include "document/state_document.h"

#include <cstdio>

#include "sprite/rigging.h"

StateDocument::StateDocument(const DocumentState& captured) : state(captured) {
  document.x1 = state.range.x1;
  document.y1 = state.range.y1;
  document.x2 = state.range.x2;
  document.y2 = state.range.y2;
  document.framenames = *state.framenames;
  for (const auto& object : *state.objects) {
    Tile& t = document.addobject(object->name);
    object->values->copyto(t);
    // A path of kPathSize bytes or more is cut short, still terminated.
    std::snprintf(t.path, kPathSize, "%s", object->path.c_str());
    t.hasbitmap = object->picture != nullptr;
    t.ShareFrom(object->picture);
  }
  document.joints = state.extension->joints;
  document.clips = state.extension->clips;
  document.keptchunks = state.extension->keptchunks;
  // Comes last because it needs both the objects and the joints in place.
  fitjointstofields(document);
}
