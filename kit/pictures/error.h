// The kit's error object: what went wrong during installation or loading.
// It converts to true only for failures that stop the program; a missing
// sound device (type 6) is not one of them.
#pragma once

namespace MAS {

class Error {
 public:
  enum Type {
    NONE = 0,
    ALLEGRO = 1,
    KEYBOARD = 2,
    MOUSE = 3,
    TIMER = 4,
    GFX = 5,
    SOUND = 6,
    MEMORY = 7,
    VIDEOMEMORY = 8,
    TRIPLEBUFFER = 9,
    SKIN_INI = 10,
    SKIN_DAT = 11,
    NO_FILE = 12,
    LOAD_FILE = 13,
    FONT = 14,
    INDEX = 15,
    UNKNOWN = 16,
  };

  Error(Type type = NONE) : type_(type) {}

  Type GetType() const { return type_; }
  const char* GetDescription() const;
  explicit operator bool() const { return type_ != NONE && type_ != SOUND; }

  // Shows the description in Allegro's message box and ends the process
  // with status 1.
  [[noreturn]] void Report() const;

 private:
  Type type_;
};

}  // namespace MAS
