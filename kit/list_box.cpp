/*
 * Keeps a list of owned entries, shows the rows that fit and turns mouse and key input into
 * scrolling, selection and events. Clicks and keys go through Choose, which scrolls the entry into
 * view and reports a change, while the program's own SetSelection stays silent. Nearly everything
 * visible is derived from the first shown entry, the entry count and the widget's height, so rows,
 * scroll bar and hit tests agree without stored geometry. Whatever shrinks the scroll range must
 * bring the first shown entry back into it, which ScrollTo does by clamping.
 */
#include "kit/list_box.h"

#include <allegro.h>

#include <algorithm>

#include "kit/skin.h"

namespace MAS {

namespace {

constexpr int kScrollBarWidth = 12;
constexpr int kMinThumb = 8;
constexpr int kWheelRows = 3;
constexpr int kTextIndent = 2;

}  // namespace

ListBox::~ListBox() = default;

void ListBox::InsertItem(ListItem* item, int index) {
  if (!item) return;
  if (index < 0 || index > Size()) index = Size();
  item->shown_by_ = this;
  items_.insert(items_.begin() + index, std::unique_ptr<ListItem>(item));
  double_click_.Forget();
  Redraw();
  if (Size() == 1) {
    selection_ = 0;
    Notify(EV_CHANGE, 0);
  }
}

void ListBox::DeleteItem(int index) {
  if (index < 0 || index >= Size()) return;
  items_.erase(items_.begin() + index);
  double_click_.Forget();
  // Fewer entries may lower MaxTop, so scrolling to the current position clamps it again.
  ScrollTo(top_);
  Redraw();
  // Deleting entry 9 of 10 while it is selected moves the selection to 8; deleting a sole selected
  // entry gives -1. With nothing selected, -1 is never past the end and nothing is reported.
  if (selection_ >= Size()) {
    selection_ = Size() - 1;
    Notify(EV_CHANGE, selection_);
  }
}

void ListBox::DeleteAllItems() {
  items_.clear();
  double_click_.Forget();
  selection_ = -1;
  top_ = 0;
  Redraw();
}

ListItem* ListBox::GetItem(int index) {
  if (index < 0 || index >= Size()) return nullptr;
  return items_[index].get();
}

const char* ListBox::GetItemText(int index, int column) const {
  if (index < 0 || index >= Size()) return "";
  return items_[index]->GetText(column);
}

void ListBox::SetSelection(int index) {
  if (index < -1 || index >= Size()) return;
  selection_ = index;
  if (index >= 0) ScrollIntoView(index);
  Redraw();
}

int ListBox::RowHeight() const { return skin().font.Height() + 2; }

// With a width of 100 and a scroll bar this is 87: entries end at column 86, the bar takes 87 to
// 98 and the border 99.
int ListBox::EntriesRight() const { return HasScrollBar() ? w() - 1 - kScrollBarWidth : w() - 1; }

int ListBox::VisibleRows() const { return std::max(1, TrackLength() / RowHeight()); }

int ListBox::MaxTop() const { return std::max(0, Size() - VisibleRows()); }

// The scroll bar runs beside the rows, from the first row to the border.
int ListBox::TrackLength() const { return std::max(0, h() - 1 - RowsTop()); }

// In 64 bits: a tall list of many entries overflows an int's product.
int ListBox::ThumbLength() const {
  // The thumb is to the track as the visible rows are to all entries: a track of 100 with 5 of 50
  // rows visible gives 10. With 200 entries it would be 2 and is raised to kMinThumb, though never
  // beyond the track itself.
  long long length = Size() > 0 ? static_cast<long long>(TrackLength()) * VisibleRows() / Size() : TrackLength();
  return static_cast<int>(std::min<long long>(TrackLength(), std::max<long long>(kMinThumb, length)));
}

int ListBox::ThumbTop() const {
  int max_top = MaxTop();
  if (max_top == 0) return RowsTop();
  // Maps 0 to MaxTop onto the track left free by the thumb: with a track of 100, a thumb of 10 and
  // MaxTop 45, a top_ of 9 puts the thumb 18 pixels down.
  return RowsTop() + static_cast<int>(static_cast<long long>(TrackLength() - ThumbLength()) * top_ / max_top);
}

void ListBox::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  canvas.Rectfill(0, 0, w() - 1, h() - 1, s.field);
  canvas.Rect(0, 0, w() - 1, h() - 1, HasFocus() ? s.select : s.shadow);
  DrawHeader(canvas, w() - 1);
  int right = EntriesRight();

  BITMAP* b = canvas.bmp();
  // Keeps long texts off the border and the scroll bar, and cuts the row that VisibleRows grants
  // even to a list too low for one.
  set_clip_rect(b, 1, RowsTop(), right - 1, h() - 2);
  int row_height = RowHeight();
  for (int row = 0; row < VisibleRows() && top_ + row < Size(); ++row) {
    int index = top_ + row;
    int y = RowsTop() + row * row_height;
    Color color = Disabled() ? s.text_disabled : s.text;
    if (index == selection_) {
      canvas.Rectfill(1, y, right - 1, y + row_height - 1, s.select);
      color = s.select_text;
    }
    DrawEntry(canvas, *items_[index], 1, y + 1, right, color);
  }
  set_clip_rect(b, 0, 0, w() - 1, h() - 1);

  if (HasScrollBar()) DrawScrollBar(canvas);
}

void ListBox::DrawEntry(Bitmap& canvas, const ListItem& item, int left, int top, int, Color color) const {
  skin().font.Draw(canvas, item.GetText(0), left + kTextIndent, top, color);
}

void ListBox::DrawScrollBar(Bitmap& canvas) const {
  const Skin& s = skin();
  int left = w() - 1 - kScrollBarWidth, right = w() - 2;
  canvas.Rectfill(left, RowsTop(), right, h() - 2, s.face);
  canvas.Vline(left, RowsTop(), h() - 2, s.shadow);
  int top = ThumbTop(), bottom = ThumbTop() + ThumbLength() - 1;
  canvas.Rectfill(left + 1, top, right, bottom, s.face);
  canvas.Hline(left + 1, top, right, s.light);
  canvas.Vline(left + 1, top, bottom, s.light);
  canvas.Hline(left + 1, bottom, right, s.shadow);
  canvas.Vline(right, top, bottom, s.shadow);
}

bool ListBox::OnScrollBar(Point p) const { return HasScrollBar() && p.x >= EntriesRight(); }

int ListBox::EntryAt(int y) const {
  if (y < RowsTop()) return -1;
  int row = (y - RowsTop()) / RowHeight();
  if (row >= VisibleRows() || top_ + row >= Size()) return -1;
  return top_ + row;
}

void ListBox::ScrollTo(int top) {
  top = std::clamp(top, 0, MaxTop());
  if (top == top_) return;
  top_ = top;
  Redraw();
}

void ListBox::ScrollIntoView(int index) {
  // An entry below the view becomes the last row: with 5 rows, index 12 gives top 8, showing 8 to
  // 12.
  if (index < top_) ScrollTo(index);
  else if (index >= top_ + VisibleRows()) ScrollTo(index - VisibleRows() + 1);
}

void ListBox::Choose(int index) {
  ScrollIntoView(index);
  if (index == selection_) return;
  selection_ = index;
  Redraw();
  Notify(EV_CHANGE, index);
}

void ListBox::MsgLPress() {
  Widget::MsgLPress();
  Point p = MousePos();
  if (OnScrollBar(p)) {
    PressScrollBar(p.y);
    return;
  }
  int index = EntryAt(p.y);
  if (index < 0) return;
  // The press is recorded before Choose reports anything, and EV_ACTIVATE comes last, so the entry
  // is already selected when it is reported.
  bool second = double_click_.Press(p, index);
  Choose(index);
  if (second) Notify(EV_ACTIVATE, index);
}

void ListBox::MsgRPress() {
  Widget::MsgRPress();
  Point p = MousePos();
  if (OnScrollBar(p)) return;
  // Not the first click of a double click.
  double_click_.Forget();
  int index = EntryAt(p.y);
  if (index >= 0) Choose(index);
}

void ListBox::MsgRRelease() {
  Widget::MsgRRelease();
  Point p = MousePos();
  // The release may come after the pointer has left the list, and then no menu is asked for.
  if (p.x < 0 || p.x >= w() || p.y < 0 || p.y >= h() || OnScrollBar(p)) return;
  Notify(EV_CONTEXTMENU, EntryAt(p.y));
}

// A press on the thumb grabs it; above or below it pages.
void ListBox::PressScrollBar(int y) {
  if (y < ThumbTop()) {
    ScrollTo(top_ - VisibleRows());
  } else if (y >= ThumbTop() + ThumbLength()) {
    ScrollTo(top_ + VisibleRows());
  } else {
    dragging_thumb_ = true;
    grab_offset_ = y - ThumbTop();
  }
}

void ListBox::MsgLRelease() {
  Widget::MsgLRelease();
  dragging_thumb_ = false;
}

void ListBox::MsgLostcapture() {
  Widget::MsgLostcapture();
  dragging_thumb_ = false;
}

void ListBox::MsgMousemove(Point p) {
  Widget::MsgMousemove(p);
  if (!dragging_thumb_) return;
  int travel = TrackLength() - ThumbLength();
  if (travel <= 0) return;
  // The inverse of ThumbTop: in its example, a thumb dragged 18 pixels down gives 18 * 45 / 90 =
  // 9. A pointer beyond either end of the track is handled by the clamp in ScrollTo.
  ScrollTo(static_cast<int>(static_cast<long long>(p.y - grab_offset_ - RowsTop()) * MaxTop() / travel));
}

void ListBox::MsgWheel(int steps) {
  Widget::MsgWheel(steps);
  ScrollTo(top_ - steps * kWheelRows);
}

bool ListBox::MsgChar(Key key) {
  // An empty list must stop here, because std::clamp below needs an upper bound no smaller than 0.
  if (Size() == 0) return false;
  int page = VisibleRows();
  int target = selection_;
  switch (key.scancode) {
    case KEY_UP: target = selection_ - 1; break;
    case KEY_DOWN: target = selection_ + 1; break;
    case KEY_PGUP: target = selection_ - page; break;
    case KEY_PGDN: target = selection_ + page; break;
    case KEY_HOME: target = 0; break;
    case KEY_END: target = Size() - 1; break;
    default: return false;
  }
  // From no selection (-1), Up and Down both lead to entry 0. At either end the key still counts
  // as handled, though nothing changes.
  Choose(std::clamp(target, 0, Size() - 1));
  return true;
}

void ListBox::UpdateSize() {
  Widget::UpdateSize();
  // A taller list shows more rows and so lowers MaxTop; this pulls the view back to avoid blank
  // rows at the bottom.
  ScrollTo(top_);
}

Point ListBox::RowCentre(int index) const {
  return {x() + 2 + (w() - 4) / 3, y() + RowsTop() + (index - top_) * RowHeight() + RowHeight() / 2};
}

}  // namespace MAS
