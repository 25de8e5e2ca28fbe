// The base of every control. A widget has a rectangle in its dialog's client
// coordinates, a set of state flags and a text; it reports to its dialog's
// HandleEvent and is painted by the kit whenever it was marked with Redraw().
//
// Mouse and keyboard messages come from the dialog that owns the widget:
// a press goes to the topmost enabled widget under the pointer, which then
// captures the mouse until the release; keys go to the widget with the focus.
#pragma once

#include <allegro.h>

#include <string>

#include "kit/pictures/bitmap.h"

namespace MAS {

class Dialog;
struct Skin;

// Event codes reported to Dialog::HandleEvent.
enum {
  EV_GOTFOCUS = 11,
  EV_LOSTFOCUS = 12,
  EV_GOTMOUSE = 13,
  EV_LOSTMOUSE = 14,
  EV_PRESS = 15,
  EV_RELEASE = 16,
  EV_ACTIVATE = 27,
  EV_CHANGE = 29,
  EV_CONTEXTMENU = 30,  // a right click asks for the widget's context menu
};

// Widget flags, as passed to Setup, are Allegro's dialog flags: D_EXIT (1,
// activating the widget closes its dialog), D_SELECTED (2), D_GOTFOCUS,
// D_GOTMOUSE, D_HIDDEN, D_DISABLED; and one of the kit's own:
enum {
  W_RESIZABLE = 0x80000,  // a window that can be resized by its corner
};

// Mouse cursors of the skin.
enum {
  MOUSE_CROSSHAIR = 1,
  MOUSE_TEXT = 2,
  MOUSE_MOVE = 3,
  MOUSE_NORMAL = 4,
  MOUSE_SIZE = 5,
};

struct Point {
  int x = 0;
  int y = 0;
};

// A key as the keyboard gave it: Allegro's scancode (KEY_*), the character
// it typed as a Unicode code point (0 for keys that type none; Ctrl with a
// letter types a control character, 1 for A up to 26 for Z), and Allegro's
// KB_*_FLAG shift bits.
struct Key {
  int scancode = 0;
  char32_t character = 0;
  int shifts = 0;
};

// The character Ctrl with a letter ('a' to 'z') types.
constexpr char32_t ControlCharacter(char letter) { return static_cast<char32_t>(letter - 'a' + 1); }

class Widget {
 public:
  Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

  void Setup(int x, int y, int w, int h, int key = 0, int flags = 0);
  void Shape(int x, int y, int w, int h);
  void Place(int x, int y);
  void Resize(int w, int h);
  int x() const { return x_; }
  int y() const { return y_; }
  int w() const { return w_; }
  int h() const { return h_; }
  bool Contains(Point p) const;  // p in the dialog's client coordinates

  bool HasFlag(int flag) const { return (flags_ & flag) != 0; }
  void SetFlag(int flag);
  void ClearFlag(int flag);

  void Hide();
  void Unhide();
  bool Hidden() const { return HasFlag(D_HIDDEN); }
  void Enable();
  void Disable();
  bool Disabled() const { return HasFlag(D_DISABLED); }
  virtual void Select();
  virtual void Deselect();
  bool Selected() const { return HasFlag(D_SELECTED); }
  // The dialog's focus, in a dialog no popup covers: the widget the keys
  // go to. A covered dialog keeps its focus for when the popup closes.
  bool HasFocus() const;
  bool HasMouse() const { return HasFlag(D_GOTMOUSE); }

  virtual void SetText(const char* text);
  const char* GetText() const { return text_.c_str(); }

  // Marks the widget to be painted after the current tick.
  void Redraw() { dirty_ = true; }
  bool NeedsRedraw() const { return dirty_; }
  void Drawn() { dirty_ = false; }

  void SetCursor(int cursor);
  Dialog* GetParent() const { return parent_; }
  void SetParent(Dialog* parent) { parent_ = parent; }
  const Skin& skin() const;

  // The pointer relative to this widget's top-left corner.
  Point MousePos() const;

  // Messages. Overrides call the base first.
  virtual void MsgStart() {}
  virtual void MsgTick() {}
  virtual void Draw(Bitmap& canvas);
  virtual void MsgLPress() {}
  virtual void MsgLRelease() {}
  virtual void MsgMPress() {}
  virtual void MsgMRelease() {}
  virtual void MsgRPress() {}
  virtual void MsgRRelease() {}
  virtual void MsgMousemove(Point) {}
  // The press this widget captured ends without a release: the widget was
  // hidden, disabled or removed, or its dialog stopped running. Whatever
  // the press held (a pushed look, a drag) lets go, reporting nothing.
  virtual void MsgLostcapture() {}
  virtual void MsgWheel(int) {}
  virtual void MsgGotmouse();
  virtual void MsgLostmouse();
  virtual bool MsgWantfocus() { return false; }
  virtual void MsgGotfocus();
  virtual void MsgLostfocus();
  // A key for the focused widget; true when the widget used it.
  virtual bool MsgChar(Key) { return false; }
  // A key offered to every shown and enabled widget of the dialog before
  // the focused one gets it, for keys that work wherever the focus is (a
  // menu bar's F10 and Alt+letter); true when the widget used it.
  virtual bool MsgShortcut(Key) { return false; }
  // Asked before the widget's dialog closes; false keeps it open.
  virtual bool MsgClose() { return true; }
  virtual void UpdateSize() {}

 protected:
  // Reports to the dialog's HandleEvent.
  void Notify(int msg, int value = 0, int extra = 0);
  // A double as an event's value: cut towards zero and held within int,
  // for a cast of a double beyond int is undefined.
  static int EventValue(double value);

  std::string text_;

 private:
  Dialog* parent_ = nullptr;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  int key_ = 0;
  int flags_ = 0;
  bool dirty_ = true;
};

}  // namespace MAS
