/*
 * Keeps an item's texts by column and has the list showing it repaint after a change.
 */
#include "kit/list_item.h"

#include "kit/widget.h"

namespace MAS {

ListItem::ListItem(const char* text) { SetText(text); }

ListItem::~ListItem() = default;

const char* ListItem::GetText(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return "";
  return columns_[column].c_str();
}

void ListItem::SetText(const char* text, int column) {
  if (column < 0) return;
  // Skipped columns become empty: setting column 3 of a one-text item adds 1 and 2 as "".
  if (column >= static_cast<int>(columns_.size())) columns_.resize(column + 1);
  columns_[column] = text ? text : "";
  if (shown_by_) shown_by_->Redraw();
}

}  // namespace MAS
