/*
 * Drags out a shape from the pressed point to the pointer and paints it only on release. The
 * optional shape is the whole state: press fills it, follow moves its second corner, and release,
 * leave or a lost picture empties it.
 */
#include "canvas/tools/shape_tool.h"

#include "canvas/paint.h"
#include "canvas/table.h"
#include "document/session.h"
#include "sprite/mask_color.h"

void ShapeTool::press(table&, const ToolPointer& p) {
  if (!p.picture) return;
  shape_ = Shape{kind_, p.shift, p.at.x, p.at.y, p.at.x, p.at.y};
}

bool ShapeTool::follow(table& canvas, const ToolPointer& p) {
  if (!p.picture) shape_.reset();
  if (!shape_) return false;
  shape_->x2 = p.at.x;
  shape_->y2 = p.at.y;
  shape_->filled = p.shift;
  canvas.Redraw();
  return true;
}

void ShapeTool::drag(table& canvas, const ToolPointer& p) { follow(canvas, p); }

void ShapeTool::release(table& canvas, const ToolPointer& p) {
  // follow returns true only with a picture under the pointer, so p.picture can be read below.
  if (!follow(canvas, p)) return;
  const int w = p.picture->w(), h = p.picture->h();
  Change change(shapename(*shape_));
  fitpaintlayer(w, h);
  paintstencil(shapestencil(*shape_, w, h), session.paint.color);
  shape_.reset();
}

void ShapeTool::drawover(MAS::Bitmap& comp, const Tile& picture, int x, int y, bool overmask, int background) {
  const int color = session.paint.color;
  // Only the pass that matches the paint colour draws the preview; a shape in the mask colour
  // shows as background.
  if (!shape_ || ismaskcolor(color) != overmask) return;
  drawstencil(comp, shapestencil(*shape_, picture.w(), picture.h()), x, y, overmask ? background : color);
}
