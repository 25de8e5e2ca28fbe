// A dialog owns nothing but references to the widgets added to it; it draws
// them in the order they were added and hands them the mouse and the keys.
// Execute() runs a root dialog's modal loop; Popup() runs a dialog modally
// over a running one, whose widgets keep ticking and drawing meanwhile.
// Popup() is the one way in: a dialog readies itself in BeforePopup(), so a
// call through any base class runs the dialog's own setup. The selectors'
// Popup() only turns this result into what they return.
#pragma once

#include <vector>

#include "kit/widget.h"

namespace MAS {

// The pointer as of the kit's last poll, relative to a dialog's client area.
// b is Allegro's mouse_b: bit 0 left, bit 1 right, bit 2 middle.
struct Mouse {
  int x = 0;
  int y = 0;
  int b = 0;
  int shifts = 0;  // Allegro's KB_*_FLAG bits of the shift keys held, as of the same poll
};

// Popup's "keep this coordinate".
constexpr int KEEP = 32768;

class Dialog : public Widget {
 public:
  Dialog() = default;
  ~Dialog() override;

  void Add(Widget& widget);
  void Remove(Widget& widget);
  const std::vector<Widget*>& Children() const { return children_; }
  // Whether the widget is one of the children; safe to ask of a pointer to
  // a widget that may have been destroyed.
  bool Has(const Widget* widget) const;

  // Runs the modal loop until Close(); returns the result.
  //
  // A running dialog may be destroyed by a handler of another dialog, a
  // tick or the program's owner objects: its loop then ends and returns 0.
  // Its own widgets' handlers Close() it instead, since they run inside it.
  int Execute();
  // Runs this dialog modally over `parent` (which must be running), placed
  // at x, y (KEEP keeps a coordinate) once BeforePopup() has readied it;
  // returns the result.
  int Popup(Dialog* parent, int x = KEEP, int y = KEEP);
  // Ends the loop unless MsgClose() refuses.
  void Close();
  bool Running() const { return running_; }
  // Whether a popup runs over this dialog.
  bool Covered() const;

  virtual void HandleEvent(Widget& widget, int msg, int value = 0, int extra = 0);
  // A dialog's own shortcuts (Widget::MsgShortcut) are offered a key after
  // its widgets' and before the focused widget: keys that work wherever the
  // focus is, unless the dialog leaves them to the widget with it.
  //
  // A key that no widget used (neither as a shortcut nor with the focus);
  // true when the dialog used it. A popup closes on Escape and presses its
  // default button on Enter; a program's window takes its own keys here.
  virtual bool MsgKey(Key key);

  const Mouse& GetMouse() const { return mouse_; }
  Point GetMousePos() const { return {mouse_.x, mouse_.y}; }

  // Where the client area (the children's origin) starts inside the dialog.
  // A frame is ClientLeft() thick on the left, right and bottom sides and
  // ClientTop() thick on top.
  virtual int ClientLeft() const { return 0; }
  virtual int ClientTop() const { return 0; }
  int ClientWidth() const { return w() - 2 * ClientLeft(); }
  int ClientHeight() const { return h() - ClientTop() - ClientLeft(); }
  // Sets the outer size that gives a client area of w x h.
  void SetClientSize(int w, int h) { Resize(w + 2 * ClientLeft(), h + ClientTop() + ClientLeft()); }
  // The client area's origin on the screen.
  int ScreenX() const;
  int ScreenY() const;
  // The dialog's top-left corner, frame included, on the screen.
  int OuterScreenX() const { return ScreenX() - ClientLeft(); }
  int OuterScreenY() const { return ScreenY() - ClientTop(); }
  // A child's rectangle on the screen.
  int ScreenX(const Widget& child) const { return ScreenX() + child.x(); }
  int ScreenY(const Widget& child) const { return ScreenY() + child.y(); }

  Widget* Focus() const { return focus_; }
  void SetFocus(Widget* widget);
  // Enter that no widget used presses this one (a popup's default button).
  void SetDefault(Widget* widget) { default_ = widget; }

  // Repaint everything of this dialog at the next draw.
  void RedrawAll();
  bool NeedsRedrawAll() const { return redraw_all_; }
  void RedrawAllDone() { redraw_all_ = false; }
  // Repaint whatever lies in this screen rectangle at the next draw.
  void Invalidate(int sx, int sy, int w, int h);

  // Called by the loop once per tick with the newest input.
  void DispatchMouse(int screen_x, int screen_y, int buttons, int wheel);
  void DispatchKey(Key key);
  void UpdateMouse(int screen_x, int screen_y, int buttons);
  void UpdateShifts(int shifts) { mouse_.shifts = shifts; }
  // Called when a widget is hidden, disabled or removed: it loses the focus,
  // the mouse and any press it captured. A hidden or disabled default button
  // stays the default, to serve again once shown or enabled.
  void Forget(Widget& widget);

  void SetResult(int result) { result_ = result; }
  int Result() const { return result_; }

 protected:
  // Lays the dialog out or refreshes what it shows before Popup() places it
  // at x, y, which it may change (a window centres itself).
  virtual void BeforePopup(int& x, int& y);

  Widget* WidgetAt(Point client) const;
  void MoveFocus(int direction);

 private:
  friend class Loop;
  // Ends a captured press that will see no release.
  void CancelCapture();
  // Tells the widgets the pointer left and entered, p in client coordinates.
  void UpdateHover(Point p);
  // Tells the widget under the pointer that the pointer left it, for the
  // dialog is covered or closes: what lies on top shows its own cursor and
  // highlight, and the widget is told again once the dialog is on top.
  void LeaveHover();
  // Takes the focus away, telling no one, for the dialog is no longer shown.
  void DropFocus();

  std::vector<Widget*> children_;
  Widget* focus_ = nullptr;
  Widget* hover_ = nullptr;
  Widget* capture_ = nullptr;
  Widget* default_ = nullptr;
  Mouse mouse_;
  Point pointer_;  // the screen position mouse_ was taken from
  int last_buttons_ = 0;
  bool running_ = false;
  bool closing_ = false;
  bool redraw_all_ = true;
  int result_ = 0;
};

}  // namespace MAS
