#include "kit/loop.h"

#include <allegro.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "kit/dialog.h"
#include "kit/driver.h"
#include "kit/error_report.h"
#include "kit/headless.h"
#include "kit/pictures/bitmap.h"
#include "kit/rect.h"
#include "kit/window.h"

namespace MAS {

namespace {

std::vector<Dialog*> stack;
BITMAP* composed = nullptr;
int pointer_x = 0, pointer_y = 0;
int cursor = MOUSE_NORMAL;
int last_z = 0;
// Where the pointer was when the screen was last shown: the cursor is part
// of the shown picture, so a moving pointer needs showing even when nothing
// else changed.
int shown_x = -1, shown_y = -1;

// `changed`: the parts of the composed screen painted since it was last shown.
void Show(const std::vector<Rect>& changed) {
  CurrentDriver().Present(composed, changed, cursor);
  shown_x = pointer_x;
  shown_y = pointer_y;
}

Rect ScreenRect() { return {0, 0, composed->w, composed->h}; }

Rect OuterRect(const Dialog& d) { return {d.OuterScreenX(), d.OuterScreenY(), d.w(), d.h()}; }

// Paints one widget (or a dialog's own frame) into the dirty parts of the
// composed screen. The widget draws on a bitmap of its own size that starts
// as a copy of what lies beneath, so widgets that leave pixels alone (labels
// on a panel) look transparent.
void Paint(Widget& w, const Rect& where, const std::vector<Rect>& dirty, const Rect& clip) {
  if (where.w <= 0 || where.h <= 0) return;
  bool touched = false;
  for (const Rect& r : dirty)
    if (r.Overlaps(where) && r.Overlaps(clip)) touched = true;
  if (!touched) return;
  // A widget too large for a bitmap is left unpainted.
  BITMAP* surface = CreateMemoryBitmap(where.w, where.h);
  if (!surface) return;
  blit(composed, surface, where.x, where.y, 0, 0, where.w, where.h);
  {
    Bitmap canvas(surface);
    w.Draw(canvas);
  }
  for (const Rect& r : dirty) {
    Rect part = r.Intersect(where).Intersect(clip);
    if (part.w > 0 && part.h > 0)
      blit(surface, composed, part.x - where.x, part.y - where.y, part.x, part.y, part.w, part.h);
  }
  destroy_bitmap(surface);
}

// The dirty parts that the dialog at `level` shows: a part that lies
// wholly within a window above it is left alone, for a window paints the
// whole of its rectangle. A popup that changes at every tick (a progress
// bar) then costs the windows beneath nothing: the canvas under it is not
// composed anew each time, nor drawn with Allegro's stretch while a job on
// another thread may be using it.
std::vector<Rect> ShownAt(size_t level, const std::vector<Rect>& dirty) {
  std::vector<Rect> shown;
  for (const Rect& r : dirty) {
    bool hidden = false;
    for (size_t above = level + 1; above < stack.size(); ++above) {
      if (!stack[above] || !dynamic_cast<const Window*>(stack[above])) continue;
      const Rect covered = r.Intersect(OuterRect(*stack[above]));
      if (covered.w == r.w && covered.h == r.h) hidden = true;
    }
    if (!hidden) shown.push_back(r);
  }
  return shown;
}

// Screen areas to repaint whatever widgets stand there: what a widget left
// when it was hidden, moved or removed.
std::vector<Rect> invalid;

void Compose() {
  std::vector<Rect> dirty;
  dirty.swap(invalid);
  const Rect screen = ScreenRect();
  for (Dialog* d : stack) {
    if (!d) continue;
    if (d->NeedsRedrawAll() || d->NeedsRedraw()) {
      dirty.push_back(OuterRect(*d).Intersect(screen));
      d->RedrawAllDone();
      d->Drawn();
    }
    for (Widget* c : d->Children()) {
      if (c->NeedsRedraw() && !c->Hidden()) dirty.push_back({d->ScreenX(*c), d->ScreenY(*c), c->w(), c->h()});
    }
  }
  for (Rect& r : dirty) r = r.Intersect(screen);
  dirty.erase(std::remove_if(dirty.begin(), dirty.end(), [](const Rect& r) { return r.Empty(); }), dirty.end());
  for (size_t level = 0; level < stack.size(); ++level) {
    Dialog* d = stack[level];
    if (!d) continue;
    const std::vector<Rect> shown = ShownAt(level, dirty);
    // The root dialog is painted by its children (a ClearScreen); a popup
    // paints its own frame under its children.
    Rect outer = OuterRect(*d);
    if (d != stack.front()) Paint(*d, outer, shown, screen);
    Rect client = d == stack.front() ? screen : Rect{d->ScreenX(), d->ScreenY(), d->ClientWidth(), d->ClientHeight()};
    client = client.Intersect(screen);
    for (Widget* c : std::vector<Widget*>(d->Children())) {
      if (c->Hidden()) {
        c->Drawn();
        continue;
      }
      Paint(*c, {d->ScreenX(*c), d->ScreenY(*c), c->w(), c->h()}, shown, client);
      c->Drawn();
    }
  }
  if (!dirty.empty() || pointer_x != shown_x || pointer_y != shown_y) Show(dirty);
}

// Handlers may remove or destroy widgets that come later in the list, and
// destroy dialogs (whose entries then turn null): each is looked up again
// before it is called.
void Tick() {
  for (size_t level = 0; level < stack.size(); ++level) {
    Dialog* d = stack[level];
    if (!d) continue;
    d->MsgTick();
    for (Widget* c : std::vector<Widget*>(d->Children())) {
      if (stack[level] != d) break;
      if (d->Has(c)) c->MsgTick();
    }
  }
}

// Shows what ended a handler. The dialogs beneath the box keep ticking: one
// that fails again meanwhile adds no box of its own.
bool reporting = false;

void Report(const std::exception& error) {
  if (reporting) return;
  reporting = true;
  struct Reported {
    ~Reported() { reporting = false; }
  } reported;
  // Without memory even for the box, the error goes unsaid, and the loop on.
  try {
    ShowError(error);
  } catch (const std::bad_alloc&) {
  }
}

// Every handler the loop calls runs here: an exception ends what the handler
// was doing, not the program. The dialogs and what they show stay as the
// handler left them, and the loop goes on. A test's script running out still
// ends the loop.
template <class Handlers>
void Guarded(Handlers&& handlers) {
  try {
    handlers();
  } catch (const ScriptExhausted&) {
    throw;
  } catch (const std::exception& error) {
    Report(error);
  }
}

void CloseAll() {
  for (size_t level = stack.size(); level-- > 0;)
    if (Dialog* d = stack[level]) d->Close();
}

}  // namespace

const std::vector<Dialog*>& Loop::Stack() { return stack; }
int Loop::PointerX() { return pointer_x; }
int Loop::PointerY() { return pointer_y; }
BITMAP* Loop::Screen() { return composed; }

void Loop::Invalidate(int x, int y, int w, int h) {
  if (w > 0 && h > 0) invalid.push_back({x, y, w, h});
}

void Loop::SetCursor(int c) {
  if (c == cursor) return;
  cursor = c;
  if (composed) Show({});
}

void Loop::CreateScreen(int w, int h) {
  DestroyScreen();
  composed = create_bitmap(w, h);
  clear_to_color(composed, makecol(0, 0, 0));
  // A newly installed driver's wheel starts at 0: the last position of an
  // earlier one would turn into a wheel step at the first tick.
  last_z = 0;
}

void Loop::DestroyScreen() {
  if (composed) destroy_bitmap(composed);
  composed = nullptr;
}

void Loop::Abandon(const Dialog& dialog) {
  for (Dialog*& d : stack)
    if (d == &dialog) d = nullptr;
  Invalidate(dialog.OuterScreenX(), dialog.OuterScreenY(), dialog.w(), dialog.h());
}

bool Loop::Run(Dialog& dialog) {
  if (stack.empty() && dialog.w() == 0 && dialog.h() == 0)
    dialog.Shape(0, 0, CurrentDriver().ScreenWidth(), CurrentDriver().ScreenHeight());
  // The dialog this one covers loses its focus ring and the pointer meanwhile.
  if (!stack.empty() && stack.back()) {
    if (stack.back()->Focus()) stack.back()->Focus()->Redraw();
    stack.back()->LeaveHover();
  }
  stack.push_back(&dialog);
  const size_t level = stack.size() - 1;
  // Once a handler has destroyed the dialog, nothing here may touch it.
  auto gone = [level] { return stack[level] == nullptr; };
  auto running = [&] { return !gone() && !dialog.closing_; };
  // A test's script may run out inside the loop: the stack must not keep a
  // dialog that the unwinding is about to destroy.
  struct Unwind {
    size_t level;
    ~Unwind() {
      if (Dialog* d = stack[level]) {
        d->CancelCapture();
        d->LeaveHover();
        d->running_ = false;
      }
      stack.pop_back();
      for (Dialog* below : stack)
        if (below) below->RedrawAll();
      // A press that closed the popup (one outside a popup menu) belongs to
      // it: the dialog below sees the button only once it is pressed anew.
      if (!stack.empty() && stack.back()) stack.back()->last_buttons_ |= stack.back()->mouse_.b;
      if (!stack.empty() && !std::uncaught_exceptions()) Compose();
    }
  } unwind{level};
  dialog.running_ = true;
  dialog.closing_ = false;
  dialog.last_buttons_ = 0;
  dialog.RedrawAll();
  dialog.UpdateMouse(pointer_x, pointer_y, 0);
  Guarded([&] {
    for (Widget* c : std::vector<Widget*>(dialog.Children()))
      if (dialog.Has(c)) c->MsgStart();
    dialog.MsgStart();
  });
  if (gone()) return false;
  if (!dialog.Focus()) dialog.MoveFocus(1);
  // Buttons held when the popup opens belong to the click that opened it.
  bool wait_for_release = stack.size() > 1;

  Compose();
  while (running()) {
    std::string title = dialog.GetText();
    Input in = CurrentDriver().NextTick(title.c_str());
    pointer_x = in.mouse_x;
    pointer_y = in.mouse_y;
    Guarded([&] {
      if (in.close_requested) CloseAll();
      if (running()) {
        for (Dialog* d : stack)
          if (d && d != &dialog) d->UpdateMouse(pointer_x, pointer_y, in.mouse_b);
        for (Dialog* d : stack)
          if (d) d->UpdateShifts(in.shifts);
        int buttons = in.mouse_b;
        if (wait_for_release) {
          if (buttons == 0) wait_for_release = false;
          buttons = 0;
        }
        int wheel = in.mouse_z - last_z;
        last_z = in.mouse_z;
        dialog.DispatchMouse(pointer_x, pointer_y, buttons, wheel);
        for (const Key& k : in.keys) {
          if (!running()) break;
          dialog.DispatchKey(k);
        }
      }
      Tick();
    });
    Guarded(Compose);
  }
  return !gone();
}

}  // namespace MAS
