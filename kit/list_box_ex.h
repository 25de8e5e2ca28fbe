// A list box with titled columns: each row shows one text per column, cut
// to the column's width. Without columns it is a plain list of column 0.
#pragma once

#include <string>
#include <vector>

#include "kit/list_box.h"

namespace MAS {

class ListBoxEx : public ListBox {
 public:
  void AddColumn(const char* title, int width);

 protected:
  int HeaderHeight() const override;
  void DrawHeader(Bitmap& canvas, int right) const override;
  void DrawEntry(Bitmap& canvas, const ListItem& item, int left, int top, int right, Color color) const override;

 private:
  struct Column {
    std::string title;
    int width;
  };
  std::vector<Column> columns_;
};

}  // namespace MAS
