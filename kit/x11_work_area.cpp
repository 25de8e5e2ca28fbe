#include "kit/x11_work_area.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <vector>

namespace MAS {

namespace {

// The CARDINALs of a property of the root window; none when it is missing.
std::vector<long> RootCardinals(Display* display, const char* name) {
  std::vector<long> values;
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return values;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, LONG_MAX / 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* items = reinterpret_cast<const long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

std::optional<Rect> DesktopWorkArea() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  Rect area{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
  // Four numbers a desktop: x, y, width, height.
  const std::vector<long> areas = RootCardinals(display, "_NET_WORKAREA");
  const std::vector<long> current = RootCardinals(display, "_NET_CURRENT_DESKTOP");
  const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
  if (areas.size() >= 4 * (desktop + 1)) {
    const long* a = &areas[4 * desktop];
    area = {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3])};
  }
  XCloseDisplay(display);
  return area;
}

}  // namespace MAS
