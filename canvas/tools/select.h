// The Select tool. A drag marks an area of the picture (a dashed outline);
// a click that does not move marks nothing, it only drops the area. A press
// on the piece pasted from the clipboard grabs it and a drag moves it; a
// press elsewhere puts it down and marks anew from there.
//
// The clipboard belongs to it, through the desktop's clipboard: Ctrl+C
// copies the area (the picture with the paint layer over it) as a picture,
// Ctrl+X copies and clears it, Delete clears it, Ctrl+V pastes the
// clipboard's picture, cut to the picture's size, floating at the area's
// corner (or the picture's top-left) and makes Select the tool; Enter puts
// the piece down and Escape lets go of the area and the piece. Each acts on
// the selected picture in single-bitmap mode, after putting a floating
// piece down. Only putting a piece down, cutting and clearing change the
// document, each as one step.
#pragma once

#include <optional>

#include "canvas/selection.h"
#include "canvas/tools/paint_tool.h"

class SelectTool : public PaintTool {
 public:
  void press(table& canvas, const ToolPointer& p) override;
  void drag(table& canvas, const ToolPointer& p) override;
  void release(table& canvas, const ToolPointer& p) override;
  // Puts a floating piece down and lets go of the area.
  void leave() override;
  void drawover(MAS::Bitmap& comp, const Tile& picture, int x, int y, bool overmask, int background) override;
  void drawzoomed(MAS::Bitmap& canvas, const Tile& picture, int x, int y, int zoom) override;

  // Carries out the tool's keys, whichever tool is chosen (Ctrl+V chooses
  // this one); false for any other key, and for Delete, Enter and Escape
  // when there is nothing for them to act on.
  bool key(table& canvas, const MAS::Key& key) override;

  // The marked area and the floating piece.
  const Selection& selection() const { return selection_; }

 private:
  // Puts the floating piece down on the paint layer of the selected picture,
  // as the step "paste": its pixels cover the layer, its transparent ones
  // leave it, and the pink mask under its covering pixels is unmarked, so
  // the piece shows as it was copied. The part of the picture it covers
  // becomes the marked area.
  void putdown();
  // The marked area on the selected picture, once a floating piece is put
  // down; nothing when none is marked.
  std::optional<PictureRect> markedarea();
  void copy();
  // Clears `area` to the mask colour, as the step `name`: the layer's paint
  // goes and the pink mask is marked, so the pixels vanish once merged.
  void clear(const PictureRect& area, const char* name);
  void paste();
  // Follows the drag: the piece moves, or the area grows.
  void follow(table& canvas, const ToolPointer& p);

  Selection selection_;
  enum class Drag { NONE, MARKING, MOVING } drag_ = Drag::NONE;
  MAS::Point anchor_;  // where the marking began, or the grabbed pixel of the piece
};
