// A number field with an up and a down arrow. An arrow click (repeated
// while held) or the Up and Down keys move the position by one step within
// the range and report EV_CHANGE with the signed step. A number typed into
// the field is applied on Enter or when the focus leaves, rounded to the
// step's decimals and clamped; if that changes the position it reports
// EV_CHANGE with the change cut to an int. Text that is no number is
// replaced by the position again. Enter then goes on to the dialog, which
// presses a popup's default button.
#pragma once

#include <string>

#include "kit/auto_repeat.h"
#include "kit/line_editor.h"
#include "kit/press.h"
#include "kit/widget.h"

namespace MAS {

class SpinBox : public Widget {
 public:
  void Setup(int x, int y, int w, int h, int key, int flags, double min, double max, double pos, double step);
  double GetPosition() const { return pos_; }
  // Clamped to the range; reports nothing.
  void SetPosition(double pos);
  // Takes the number in the text as the position, as SetPosition does;
  // other text leaves the position as it is.
  void SetText(const char* text) override;
  // Applies the number typed into the field now, as Enter does.
  void Commit();

  void Draw(Bitmap& canvas) override;
  void MsgTick() override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgLostcapture() override;
  void MsgMousemove(Point p) override;
  bool MsgWantfocus() override { return true; }
  void MsgGotfocus() override;
  void MsgLostfocus() override;
  bool MsgChar(Key key) override;
  // A step up for each notch away from the user, as the up arrow.
  void MsgWheel(int steps) override;

 private:
  static constexpr int kPadding = 3;
  static constexpr int kMaxDigits = 24;

  enum class Part { NONE, FIELD, UP, DOWN };

  int ArrowWidth() const;
  int FieldWidth() const { return w() - ArrowWidth(); }
  int ViewWidth() const { return FieldWidth() - 2 * kPadding; }
  Part PartAt(Point p) const;
  // Digits after the point that the step needs, at most six.
  int Decimals() const;
  // A value as the field shows it.
  std::string Formatted(double value) const;
  // Shows the position in the field.
  void ShowPosition();
  void Step(int direction);
  void Release();

  double min_ = 0, max_ = 0, pos_ = 0, step_ = 1;
  LineEditor editor_{text_};
  Part held_ = Part::NONE;
  Press press_;
  AutoRepeat repeat_;
};

}  // namespace MAS
