#include "sprite/packed_sheet.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The smallest box holding every pixel that is not the background; a frame
// of background alone keeps its top-left pixel, for a frame of no pixels is
// one that loaders refuse.
Box contentbox(BITMAP* frame, int background) {
  int left = frame->w, right = -1, top = frame->h, bottom = -1;
  for (int y = 0; y < frame->h; ++y) {
    for (int x = 0; x < frame->w; ++x) {
      if (getpixel(frame, x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

uint64_t hashpixels(BITMAP* frame, const Box& box) {
  uint64_t hash = 1469598103934665603ull ^ (uint64_t(box.w) << 32 | uint32_t(box.h));
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) hash = (hash ^ uint32_t(getpixel(frame, x, y))) * 1099511628211ull;
  }
  return hash;
}

bool samepixels(BITMAP* a, const Box& boxa, BITMAP* b, const Box& boxb) {
  if (boxa.w != boxb.w || boxa.h != boxb.h) return false;
  for (int y = 0; y < boxa.h; ++y) {
    for (int x = 0; x < boxa.w; ++x) {
      if (getpixel(a, boxa.x + x, boxa.y + y) != getpixel(b, boxb.x + x, boxb.y + y)) return false;
    }
  }
  return true;
}

// Repeats the rectangle's edge pixels `extrude` times outwards, so that a
// loader that samples a little beyond the rectangle finds the edge again.
void extrudeedges(BITMAP* page, const SheetFrame& f, int extrude) {
  for (int i = 1; i <= extrude; ++i) {
    blit(page, page, f.x, f.y, f.x - i, f.y, 1, f.h);
    blit(page, page, f.x + f.w - 1, f.y, f.x + f.w - 1 + i, f.y, 1, f.h);
  }
  const int x = f.x - extrude, w = f.w + 2 * extrude;
  for (int i = 1; i <= extrude; ++i) {
    blit(page, page, x, f.y, x, f.y - i, w, 1);
    blit(page, page, x, f.y + f.h - 1, x, f.y + f.h - 1 + i, w, 1);
  }
}

}  // namespace

std::string packsheet(const std::vector<BITMAP*>& frames, const SheetOptions& options, PackedSheet& sheet) {
  sheet = {};
  if (frames.empty()) return "";
  sheet.framew = frames[0]->w;
  sheet.frameh = frames[0]->h;

  // Each frame's box, and the first frame of the same pixels.
  std::vector<Box> boxes;
  std::unordered_multimap<uint64_t, int> seen;
  sheet.frames.resize(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Box box = options.trim ? contentbox(frames[i], options.background) : Box{0, 0, sheet.framew, sheet.frameh};
    boxes.push_back(box);
    SheetFrame& f = sheet.frames[i];
    f.left = box.x;
    f.top = box.y;
    f.w = box.w;
    f.h = box.h;
    f.trimmed = box.w != sheet.framew || box.h != sheet.frameh;
    const uint64_t hash = hashpixels(frames[i], box);
    auto [first, last] = seen.equal_range(hash);
    for (auto it = first; it != last && f.sameas < 0; ++it) {
      if (samepixels(frames[it->second], boxes[it->second], frames[i], box)) f.sameas = it->second;
    }
    if (f.sameas < 0) seen.emplace(hash, int(i));
  }

  // Each rectangle holds a frame, its extrusion on every side, and the
  // padding to its right and below.
  std::vector<PackSize> sizes;
  std::vector<int> packedframe;  // sizes[k] holds frames[packedframe[k]]
  const int margin = 2 * options.extrude + options.padding;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (sheet.frames[i].sameas >= 0) continue;
    sizes.push_back({boxes[i].w + margin, boxes[i].h + margin});
    packedframe.push_back(int(i));
  }
  PackedPages packed;
  const std::string problem = packrectangles(sizes, options.limits, packed);
  if (!problem.empty()) return problem;

  for (const PackSize& size : packed.pages) {
    auto page = std::make_unique<MAS::Bitmap>(std::max(size.w, 1), std::max(size.h, 1));
    if (!*page) return "there is not enough memory for a page of " + std::to_string(size.w) + " x " +
                       std::to_string(size.h) + " pixels";
    clear_to_color(page->bmp(), options.background);
    sheet.pages.push_back(std::move(page));
  }
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const int i = packedframe[k];
    SheetFrame& f = sheet.frames[i];
    f.page = packed.places[k].page;
    f.x = packed.places[k].x + options.extrude;
    f.y = packed.places[k].y + options.extrude;
    BITMAP* page = sheet.pages[f.page]->bmp();
    blit(frames[i], page, boxes[i].x, boxes[i].y, f.x, f.y, f.w, f.h);
    extrudeedges(page, f, options.extrude);
  }
  for (SheetFrame& f : sheet.frames) {
    if (f.sameas < 0) continue;
    const SheetFrame& first = sheet.frames[f.sameas];
    f.page = first.page;
    f.x = first.x;
    f.y = first.y;
  }
  return "";
}
