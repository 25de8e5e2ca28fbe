/*
 * Keeps one BITMAP with copy-on-write sharing and passes drawing on to Allegro. The pixels are
 * owned, borrowed from a caller, or borrowed from the bitmap in shared_, which keeps them alive.
 * Drawing first checks that there are pixels, then calls Unshare on the bitmap drawn on, draws,
 * and ends with Changed. Without Unshare the drawing would alter what Share handed out, and
 * Changed asserts that nothing is shared any more. Copying, taking and sharing carry the serial
 * along with the pixels.
 */
#include "kit/pictures/bitmap.h"

#include <allegro.h>

#include <atomic>
#include <cassert>
#include <climits>
#include <mutex>
#include <new>

#include "kit/pictures/allegro_stretch.h"

namespace MAS {

namespace {

// Shared by every bitmap, so a serial is never given twice, whichever
// thread draws.
std::atomic<uint64_t> last_serial{0};

// A new bitmap of the same depth and pixels; null without memory for it.
BITMAP* CopyOfPixels(BITMAP* b) {
  BITMAP* copy = create_bitmap_ex(bitmap_color_depth(b), b->w, b->h);
  if (copy) blit(b, copy, 0, 0, 0, 0, b->w, b->h);
  return copy;
}

}  // namespace

BITMAP* CreateMemoryBitmap(int w, int h) {
  if (w < 0 || h < 0) return nullptr;
  // Multiplied as long long, since an int could overflow before the test: 30000 by 30000 at 32
  // bits takes 3,600,000,000 bytes, above INT_MAX. Adding 7 rounds up, so 15 bits count as 2
  // bytes.
  long long bytes = static_cast<long long>(w) * h * ((get_color_depth() + 7) / 8);
  if (bytes > INT_MAX) return nullptr;
  return create_bitmap(w, h);
}

Bitmap::Bitmap(int w, int h) { Create(w, h); }

Bitmap::Bitmap(BITMAP* borrowed) : bmp_(borrowed), owned_(false) {}

Bitmap::~Bitmap() { Destroy(); }

void Bitmap::Create(int w, int h) { Adopt(CreateMemoryBitmap(w, h)); }

// While pixels are shared owned_ is false, and they are freed with the last holder of shared_. The
// reset must come before Changed, which asserts it.
void Bitmap::Destroy() {
  if (bmp_ && owned_) destroy_bitmap(bmp_);
  bmp_ = nullptr;
  owned_ = false;
  shared_.reset();
  Changed();
}

void Bitmap::Adopt(BITMAP* owned) {
  Destroy();
  bmp_ = owned;
  owned_ = owned != nullptr;
}

void Bitmap::CopyFrom(const Bitmap& other) {
  if (&other == this) return;
  Destroy();
  if (!other.bmp_) {
    // An empty source still passes its serial on; a failed copy below keeps the new serial given
    // by Destroy.
    serial_ = other.serial_;
    return;
  }
  BITMAP* copy = CopyOfPixels(other.bmp_);
  if (!copy) return;
  bmp_ = copy;
  owned_ = true;
  serial_ = other.serial_;
}

void Bitmap::TakeFrom(Bitmap& other) {
  if (&other == this) return;
  Destroy();
  bmp_ = other.bmp_;
  owned_ = other.owned_;
  serial_ = other.serial_;
  shared_ = std::move(other.shared_);
  other.bmp_ = nullptr;
  other.owned_ = false;
  other.shared_.reset();
  other.Changed();
}

std::shared_ptr<const Bitmap> Bitmap::Share() {
  if (!bmp_) return nullptr;
  if (shared_) return shared_;
  auto frozen = std::make_shared<Bitmap>();
  if (!owned_) {
    // Borrowed pixels change whenever their owner draws on them.
    frozen->CopyFrom(*this);
    if (!*frozen) throw std::bad_alloc();
    return frozen;
  }
  // Ownership moves to the frozen bitmap, and this one goes on using the same pointer while
  // shared_ holds it. The serial stays because the content did not change, and another Share
  // before the next change returns the same object.
  frozen->bmp_ = bmp_;
  frozen->owned_ = true;
  frozen->serial_ = serial_;
  owned_ = false;
  shared_ = frozen;
  return frozen;
}

void Bitmap::ShareFrom(const std::shared_ptr<const Bitmap>& shared) {
  if (shared && shared.get() == shared_.get()) return;
  Destroy();
  if (!shared || !shared->bmp_) return;
  bmp_ = shared->bmp_;
  serial_ = shared->serial_;
  shared_ = shared;
}

BITMAP* Bitmap::Drawable() {
  Unshare();
  return bmp_;
}

void Bitmap::Unshare() {
  if (!shared_) return;
  BITMAP* copy = CopyOfPixels(bmp_);
  // Thrown before any member is touched, so the bitmap still shares its old pixels.
  if (!copy) throw std::bad_alloc();
  bmp_ = copy;
  owned_ = true;
  shared_.reset();
}

// The first serial given is 1, so none equals the 0 a Bitmap starts with.
uint64_t NewSerial() { return ++last_serial; }

void Bitmap::Changed() {
  assert(!shared_ && "pixels shared with Share()'s bitmaps were drawn on: take them from Drawable()");
  serial_ = NewSerial();
}

int Bitmap::w() const { return bmp_ ? bmp_->w : 0; }
int Bitmap::h() const { return bmp_ ? bmp_->h : 0; }

void Bitmap::Clear(Color c) {
  if (!bmp_) return;
  Unshare();
  clear_to_color(bmp_, c);
  Changed();
}

void Bitmap::Blit(Bitmap& dest, int sx, int sy, int dx, int dy, int w, int h) const {
  if (bmp_ && dest.bmp_) {
    // Comes before bmp_ is passed on: when dest is this bitmap, both arguments then name the new
    // copy.
    dest.Unshare();
    blit(bmp_, dest.bmp_, sx, sy, dx, dy, w, h);
    dest.Changed();
  }
}

void Bitmap::StretchBlit(Bitmap& dest, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) const {
  if (bmp_ && dest.bmp_ && sw > 0 && sh > 0 && dw > 0 && dh > 0) {
    dest.Unshare();
    const std::lock_guard<std::mutex> stretching(AllegroStretchLock());
    stretch_blit(bmp_, dest.bmp_, sx, sy, sw, sh, dx, dy, dw, dh);
    dest.Changed();
  }
}

void Bitmap::Draw(Bitmap& dest, int x, int y) const {
  if (bmp_ && dest.bmp_) {
    dest.Unshare();
    draw_sprite(dest.bmp_, bmp_, x, y);
    dest.Changed();
  }
}

void Bitmap::DrawTrans(Bitmap& dest, int x, int y) const {
  if (bmp_ && dest.bmp_) {
    dest.Unshare();
    draw_trans_sprite(dest.bmp_, bmp_, x, y);
    dest.Changed();
  }
}

void Bitmap::DrawRotated(Bitmap& dest, int x, int y, int angle256) const {
  if (bmp_ && dest.bmp_) {
    dest.Unshare();
    // Allegro counts 256 steps to a full turn, in fixed point, so 64 is a quarter turn clockwise.
    rotate_sprite(dest.bmp_, bmp_, x, y, itofix(angle256));
    dest.Changed();
  }
}

void Bitmap::DrawRotatedFlipped(Bitmap& dest, int x, int y, int angle256) const {
  if (bmp_ && dest.bmp_) {
    dest.Unshare();
    rotate_sprite_v_flip(dest.bmp_, bmp_, x, y, itofix(angle256));
    dest.Changed();
  }
}

void Bitmap::DrawStretched(Bitmap& dest, int x, int y, int w, int h) const {
  if (bmp_ && dest.bmp_ && w > 0 && h > 0) {
    dest.Unshare();
    const std::lock_guard<std::mutex> stretching(AllegroStretchLock());
    stretch_sprite(dest.bmp_, bmp_, x, y, w, h);
    dest.Changed();
  }
}

// An empty bitmap answers as Allegro does for a point outside the picture.
int Bitmap::GetPixel(int x, int y) const { return bmp_ ? getpixel(bmp_, x, y) : -1; }

void Bitmap::PutPixel(int x, int y, Color c) {
  if (!bmp_) return;
  Unshare();
  putpixel(bmp_, x, y, c);
  Changed();
}

void Bitmap::Line(int x1, int y1, int x2, int y2, Color c) {
  if (!bmp_) return;
  Unshare();
  line(bmp_, x1, y1, x2, y2, c);
  Changed();
}

void Bitmap::Hline(int x1, int y, int x2, Color c) {
  if (!bmp_) return;
  Unshare();
  hline(bmp_, x1, y, x2, c);
  Changed();
}

void Bitmap::Vline(int x, int y1, int y2, Color c) {
  if (!bmp_) return;
  Unshare();
  vline(bmp_, x, y1, y2, c);
  Changed();
}

void Bitmap::Rect(int x1, int y1, int x2, int y2, Color c) {
  if (!bmp_) return;
  Unshare();
  rect(bmp_, x1, y1, x2, y2, c);
  Changed();
}

void Bitmap::Rectfill(int x1, int y1, int x2, int y2, Color c) {
  if (!bmp_) return;
  Unshare();
  rectfill(bmp_, x1, y1, x2, y2, c);
  Changed();
}

}  // namespace MAS
