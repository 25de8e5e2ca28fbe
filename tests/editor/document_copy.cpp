/*
 * Flattens the open document into plain vectors and strings, so that its state at two moments can
 * be compared by value. Take gathers it from the globals and the main window's lists, using
 * PixelsOf for pictures and paint. ForgetEmptyPaint can then even out blank paint before a
 * comparison.
 */
#include "document_copy.h"

#include <allegro.h>

#include "canvas/paint.h"
#include "commands/main_window.h"
#include "document/document.h"
#include "document/pinkmap.h"

std::vector<int> PixelsOf(const MAS::Bitmap& b) {
  std::vector<int> out;
  for (int y = 0; y < b.h(); ++y)
    for (int x = 0; x < b.w(); ++x) {
      const int c = b.GetPixel(x, y);
      out.insert(out.end(), {getr(c), getg(c), getb(c)});
    }
  return out;
}

DocumentCopy DocumentCopy::Take() {
  DocumentCopy d;
  for (int i = 0; i < tiles; ++i) {
    const Tile& t = *tile[i];
    ObjectCopy o{dlg->objlist.GetItemText(i), t.path, t.hasbitmap, t.w(), t.h(), PixelsOf(t), {}};
    // Six numbers per frame, so frame f starts at index 6 * f.
    for (int f = 0; f < kFrames; ++f)
      o.values.insert(o.values.end(), {t.x[f], t.y[f], t.angle[f], t.stretch[f], t.visible[f], t.flip[f]});
    d.objects.push_back(o);
  }
  for (int f = 0; f < kFrames; ++f) d.framenames.push_back(dlg->framelist.GetItemText(f));
  d.range = {exrange.x1, exrange.y1, exrange.x2, exrange.y2, exrange.start, exrange.finish};
  d.layer = PixelsOf(drawlayer);
  if (pinkmap.data) d.mask.assign(pinkmap.data, pinkmap.data + pinkmap.w * pinkmap.h);
  return d;
}

void DocumentCopy::ForgetEmptyPaint() {
  // Looks at whole pixels, three numbers each. One pixel other than 255, 0, 255, or one marked
  // cell, keeps both layer and mask.
  for (std::size_t i = 0; i < layer.size(); i += 3)
    if (layer[i] != 255 || layer[i + 1] != 0 || layer[i + 2] != 255) return;
  for (unsigned char cell : mask)
    if (cell) return;
  layer.clear();
  mask.clear();
}

// Reads six range entries, so the copy must come from Take.
std::ostream& operator<<(std::ostream& out, const DocumentCopy& d) {
  out << d.objects.size() << " objects:";
  for (const ObjectCopy& o : d.objects) out << " " << o.name << " (" << o.path << ", " << o.w << "x" << o.h << ")";
  return out << ", range " << d.range[0] << " " << d.range[1] << " " << d.range[2] << " " << d.range[3] << " "
             << d.range[4] << " " << d.range[5] << ", paint layer of " << d.layer.size() / 3 << " pixels";
}
