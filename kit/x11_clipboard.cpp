#include "kit/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "kit/pictures/utf8.h"

namespace MAS {

namespace {

// The owner has a second for each answer and each piece, and half a
// minute for all: time enough to send the largest picture over a slow
// connection, and Escape stops the wait before that.
constexpr std::chrono::seconds kAnswerTime{1};
constexpr std::chrono::seconds kTransferTime{30};
constexpr std::chrono::milliseconds kCancelCheck{100};
constexpr std::size_t kMaxTransferBytes = kMaxPictureFileBytes;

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

// A window's property, taken away as it is read: bytes (format 8) or
// 32-bit items such as atoms (format 32).
struct PropertyValue {
  Atom type = None;
  int format = 0;
  std::string bytes;
  std::vector<unsigned long> items;
};

enum class Taken { VALUE, NOTHING, TOO_LARGE };

// Reads no more than `room` bytes: a larger value is taken away unread.
Taken TakeProperty(Display* display, ::Window window, Atom property, std::size_t room, PropertyValue& value) {
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, static_cast<long>(room / 4 + 1), False, AnyPropertyType,
                         &value.type, &value.format, &count, &after, &data) != Success)
    return Taken::NOTHING;
  const bool fits = after == 0 && (value.format != 8 || count <= room);
  if (data && fits) {
    if (value.format == 8) value.bytes.assign(reinterpret_cast<char*>(data), count);
    const auto* items = reinterpret_cast<unsigned long*>(data);
    if (value.format == 32) value.items.assign(items, items + count);
  }
  if (data) XFree(data);
  XDeleteProperty(display, window, property);
  if (value.type == None) return Taken::NOTHING;
  return fits ? Taken::VALUE : Taken::TOO_LARGE;
}

}  // namespace

struct X11Clipboard::Connection {
  using Deadline = std::chrono::steady_clock::time_point;

  Display* display = nullptr;
  ::Window window = 0;  // unmapped; owns the selection and receives answers
  Atom clipboard = 0, utf8_string = 0, text_target = 0, targets = 0, incr = 0, image_png = 0;
  Atom property = 0;  // where answers to our own requests arrive
  std::optional<XSelectionEvent> answer;  // to the last request, once it came
  bool property_arrived = false;  // a new value of `property` came since the last look

  // What became of a request: the value, or why there is none.
  enum class Outcome { VALUE, REFUSED, NO_ANSWER, TOO_LARGE, CANCELLED };
  struct Answered {
    Outcome outcome;
    PropertyValue value;
  };

  // `copied` is what this program copied last, for the requests of others.
  void Serve(const Copied& copied);
  // Serves others until `arrived` holds, the deadline passes or `cancelled`
  // says so.
  template <typename Arrived>
  Outcome WaitFor(Arrived arrived, Deadline deadline, const Copied& copied, const std::function<bool()>& cancelled);
  // The owner's data in the form `target`.
  Answered Request(Atom target, const Copied& copied, const std::function<bool()>& cancelled = {});
  // The rest of an answer too large for one property, which its owner sends
  // piece by piece (INCR), each piece taken away to ask for the next.
  Answered ReadPieces(Deadline deadline, Deadline end, const Copied& copied, const std::function<bool()>& cancelled);
  // The owner's text in the form `target`, when it has it.
  std::optional<std::string> RequestText(Atom target, const Copied& copied);
  void Answer(const XSelectionRequestEvent& request, const Copied& copied);
  // Puts the copied text or picture on the requestor's property in the form
  // asked; false for a form we do not offer.
  bool Offer(const XSelectionRequestEvent& request, Atom property, const Copied& copied);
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
  // Pieces of a large answer arrive as new values of a property.
  XSelectInput(display, c->window, PropertyChangeMask);
  c->clipboard = XInternAtom(display, "CLIPBOARD", False);
  c->utf8_string = XInternAtom(display, "UTF8_STRING", False);
  c->text_target = XInternAtom(display, "TEXT", False);
  c->targets = XInternAtom(display, "TARGETS", False);
  c->incr = XInternAtom(display, "INCR", False);
  c->image_png = XInternAtom(display, "image/png", False);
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
  copied_ = {text, ""};
  TakeOwnership();
}

void X11Clipboard::SetImage(const std::string& png) {
  copied_ = {"", png};
  TakeOwnership();
}

void X11Clipboard::TakeOwnership() {
  if (!connection_) return;
  XSetSelectionOwner(connection_->display, connection_->clipboard, connection_->window, CurrentTime);
  XFlush(connection_->display);
}

std::string X11Clipboard::Text() {
  if (!connection_) return copied_.text;
  Connection& c = *connection_;
  ::Window owner = XGetSelectionOwner(c.display, c.clipboard);
  if (owner == c.window) return copied_.text;
  if (owner == None) return "";
  // UTF-8 if the owner has it, else Latin-1.
  if (std::optional<std::string> text = c.RequestText(c.utf8_string, copied_)) return *text;
  if (std::optional<std::string> text = c.RequestText(XA_STRING, copied_)) return Latin1ToUtf8(*text);
  return "";
}

ClipboardPicture X11Clipboard::Picture(const std::function<bool()>& cancelled) {
  using Result = ClipboardPicture::Result;
  using Outcome = Connection::Outcome;
  auto ours = [&] {
    return copied_.image.empty() ? ClipboardPicture{} : ClipboardPicture{Result::PICTURE, copied_.image};
  };
  if (!connection_) return ours();
  Connection& c = *connection_;
  ::Window owner = XGetSelectionOwner(c.display, c.clipboard);
  if (owner == c.window) return ours();
  if (owner == None) return {};
  auto why = [](Outcome outcome) {
    if (outcome == Outcome::TOO_LARGE) return Result::TOO_LARGE;
    if (outcome == Outcome::NO_ANSWER) return Result::NO_ANSWER;
    if (outcome == Outcome::CANCELLED) return Result::CANCELLED;
    return Result::NO_PICTURE;
  };
  // Some owners answer any form with what they hold (text, for a program
  // that copies only text): only what the list of forms names is asked.
  // An owner that keeps no list is asked for the picture all the same.
  const Connection::Answered offered = c.Request(c.targets, copied_, cancelled);
  if (offered.outcome == Outcome::VALUE) {
    const std::vector<unsigned long>& forms = offered.value.items;
    if (std::find(forms.begin(), forms.end(), c.image_png) == forms.end()) return {};
  } else if (offered.outcome != Outcome::REFUSED) {
    return {why(offered.outcome), ""};
  }
  Connection::Answered picture = c.Request(c.image_png, copied_, cancelled);
  if (picture.outcome != Outcome::VALUE) return {why(picture.outcome), ""};
  if (picture.value.format != 8 || picture.value.bytes.empty()) return {};
  return {Result::PICTURE, std::move(picture.value.bytes)};
}

void X11Clipboard::Serve() {
  if (connection_) connection_->Serve(copied_);
}

void X11Clipboard::Connection::Serve(const Copied& copied) {
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) Answer(event.xselectionrequest, copied);
    if (event.type == SelectionNotify) answer = event.xselection;
    if (event.type == PropertyNotify && event.xproperty.atom == property && event.xproperty.state == PropertyNewValue)
      property_arrived = true;
  }
}

template <typename Arrived>
X11Clipboard::Connection::Outcome X11Clipboard::Connection::WaitFor(Arrived arrived, Deadline deadline,
                                                                    const Copied& copied,
                                                                    const std::function<bool()>& cancelled) {
  for (;; Serve(copied)) {
    // Asked even when the answer is there at once: an owner that sends
    // pieces as fast as they are taken would otherwise never be stopped.
    if (cancelled && cancelled()) return Outcome::CANCELLED;
    if (arrived()) return Outcome::VALUE;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Outcome::NO_ANSWER;
    pollfd events{ConnectionNumber(display), POLLIN, 0};
    poll(&events, 1, static_cast<int>(std::min(left, kCancelCheck).count()));
  }
}

X11Clipboard::Connection::Answered X11Clipboard::Connection::Request(Atom target, const Copied& copied,
                                                                     const std::function<bool()>& cancelled) {
  answer.reset();
  property_arrived = false;
  XConvertSelection(display, clipboard, target, property, window, CurrentTime);
  XFlush(display);
  const auto now = std::chrono::steady_clock::now();
  const Deadline deadline = now + kAnswerTime, end = now + kTransferTime;
  const Outcome waited = WaitFor([&] { return answer.has_value(); }, deadline, copied, cancelled);
  if (waited != Outcome::VALUE) return {waited, {}};
  if (answer->property == None) return {Outcome::REFUSED, {}};
  Answered got{Outcome::VALUE, {}};
  const Taken taken = TakeProperty(display, window, property, kMaxTransferBytes, got.value);
  if (taken == Taken::NOTHING) return {Outcome::REFUSED, {}};
  if (taken == Taken::TOO_LARGE) return {Outcome::TOO_LARGE, {}};
  if (got.value.type != incr) return got;
  // The announcement holds the least size the whole will have.
  if (!got.value.items.empty() && got.value.items[0] > kMaxTransferBytes) return {Outcome::TOO_LARGE, {}};
  return ReadPieces(deadline, end, copied, cancelled);
}

X11Clipboard::Connection::Answered X11Clipboard::Connection::ReadPieces(Deadline deadline, Deadline end,
                                                                        const Copied& copied,
                                                                        const std::function<bool()>& cancelled) {
  Answered whole{Outcome::VALUE, {}};
  for (;;) {
    if (std::chrono::steady_clock::now() >= end) return {Outcome::NO_ANSWER, {}};
    property_arrived = false;
    const Outcome waited = WaitFor([&] { return property_arrived; }, std::min(deadline, end), copied, cancelled);
    if (waited != Outcome::VALUE) return {waited, {}};
    deadline = std::chrono::steady_clock::now() + kAnswerTime;
    PropertyValue piece;
    const Taken taken = TakeProperty(display, window, property, kMaxTransferBytes - whole.value.bytes.size(), piece);
    if (taken == Taken::TOO_LARGE) return {Outcome::TOO_LARGE, {}};
    // The announcement's own new value, already taken away: nothing to read.
    if (taken == Taken::NOTHING) continue;
    if (piece.bytes.empty()) return whole;
    whole.value.type = piece.type;
    whole.value.format = piece.format;
    whole.value.bytes += piece.bytes;
  }
}

std::optional<std::string> X11Clipboard::Connection::RequestText(Atom target, const Copied& copied) {
  Answered text = Request(target, copied);
  if (text.outcome != Outcome::VALUE || text.value.format != 8) return std::nullopt;
  return std::move(text.value.bytes);
}

void X11Clipboard::Connection::Answer(const XSelectionRequestEvent& request, const Copied& copied) {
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

bool X11Clipboard::Connection::Offer(const XSelectionRequestEvent& request, Atom property, const Copied& copied) {
  auto put = [&](Atom type, int format, const void* data, size_t count) {
    XChangeProperty(display, request.requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(count));
    return true;
  };
  if (!copied.image.empty()) {
    if (request.target == targets) {
      const Atom offered[] = {targets, image_png};
      return put(XA_ATOM, 32, offered, 2);
    }
    // A picture is sent whole, in one property: one that does not fit in
    // the largest request the server takes is not offered.
    const size_t largest = XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display)
                                                            : XMaxRequestSize(display);
    if (request.target == image_png && copied.image.size() + 1024 <= largest * 4)
      return put(image_png, 8, copied.image.data(), copied.image.size());
    return false;
  }
  if (request.target == targets) {
    const Atom offered[] = {targets, utf8_string, text_target, XA_STRING};
    return put(XA_ATOM, 32, offered, 4);
  }
  if (request.target == utf8_string || request.target == text_target)
    return put(utf8_string, 8, copied.text.data(), copied.text.size());
  if (request.target == XA_STRING) {
    const std::string latin1 = Utf8ToLatin1(copied.text);
    return put(XA_STRING, 8, latin1.data(), latin1.size());
  }
  return false;
}

}  // namespace MAS
