/*
 * Turns text rows of a configuration section into a sprite and draws it shifted by its hot spot.
 * ReadCursor collects the rows first, since the widest one sets the bitmap's width.
 */
#include "kit/cursor.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace MAS {

namespace {

std::string Unquoted(const std::string& row) {
  // The length check keeps a lone quote, both first and last character, from making size() - 2
  // wrap.
  if (row.size() >= 2 && row.front() == '"' && row.back() == '"') return row.substr(1, row.size() - 2);
  return row;
}

std::vector<std::string> ReadRows(const char* section) {
  std::vector<std::string> rows;
  for (int i = 0;; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "row%d", i);
    const char* row = get_config_string(section, key, nullptr);
    // The first missing number ends the list: row0, row1 and row3 give two rows.
    if (!row) return rows;
    rows.push_back(Unquoted(row));
  }
}

}  // namespace

void Cursor::Draw(BITMAP* onto, int x, int y) const {
  if (shape) draw_sprite(onto, shape.bmp(), x - hot_x, y - hot_y);
}

bool ReadCursor(const char* section, Cursor& c) {
  const std::vector<std::string> rows = ReadRows(section);
  if (rows.empty()) return false;
  std::size_t width = 0;
  for (const std::string& r : rows) width = std::max(width, r.size());
  c.shape.Create(static_cast<int>(width), static_cast<int>(rows.size()));
  // Allegro's mask colour: pixels not drawn below stay transparent, also those right of shorter
  // rows.
  c.shape.Clear(Color(255, 0, 255));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') c.shape.PutPixel(static_cast<int>(x), static_cast<int>(y), Color(0, 0, 0));
      if (rows[y][x] == '.') c.shape.PutPixel(static_cast<int>(x), static_cast<int>(y), Color(255, 255, 255));
    }
  }
  c.hot_x = get_config_int(section, "hot_x", 0);
  c.hot_y = get_config_int(section, "hot_y", 0);
  return true;
}

}  // namespace MAS
