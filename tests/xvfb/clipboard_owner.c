/* A program that holds the CLIPBOARD selection the way awkward owners do,
 * for the clipboard tests of the kit:
 *
 *   clipboard_owner text      offers only text (TARGETS names UTF8_STRING),
 *                             yet answers a request for any form with its
 *                             text, as xclip does
 *   clipboard_owner endless PIECE_BYTES PAUSE_MS [ANNOUNCED_BYTES]
 *                             offers image/png and sends it in pieces
 *                             (INCR) of PIECE_BYTES each, PAUSE_MS apart,
 *                             without end, having announced ANNOUNCED_BYTES
 *                             (1000 unless given) as the least it sends
 *
 * It prints "ready" once it owns the selection and runs until killed.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display *display;
static Atom targets, utf8_string, image_png, incr;

static void reply(const XSelectionRequestEvent *request, Atom property) {
  XEvent event = {0};
  event.xselection.type = SelectionNotify;
  event.xselection.requestor = request->requestor;
  event.xselection.selection = request->selection;
  event.xselection.target = request->target;
  event.xselection.property = property;
  event.xselection.time = request->time;
  XSendEvent(display, request->requestor, False, NoEventMask, &event);
  XFlush(display);
}

static void pause_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, NULL);
}

int main(int argc, char **argv) {
  const int endless = (argc == 4 || argc == 5) && strcmp(argv[1], "endless") == 0;
  if (!endless && !(argc == 2 && strcmp(argv[1], "text") == 0)) {
    fprintf(stderr, "usage: clipboard_owner text | endless PIECE_BYTES PAUSE_MS [ANNOUNCED_BYTES]\n");
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "clipboard_owner: cannot open the display\n");
    return 1;
  }
  const long piece_bytes = endless ? atol(argv[2]) : 0, pause = endless ? atol(argv[3]) : 0;
  const long announced = argc == 5 ? atol(argv[4]) : 1000;
  unsigned char *piece = calloc(piece_bytes > 0 ? piece_bytes : 1, 1);
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  targets = XInternAtom(display, "TARGETS", False);
  utf8_string = XInternAtom(display, "UTF8_STRING", False);
  image_png = XInternAtom(display, "image/png", False);
  incr = XInternAtom(display, "INCR", False);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  /* Xlib keeps the request until it next talks to the server: "ready"
     before the server has it would send a probe to no owner at all. */
  XSync(display, False);
  if (XGetSelectionOwner(display, clipboard) != window) {
    fprintf(stderr, "clipboard_owner: the clipboard went to another owner\n");
    return 1;
  }
  printf("ready\n");
  fflush(stdout);

  /* Where the pieces go: one transfer at a time. */
  Window requestor = None;
  Atom property = None;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent *request = &event.xselectionrequest;
      const Atom answer = request->property != None ? request->property : request->target;
      if (request->target == targets) {
        const Atom offered[] = {targets, endless ? image_png : utf8_string};
        XChangeProperty(display, request->requestor, answer, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char *)offered, 2);
      } else if (!endless) {
        const char *text = "only some text";
        XChangeProperty(display, request->requestor, answer, utf8_string, 8, PropModeReplace,
                        (const unsigned char *)text, (int)strlen(text));
      } else if (request->target == image_png) {
        requestor = request->requestor;
        property = answer;
        XSelectInput(display, requestor, PropertyChangeMask);
        XChangeProperty(display, requestor, property, incr, 32, PropModeReplace, (const unsigned char *)&announced, 1);
      }
      reply(request, answer);
    } else if (event.type == PropertyNotify && event.xproperty.window == requestor &&
               event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
      /* The last piece was taken: the next, never the empty one that ends. */
      pause_ms(pause);
      XChangeProperty(display, requestor, property, image_png, 8, PropModeReplace, piece, (int)piece_bytes);
      XFlush(display);
    }
  }
}
