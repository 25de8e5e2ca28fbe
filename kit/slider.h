// A handle on a track between a minimum and a maximum, in whole steps of 1
// counted from the minimum. Horizontal when the widget is at least as wide as
// it is tall, with the maximum on the right; vertical otherwise, with the
// maximum at the top. Pressing the track brings the handle under the pointer;
// the handle follows the pointer until the release, wherever it goes. Every
// change by the user reports EV_CHANGE with the position cut to an int.
// The keys move it when it has the focus.
#pragma once

#include "kit/oriented_widget.h"

namespace MAS {

class Slider : public OrientedWidget {
 public:
  void Setup(int x, int y, int w, int h, int key, int flags, double min, double max, double pos);
  double GetPosition() const { return pos_; }
  // Clamped to the range; reports nothing.
  void SetPosition(double pos);

  void Draw(Bitmap& canvas) override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgLostcapture() override;
  void MsgMousemove(Point p) override;
  bool MsgWantfocus() override { return true; }
  // Arrow keys step towards the maximum (Right, Up) or the minimum (Left,
  // Down); Page Up/Down step a tenth of the range; Home and End go to the
  // minimum and the maximum.
  bool MsgChar(Key key) override;
  // A step towards the maximum for each notch away from the user.
  void MsgWheel(int steps) override;

 private:
  static constexpr double kStep = 1;

  int HandleLength() const;
  int Travel() const { return Length() - HandleLength(); }
  int HandleStart() const;
  // The position that puts the handle's leading edge at `handle_start`.
  double PositionAt(int handle_start) const;
  void MoveTo(double pos);
  void StopDragging();

  double min_ = 0, max_ = 0, pos_ = 0;
  bool dragging_ = false;
  int grab_ = 0;  // where in the handle the pointer holds it
};

}  // namespace MAS
