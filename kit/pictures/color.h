// A colour value of the screen's colour depth, as Allegro's makecol gives it.
// The value -1 stands for "no colour": a cancelled colour selector returns
// it, and it tests false.
#pragma once

namespace MAS {

class Color {
 public:
  Color() : value_(-1) {}
  Color(int value) : value_(value) {}
  Color(int r, int g, int b);

  int r() const;
  int g() const;
  int b() const;

  operator int() const { return value_; }
  explicit operator bool() const { return value_ != -1; }

 private:
  int value_;
};

}  // namespace MAS
