#include "kit/allegro_driver.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "kit/skin.h"
#include "kit/window_scale.h"
#include "kit/x11_events.h"
#include "kit/x11_work_area.h"

namespace MAS {

namespace {

// Written from Allegro's handlers of the window's events; the callbacks do
// nothing else, everything else happens in the modal loop.
std::atomic<bool> close_pressed{false};
// Buttons pressed since the last poll, in mouse_b's bits. A click shorter
// than a tick is over before the poll sees mouse_b; with these bits the loop
// still sees the button down for one tick, and up at the next.
std::atomic<int> pressed_since_poll{0};

void CloseButton() { close_pressed.store(true); }

// Keys as they were typed, each with the shift keys held at that moment:
// by the next poll a quick Shift+Left may have let Shift go again. The
// callback takes every key out of Allegro's own buffer.
constexpr size_t kMaxTypedKeys = 256;
std::mutex typed_mutex;
std::vector<Key> typed_keys;

int NoteKey(int character, int* scancode) {
  std::lock_guard<std::mutex> lock(typed_mutex);
  if (typed_keys.size() < kMaxTypedKeys)
    typed_keys.push_back({*scancode, static_cast<char32_t>(character), key_shifts});
  *scancode = 0;
  return 0;
}

// Whether Escape was typed since the last tick. It is taken away: the
// Escape that stopped a wait does nothing more.
bool TakeEscape() {
  std::lock_guard<std::mutex> lock(typed_mutex);
  const auto escape =
      std::find_if(typed_keys.begin(), typed_keys.end(), [](const Key& k) { return k.scancode == KEY_ESC; });
  if (escape == typed_keys.end()) return false;
  typed_keys.erase(escape);
  return true;
}

void NoteMousePresses(int flags) {
  int pressed = 0;
  if (flags & MOUSE_FLAG_LEFT_DOWN) pressed |= 1;
  if (flags & MOUSE_FLAG_RIGHT_DOWN) pressed |= 2;
  if (flags & MOUSE_FLAG_MIDDLE_DOWN) pressed |= 4;
  if (pressed) pressed_since_poll.fetch_or(pressed);
}
END_OF_FUNCTION(NoteMousePresses)

AllegroDriver the_allegro_driver;

// A hundred ticks of nothing (two seconds at 50 a second) before the loop naps, so that anything timed by
// ticks over a shorter while (a caret's blink, a button's repeat, a slow
// animation's next frame) shows as often as it did; then it wakes at most
// every fourth tick.
constexpr int kQuietTicksBeforeNapping = 100;
constexpr int kNapTicks = 4;
Driver* current = &the_allegro_driver;

}  // namespace

Driver& CurrentDriver() { return *current; }
void UseDriver(Driver* driver) { current = driver ? driver : &the_allegro_driver; }

Error AllegroDriver::InstallSystem() {
  // Without a display Allegro fails here with no message of its own; what
  // the user lacks is a screen to show a graphics mode on.
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return Error::GFX;
  return Error::NONE;
}

Error AllegroDriver::OpenScreen(const Settings& s) {
  if (install_keyboard() != 0) return Error::KEYBOARD;
  if (install_mouse() < 0) return Error::MOUSE;
  LOCK_VARIABLE(pressed_since_poll);
  LOCK_FUNCTION(NoteMousePresses);
  mouse_callback = NoteMousePresses;
  keyboard_ucallback = NoteKey;
  set_color_depth(s.color_depth);
  width_ = s.screen_width;
  height_ = s.screen_height;
  fullscreen_ = s.fullscreen;
  // A window too large for the display to open is better shown unmagnified
  // than not at all.
  int scale = Resolve(s.scale);
  if (Error e = SetMode(scale)) {
    if (scale == 1 || SetMode(1)) return e;
    scale = 1;
  }
  if (!picture_.Create(width_, height_, scale)) return Error::MEMORY;
  tick_ = std::chrono::microseconds(1000000 / s.logic_fps);
  set_close_button_callback(CloseButton);
  next_tick_ = std::chrono::steady_clock::now();
  TakeOverWindowEvents();
  clipboard_.Open();
  return Error::NONE;
}

int AllegroDriver::Resolve(int scale) const {
  // A factor kept from a larger screen: as large as fits this one. The
  // choice itself stays kept for the next.
  if (scale != kAutoScale) return std::min(scale, LargestScale());
  if (fullscreen_) return 1;
  const std::optional<Rect> area = DesktopWorkArea();
  return area ? FittingScale(width_, height_, area->w, area->h) : 1;
}

int AllegroDriver::LargestScale() const {
  if (fullscreen_) return kMaxScale;
  const std::optional<Rect> area = DesktopWorkArea();
  return area ? FittingScale(width_, height_, area->w, area->h) : kMaxScale;
}

Error AllegroDriver::SetMode(int scale) {
  const int card = fullscreen_ ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
  return set_gfx_mode(card, width_ * scale, height_ * scale, 0, 0) == 0 ? Error::NONE : Error::GFX;
}

Error AllegroDriver::SetScale(int scale) {
  const int wanted = Resolve(scale);
  const int before = picture_.Scale();
  if (wanted == before) return Error::NONE;
  // The picture grows first: without the memory for it the window stays.
  if (!picture_.SetScale(wanted)) return Error::MEMORY;
  Error e = SetMode(wanted);
  // A failed mode leaves no screen at all: the old window comes back, or
  // there is nothing left to show the program in.
  if (e && (!picture_.SetScale(before) || SetMode(before))) Error(Error::GFX).Report();
  // Setting the mode puts a pointer that lies over the window in its
  // middle; it goes back over what it pointed at. (Allegro leaves alone a
  // pointer that a smaller window no longer lies under.)
  const int now = picture_.Scale();
  position_mouse(pointer_x_ * now + now / 2, pointer_y_ * now + now / 2);
  Send({{0, 0, SCREEN_W, SCREEN_H}});
  return e;
}

void AllegroDriver::Uninstall() {
  picture_.Destroy();
  mouse_callback = nullptr;
  keyboard_ucallback = nullptr;
  {
    std::lock_guard<std::mutex> lock(typed_mutex);
    typed_keys.clear();
  }
  set_close_button_callback(nullptr);
  clipboard_.Close();
  allegro_exit();
}

int AllegroDriver::ScreenWidth() const { return width_; }
int AllegroDriver::ScreenHeight() const { return height_; }

Input AllegroDriver::NextTick(const char*) {
  using std::chrono::steady_clock;
  // The loop sleeps to the next tick rather than being woken by a timer
  // thread: an idle editor costs one wake-up a tick, and nothing between.
  // A slow tick is not made up for: the loop stays responsive instead.
  next_tick_ = std::max(next_tick_ + tick_, steady_clock::now());
  const bool quiet = !presented_ && last_input_.keys.empty() && last_input_.mouse_b == 0 && !last_input_.close_requested;
  quiet_ticks_ = quiet ? quiet_ticks_ + 1 : 0;
  presented_ = false;
  if (quiet_ticks_ >= kQuietTicksBeforeNapping) {
    // Nothing has happened for a while: the loop sleeps several ticks, or
    // until the window has an event, so an idle editor wakes seldom while a
    // key or the pointer is still answered at once. Ticks that only count
    // time see one long tick; nothing drawn waits, since nothing is drawn.
    WaitForWindowEvents(next_tick_ + (kNapTicks - 1) * tick_);
    next_tick_ = std::max(next_tick_, steady_clock::now());
  } else {
    std::this_thread::sleep_until(next_tick_);
  }
  ReadWindowEvents();
  clipboard_.Serve();
  Input in;
  if (mouse_needs_poll()) poll_mouse();
  pointer_x_ = in.mouse_x = mouse_x / picture_.Scale();
  pointer_y_ = in.mouse_y = mouse_y / picture_.Scale();
  in.mouse_b = mouse_b | pressed_since_poll.exchange(0);
  in.mouse_z = mouse_z;
  if (keyboard_needs_poll()) poll_keyboard();
  {
    std::lock_guard<std::mutex> lock(typed_mutex);
    in.keys.swap(typed_keys);
  }
  in.shifts = key_shifts & (KB_SHIFT_FLAG | KB_CTRL_FLAG | KB_ALT_FLAG);
  in.close_requested = close_pressed.exchange(false);
  if (in.mouse_x != last_input_.mouse_x || in.mouse_y != last_input_.mouse_y || in.mouse_z != last_input_.mouse_z)
    quiet_ticks_ = 0;
  last_input_ = in;
  return in;
}

long long AllegroDriver::Milliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string AllegroDriver::ClipboardText() { return clipboard_.Text(); }

void AllegroDriver::SetClipboardText(const std::string& text) { clipboard_.SetText(text); }

ClipboardPicture AllegroDriver::AskClipboardPicture() { return clipboard_.Picture(TakeEscape); }

void AllegroDriver::SetClipboardImage(const std::string& png) { clipboard_.SetImage(png); }

void AllegroDriver::Present(BITMAP* composed, const std::vector<Rect>& changed, int cursor) {
  Send(picture_.Update(composed, changed, TheSkin().GetCursor(cursor), pointer_x_, pointer_y_));
}

void AllegroDriver::Send(const std::vector<Rect>& parts) {
  presented_ = true;
  acquire_screen();
  for (const Rect& r : parts) blit(picture_.Shown(), screen, r.x, r.y, r.x, r.y, r.w, r.h);
  release_screen();
  ReadWindowEvents();  // sends the picture on its way now, not at the next tick
}

void AllegroDriver::SetWindowTitle(const char* title) { set_window_title(title); }

}  // namespace MAS
