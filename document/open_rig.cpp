#include "document/open_rig.h"

#include <utility>

#include "document/document.h"
#include "sprite/rigging.h"

namespace {

// Lends the editor's objects and joints to a SpriteDocument and takes the
// joints back at the end, so that no call copies 256 frames of poses.
class Lent {
 public:
  Lent() {
    for (int i = 0; i < tiles; ++i) {
      document.tiles.push_back(tile[i]);
      document.names.push_back(objectnames[i]);
    }
    document.joints = std::move(extension.joints);
  }
  ~Lent() { extension.joints = std::move(document.joints); }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;

  SpriteDocument document;
};

}  // namespace

bool hasjoints() { return !extension.joints.empty(); }

std::string rig(const std::function<std::string(SpriteDocument&)>& action) {
  Lent lent;
  return action(lent.document);
}

void readrig(const std::function<void(const SpriteDocument&)>& reader) {
  Lent lent;
  reader(lent.document);
}

void fitjoints() {
  Lent lent;
  fitjointstofields(lent.document);
}
