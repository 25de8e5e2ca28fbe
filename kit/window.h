// A window is a dialog in a frame: a title bar on top with a close box at its
// right, a thin border on the other sides. It is dragged by its title bar,
// closed by its close box and, while it has W_RESIZABLE (the default),
// resized by its bottom-right corner. Its children are placed in the client
// area inside the frame.
#pragma once

#include "kit/dialog.h"
#include "kit/press.h"

namespace MAS {

class Window : public Dialog {
 public:
  static constexpr int kBorder = 5;
  static constexpr int kTitleHeight = 20;

  Window();

  void SetTitle(const char* title) { SetText(title); }
  const char* GetTitle() const { return GetText(); }

  // The smallest outer size the corner can drag the window to.
  void SetMinSize(int w, int h);

  int ClientLeft() const override { return kBorder; }
  int ClientTop() const override { return kTitleHeight; }

  void Draw(Bitmap& canvas) override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgMousemove(Point p) override;
  void MsgLostcapture() override;

 protected:
  // A window still unplaced and popped up with KEEP is centred on the screen.
  void BeforePopup(int& x, int& y) override;

 private:
  enum class Grab { NONE, TITLE, CORNER, CLOSE_BOX };

  bool InCloseBox(Point p) const;
  bool InCorner(Point p) const;
  // Reshapes a running window and repaints what it uncovered.
  void Reshape(int x, int y, int w, int h);
  void DrawCloseBox(Bitmap& canvas) const;
  // Lets go of the title bar, the corner or the close box.
  void EndGrab();

  Grab grab_ = Grab::NONE;
  Point grab_at_;  // where the press was, relative to the window
  int grab_w_ = 0, grab_h_ = 0;
  Press close_press_;
  int min_w_ = 64;
  int min_h_ = 48;
};

}  // namespace MAS
