// The desktop's CLIPBOARD selection under X11. Allegro's X11 code owns its
// own display connection and reads its events in a background thread, so
// the clipboard keeps a second connection of its own, with an unmapped
// window to own the selection, and answers other programs' requests for the
// copied text or picture whenever the kit's loop calls Serve(), once per
// tick. Pictures go as image/png. Without a display what was copied stays
// inside the program.
//
// What another program sends is taken with care: at most the largest
// picture file this program reads, within half a minute in all and a
// second for each answer or piece, so that an owner that sends pieces
// without end neither holds the program nor fills its memory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/clipboard_picture.h"

namespace MAS {

class X11Clipboard {
 public:
  X11Clipboard();
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Connects to the display DISPLAY names; false when there is none.
  bool Open();
  void Close();

  // The clipboard's text as UTF-8, asked of the program that owns it (which
  // has a second to answer); "" when it holds no text.
  std::string Text();
  // Takes the clipboard for `text`.
  void SetText(const std::string& text);
  // The clipboard's picture as PNG bytes, or why there is none. Its owner
  // is first asked what it offers: one that offers no image/png holds no
  // picture, whatever it would answer. `cancelled`, asked every tenth of a
  // second while the owner is waited for, stops the wait when it says so.
  ClipboardPicture Picture(const std::function<bool()>& cancelled);
  // Takes the clipboard for a picture, given as PNG bytes.
  void SetImage(const std::string& png);
  // Answers the requests that arrived since the last call.
  void Serve();

 private:
  struct Connection;
  // What this program copied last: a text, or a picture's PNG bytes.
  struct Copied {
    std::string text;
    std::string image;
  };

  void TakeOwnership();

  std::unique_ptr<Connection> connection_;
  Copied copied_;
};

}  // namespace MAS
