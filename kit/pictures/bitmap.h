// MAS::Bitmap wraps an Allegro bitmap. It either owns its BITMAP (created,
// loaded) or borrows one (a drawing surface handed to a widget); only an
// owned one is destroyed with it.
//
// A bitmap carries a serial that names what it holds: every change made
// through this class gives it a serial no bitmap had before, so code that
// keeps something made from a picture (a rotated sprite, an undo step) can
// tell whether the picture changed without looking at its pixels.
//
// A bitmap can hand out its pixels as an unchanging bitmap (Share) without
// copying them: an undo step keeps a picture that way at no cost, and a
// picture nobody changes is held once however many steps keep it. The
// bitmap copies the pixels before its next change, so what was handed out
// stays as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/pictures/color.h"
#include "kit/pictures/error.h"

struct BITMAP;

namespace MAS {

// create_bitmap at the current colour depth, or null for a size it cannot
// hold: Allegro counts the bytes in an int, and past INT_MAX it returns a
// bitmap smaller than its line pointers reach.
BITMAP* CreateMemoryBitmap(int w, int h);

// A serial no content had before: what Bitmap::Serial() hands out, for
// other content versioned the same way.
uint64_t NewSerial();

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int w, int h);
  // Borrows: the caller keeps ownership of the BITMAP.
  explicit Bitmap(BITMAP* borrowed);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  virtual ~Bitmap();

  // A memory bitmap of the current colour depth; replaces what was held.
  // Nothing is held afterwards when the size is negative or too large.
  void Create(int w, int h);
  void Destroy();
  // Loads BMP, TGA, PNG (through stb_image) or PCX (through Allegro) into a
  // memory bitmap of the current colour depth; replaces what was held.
  // NO_FILE when the file is missing, LOAD_FILE when it cannot be decoded;
  // either way nothing is held afterwards.
  Error Load(const char* path);
  // Saves by the file name's extension (PCX, TGA, PNG; BMP for any other
  // name). False on failure.
  bool Save(const char* path) const;

  // Takes over an Allegro bitmap created elsewhere.
  void Adopt(BITMAP* owned);
  // Becomes an owned copy of `other`, pixels and serial alike (nothing held
  // when `other` holds nothing, or when there is no memory for the copy).
  void CopyFrom(const Bitmap& other);
  // Takes what `other` holds, pixels and serial alike, without copying;
  // `other` then holds nothing.
  void TakeFrom(Bitmap& other);

  // What the bitmap holds now, pixels and serial, as a bitmap that never
  // changes; the pixels are shared, not copied, unless the bitmap borrows
  // them (then it is a copy). Null when nothing is held. Throws
  // std::bad_alloc when a copy finds no memory.
  std::shared_ptr<const Bitmap> Share();
  // Holds what `shared` holds, pixels and serial, sharing its pixels until
  // the next change; nothing when `shared` is null.
  void ShareFrom(const std::shared_ptr<const Bitmap>& shared);
  // The pixels, for drawing on them with Allegro directly: pixels shared
  // with what Share handed out are copied first, and the caller calls
  // Changed() afterwards. Throws std::bad_alloc when the copy finds no memory.
  BITMAP* Drawable();

  // What the bitmap holds, as a number no other content had: it changes
  // with every change made through this class. Code that draws on the
  // pixels itself takes them from Drawable() and calls Changed() afterwards.
  uint64_t Serial() const { return serial_; }
  void Changed();

  BITMAP* bmp() const { return bmp_; }
  operator BITMAP*() const { return bmp_; }
  explicit operator bool() const { return bmp_ != nullptr; }
  int w() const;
  int h() const;

  void Clear(Color c);
  void Blit(Bitmap& dest, int sx, int sy, int dx, int dy, int w, int h) const;
  void StretchBlit(Bitmap& dest, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) const;
  // Sprites leave out the mask colour, makecol(255, 0, 255).
  void Draw(Bitmap& dest, int x, int y) const;
  void DrawTrans(Bitmap& dest, int x, int y) const;  // after set_trans_blender
  void DrawRotated(Bitmap& dest, int x, int y, int angle256) const;
  void DrawRotatedFlipped(Bitmap& dest, int x, int y, int angle256) const;
  void DrawStretched(Bitmap& dest, int x, int y, int w, int h) const;

  int GetPixel(int x, int y) const;
  void PutPixel(int x, int y, Color c);
  void Line(int x1, int y1, int x2, int y2, Color c);
  void Hline(int x1, int y, int x2, Color c);
  void Vline(int x, int y1, int y2, Color c);
  void Rect(int x1, int y1, int x2, int y2, Color c);
  void Rectfill(int x1, int y1, int x2, int y2, Color c);

 private:
  // Copies pixels shared with what Share handed out, so that a change
  // leaves those alone.
  void Unshare();

  BITMAP* bmp_ = nullptr;
  bool owned_ = false;
  uint64_t serial_ = 0;
  // While set, bmp_ is its pixels, borrowed: this bitmap has not changed
  // since it shared them.
  std::shared_ptr<const Bitmap> shared_;
};

}  // namespace MAS
