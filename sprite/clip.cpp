/*
 * Tells whether a clip may join a list, finds a clip by its name and settles which clips an export
 * plays; the first leans on the second to catch a name already taken.
 */
#include "sprite/clip.h"

#include "sprite/tile.h"

namespace {

constexpr std::size_t kMaxClipName = 255;

}  // namespace

std::string clipproblem(const std::vector<Clip>& clips, const Clip& clip) {
  if (clip.name.empty()) return "a clip needs a name";
  if (clip.name.size() > kMaxClipName) return "a clip's name is at most 255 bytes long";
  // Names are compared byte for byte, so "Walk" and "walk" can stand together. A clip that is
  // still in the list clashes with itself.
  if (clipnamed(clips, clip.name) >= 0) return "a clip is named \"" + clip.name + "\" already";
  if (clip.first < 0 || clip.last < 0 || clip.first >= kFrames || clip.last >= kFrames)
    return "a clip's frames lie within 0 to 255";
  // Equal ends pass: 7 to 7 is one frame.
  if (clip.first > clip.last) return "the clip's first frame " + std::to_string(clip.first) + " comes after its last " +
                                     std::to_string(clip.last);
  return "";
}

int clipnamed(const std::vector<Clip>& clips, const std::string& name) {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<Clip> playedclips(const std::vector<Clip>& chosen, const std::vector<Clip>& documentclips, int start,
                              int finish) {
  if (!chosen.empty()) return chosen;
  if (!documentclips.empty()) return documentclips;
  return {{"all", start, finish}};
}
