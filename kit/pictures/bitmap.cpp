#include "kit/pictures/bitmap.h"

#include <allegro.h>

#include <atomic>
#include <climits>
#include <mutex>

#include "kit/pictures/allegro_stretch.h"

namespace MAS {

namespace {

// Shared by every bitmap, so a serial is never given twice, whichever
// thread draws.
std::atomic<uint64_t> last_serial{0};

}  // namespace

BITMAP* CreateMemoryBitmap(int w, int h) {
  if (w < 0 || h < 0) return nullptr;
  long long bytes = static_cast<long long>(w) * h * ((get_color_depth() + 7) / 8);
  if (bytes > INT_MAX) return nullptr;
  return create_bitmap(w, h);
}

Bitmap::Bitmap(int w, int h) { Create(w, h); }

Bitmap::Bitmap(BITMAP* borrowed) : bmp_(borrowed), owned_(false) {}

Bitmap::~Bitmap() { Destroy(); }

void Bitmap::Create(int w, int h) { Adopt(CreateMemoryBitmap(w, h)); }

void Bitmap::Destroy() {
  if (bmp_ && owned_) destroy_bitmap(bmp_);
  bmp_ = nullptr;
  owned_ = false;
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
    serial_ = other.serial_;
    return;
  }
  BITMAP* copy = create_bitmap_ex(bitmap_color_depth(other.bmp_), other.bmp_->w, other.bmp_->h);
  if (!copy) return;
  blit(other.bmp_, copy, 0, 0, 0, 0, copy->w, copy->h);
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
  other.bmp_ = nullptr;
  other.owned_ = false;
  other.Changed();
}

uint64_t NewSerial() { return ++last_serial; }

void Bitmap::Changed() { serial_ = NewSerial(); }

int Bitmap::w() const { return bmp_ ? bmp_->w : 0; }
int Bitmap::h() const { return bmp_ ? bmp_->h : 0; }

void Bitmap::Clear(Color c) {
  if (!bmp_) return;
  clear_to_color(bmp_, c);
  Changed();
}

void Bitmap::Blit(Bitmap& dest, int sx, int sy, int dx, int dy, int w, int h) const {
  if (bmp_ && dest.bmp_) {
    blit(bmp_, dest.bmp_, sx, sy, dx, dy, w, h);
    dest.Changed();
  }
}

void Bitmap::StretchBlit(Bitmap& dest, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) const {
  if (bmp_ && dest.bmp_ && sw > 0 && sh > 0 && dw > 0 && dh > 0) {
    const std::lock_guard<std::mutex> stretching(AllegroStretchLock());
    stretch_blit(bmp_, dest.bmp_, sx, sy, sw, sh, dx, dy, dw, dh);
    dest.Changed();
  }
}

void Bitmap::Draw(Bitmap& dest, int x, int y) const {
  if (bmp_ && dest.bmp_) {
    draw_sprite(dest.bmp_, bmp_, x, y);
    dest.Changed();
  }
}

void Bitmap::DrawTrans(Bitmap& dest, int x, int y) const {
  if (bmp_ && dest.bmp_) {
    draw_trans_sprite(dest.bmp_, bmp_, x, y);
    dest.Changed();
  }
}

void Bitmap::DrawRotated(Bitmap& dest, int x, int y, int angle256) const {
  if (bmp_ && dest.bmp_) {
    rotate_sprite(dest.bmp_, bmp_, x, y, itofix(angle256));
    dest.Changed();
  }
}

void Bitmap::DrawRotatedFlipped(Bitmap& dest, int x, int y, int angle256) const {
  if (bmp_ && dest.bmp_) {
    rotate_sprite_v_flip(dest.bmp_, bmp_, x, y, itofix(angle256));
    dest.Changed();
  }
}

void Bitmap::DrawStretched(Bitmap& dest, int x, int y, int w, int h) const {
  if (bmp_ && dest.bmp_ && w > 0 && h > 0) {
    const std::lock_guard<std::mutex> stretching(AllegroStretchLock());
    stretch_sprite(dest.bmp_, bmp_, x, y, w, h);
    dest.Changed();
  }
}

int Bitmap::GetPixel(int x, int y) const { return bmp_ ? getpixel(bmp_, x, y) : -1; }

void Bitmap::PutPixel(int x, int y, Color c) {
  if (!bmp_) return;
  putpixel(bmp_, x, y, c);
  Changed();
}

void Bitmap::Line(int x1, int y1, int x2, int y2, Color c) {
  if (!bmp_) return;
  line(bmp_, x1, y1, x2, y2, c);
  Changed();
}

void Bitmap::Hline(int x1, int y, int x2, Color c) {
  if (!bmp_) return;
  hline(bmp_, x1, y, x2, c);
  Changed();
}

void Bitmap::Vline(int x, int y1, int y2, Color c) {
  if (!bmp_) return;
  vline(bmp_, x, y1, y2, c);
  Changed();
}

void Bitmap::Rect(int x1, int y1, int x2, int y2, Color c) {
  if (!bmp_) return;
  rect(bmp_, x1, y1, x2, y2, c);
  Changed();
}

void Bitmap::Rectfill(int x1, int y1, int x2, int y2, Color c) {
  if (!bmp_) return;
  rectfill(bmp_, x1, y1, x2, y2, c);
  Changed();
}

}  // namespace MAS
