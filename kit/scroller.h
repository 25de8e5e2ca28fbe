// A scroll bar over `total` steps of which `visible` show at once; its
// position runs from 0 to total - visible. Horizontal when the widget is at
// least as wide as it is tall, vertical otherwise. The arrows at both ends
// step by one, the trough on either side of the thumb pages towards the
// pointer, and held arrows and troughs repeat; the thumb follows the pointer
// while dragged; with the focus, the arrow keys step, Page Up/Down page and
// Home/End go to the ends. Every change by the user reports EV_CHANGE with
// the new position.
//
// The arrows are never shorter than kMinArrow and the thumb never shorter
// than kMinThumb, so that even a scroller a few pixels thick can be hit.
#pragma once

#include "kit/auto_repeat.h"
#include "kit/oriented_widget.h"
#include "kit/press.h"

namespace MAS {

class Scroller : public OrientedWidget {
 public:
  void Setup(int x, int y, int w, int h, int key, int flags, int total, int visible, int pos);
  int GetPosition() const { return pos_; }
  // Clamped to 0 .. total - visible; reports nothing.
  void SetPosition(int pos);

  void Draw(Bitmap& canvas) override;
  void MsgTick() override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgLostcapture() override;
  void MsgMousemove(Point p) override;
  bool MsgWantfocus() override { return true; }
  bool MsgChar(Key key) override;
  // A step back (up or left) for each notch away from the user, as a list
  // scrolls.
  void MsgWheel(int steps) override;

 private:
  static constexpr int kMinArrow = 14;
  static constexpr int kMinThumb = 12;

  enum class Part { NONE, BACK_ARROW, FORWARD_ARROW, BACK_TROUGH, FORWARD_TROUGH, THUMB };

  int Range() const;  // the highest position
  int ArrowLength() const;
  int TrackLength() const { return Length() - 2 * ArrowLength(); }
  int ThumbLength() const;
  int ThumbStart() const;
  // The position that puts the thumb's leading edge at `thumb_start`.
  int PositionAt(int thumb_start) const;
  // How far a press on the trough moves.
  int Page() const;
  Part PartAt(Point p) const;

  // Acts on the held part once: steps, pages or nothing.
  void Act(Part part);
  void MoveTo(int pos);
  void Release();

  int total_ = 0, visible_ = 0, pos_ = 0;
  Part held_ = Part::NONE;
  Press press_;
  AutoRepeat repeat_;
  int grab_ = 0;  // where in the thumb the pointer holds it
};

}  // namespace MAS
