// A picture asked of the desktop's clipboard: its PNG bytes, or why there
// are none, so that a paste can tell the user which it was.
#pragma once

#include <string>

namespace MAS {

struct ClipboardPicture {
  enum class Result {
    PICTURE,     // `png` holds it
    NO_PICTURE,  // the clipboard is empty, or holds only something else (text)
    TOO_LARGE,   // its owner sends more than the largest picture file this program reads
    NO_ANSWER,   // its owner did not send it in time
    CANCELLED,   // the user stopped the wait (Escape)
  };
  Result result = Result::NO_PICTURE;
  std::string png;
};

}  // namespace MAS
