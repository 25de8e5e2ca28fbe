#include "kit/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <optional>
#include <string_view>

#include "kit/pictures/utf8.h"

namespace MAS {

namespace {

constexpr std::chrono::seconds kAnswerTime{1};

// Errors on the clipboard's connection are ignored: a program may close the
// window it asked us to answer to before the answer arrives. Errors on any
// other connection go to the handler there was before.
Display* clipboard_display = nullptr;
XErrorHandler previous_handler = nullptr;

int IgnoreClipboardErrors(Display* display, XErrorEvent* error) {
  if (display == clipboard_display) return 0;
  return previous_handler ? previous_handler(display, error) : 0;
}

// STRING is Latin-1: its bytes are the first 256 code points.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) text += EncodeUtf8(byte);
  return text;
}

std::string Utf8ToLatin1(std::string_view text) {
  std::string bytes;
  for (size_t pos = 0, length; pos < text.size(); pos += length) {
    char32_t c = DecodeUtf8(text, pos, &length);
    bytes += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return bytes;
}

}  // namespace

struct X11Clipboard::Connection {
  Display* display = nullptr;
  ::Window window = 0;  // unmapped; owns the selection and receives answers
  Atom clipboard = 0, utf8_string = 0, text_target = 0, targets = 0, incr = 0;
  Atom property = 0;  // where answers to our own requests arrive
  std::optional<XSelectionEvent> answer;  // to the last request, once it came

  // `copied` is what this program copied last, for the requests of others.
  void Serve(const std::string& copied);
  // The owner's text in the form `target`, or nothing when it has none or
  // does not answer in time.
  std::optional<std::string> Request(Atom target, const std::string& copied);
  void Answer(const XSelectionRequestEvent& request, const std::string& copied);
  // Puts the copied text on the requestor's property in the form asked;
  // false for a form we do not offer.
  bool Offer(const XSelectionRequestEvent& request, Atom property, const std::string& copied);
};

X11Clipboard::X11Clipboard() = default;
X11Clipboard::~X11Clipboard() { Close(); }

bool X11Clipboard::Open() {
  if (connection_) return true;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  auto c = std::make_unique<Connection>();
  c->display = display;
  c->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  c->clipboard = XInternAtom(display, "CLIPBOARD", False);
  c->utf8_string = XInternAtom(display, "UTF8_STRING", False);
  c->text_target = XInternAtom(display, "TEXT", False);
  c->targets = XInternAtom(display, "TARGETS", False);
  c->incr = XInternAtom(display, "INCR", False);
  c->property = XInternAtom(display, "MASKIT_PASTE", False);
  clipboard_display = display;
  previous_handler = XSetErrorHandler(IgnoreClipboardErrors);
  connection_ = std::move(c);
  return true;
}

void X11Clipboard::Close() {
  if (!connection_) return;
  XDestroyWindow(connection_->display, connection_->window);
  XCloseDisplay(connection_->display);
  XSetErrorHandler(previous_handler);
  clipboard_display = nullptr;
  connection_.reset();
}

void X11Clipboard::SetText(const std::string& text) {
  text_ = text;
  if (!connection_) return;
  XSetSelectionOwner(connection_->display, connection_->clipboard, connection_->window, CurrentTime);
  XFlush(connection_->display);
}

std::string X11Clipboard::Text() {
  if (!connection_) return text_;
  Connection& c = *connection_;
  ::Window owner = XGetSelectionOwner(c.display, c.clipboard);
  if (owner == c.window) return text_;
  if (owner == None) return "";
  // UTF-8 if the owner has it, else Latin-1.
  if (std::optional<std::string> text = c.Request(c.utf8_string, text_)) return *text;
  if (std::optional<std::string> text = c.Request(XA_STRING, text_)) return Latin1ToUtf8(*text);
  return "";
}

void X11Clipboard::Serve() {
  if (connection_) connection_->Serve(text_);
}

void X11Clipboard::Connection::Serve(const std::string& copied) {
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) Answer(event.xselectionrequest, copied);
    if (event.type == SelectionNotify) answer = event.xselection;
  }
}

std::optional<std::string> X11Clipboard::Connection::Request(Atom target, const std::string& copied) {
  answer.reset();
  XConvertSelection(display, clipboard, target, property, window, CurrentTime);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  for (Serve(copied); !answer; Serve(copied)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd events{ConnectionNumber(display), POLLIN, 0};
    poll(&events, 1, static_cast<int>(left.count()));
  }
  if (answer->property == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> text;
  // Text too large for one answer comes in pieces (INCR), which no line of
  // an edit box needs.
  if (data && format == 8 && type != incr) text = std::string(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

void X11Clipboard::Connection::Answer(const XSelectionRequestEvent& request, const std::string& copied) {
  // Clients older than the conventions name no property: the target's name
  // stands for it.
  const Atom property = request.property != None ? request.property : request.target;
  const bool answered = request.selection == clipboard && Offer(request, property, copied);
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = answered ? property : None;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

bool X11Clipboard::Connection::Offer(const XSelectionRequestEvent& request, Atom property,
                                     const std::string& copied) {
  auto put = [&](Atom type, int format, const void* data, size_t count) {
    XChangeProperty(display, request.requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
    return true;
  };
  if (request.target == targets) {
    const Atom offered[] = {targets, utf8_string, text_target, XA_STRING};
    return put(XA_ATOM, 32, offered, 4);
  }
  if (request.target == utf8_string || request.target == text_target)
    return put(utf8_string, 8, copied.data(), copied.size());
  if (request.target == XA_STRING) {
    const std::string latin1 = Utf8ToLatin1(copied);
    return put(XA_STRING, 8, latin1.data(), latin1.size());
  }
  return false;
}

}  // namespace MAS
