// Clips: the animations of a character (idle, walk, run) side by side in
// the document's frames, each a name and a range of frames. Ranges may
// overlap; names are unique, for engines look animations up by name.
#pragma once

#include <string>
#include <vector>

struct Clip {
  std::string name;
  int first = 0, last = 0;  // frames, first <= last
  bool operator==(const Clip& o) const { return name == o.name && first == o.first && last == o.last; }
};

// Why the clip cannot join the others, in words for a message, or "": no
// name, a name longer than 255 bytes or taken by another clip, frames
// outside 0..255, the first after the last.
std::string clipproblem(const std::vector<Clip>& clips, const Clip& clip);
// The index of the clip of that name; -1 when there is none.
int clipnamed(const std::vector<Clip>& clips, const std::string& name);
// The animations an engine's export plays: the clips chosen, else every
// clip of the document, else the range as one clip named "all".
std::vector<Clip> playedclips(const std::vector<Clip>& chosen, const std::vector<Clip>& documentclips, int start,
                              int finish);
