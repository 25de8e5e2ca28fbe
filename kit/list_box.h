// A list of text entries with one selected entry, scrolled by its own
// vertical scroll bar and the mouse wheel.
//
// The selection is an index and moves only as follows:
//   - the first insertion into an empty list selects entry 0 and reports
//     EV_CHANGE 0 (the list changed its selection by itself);
//   - other insertions and deletions keep the index, except that a deletion
//     leaving it past the end moves it to the new last entry (-1 when the
//     list is empty) and reports EV_CHANGE with the new index;
//   - DeleteAllItems leaves -1 and reports nothing;
//   - the user moves it with a click or the Up/Down/PgUp/PgDn/Home/End keys,
//     reported with EV_CHANGE when it changed;
//   - SetSelection moves it, or clears it, silently.
// A double click on an entry reports EV_ACTIVATE with its index, after the
// first click's EV_CHANGE; a press once the entries changed starts over.
// A right press selects the entry under the pointer as a click does, and
// its release over the list reports EV_CONTEXTMENU with that entry (-1 over
// no entry), for the program to open a menu of what can be done with it.
#pragma once

#include <memory>
#include <vector>

#include "kit/double_click.h"
#include "kit/list_item.h"
#include "kit/widget.h"

namespace MAS {

class ListBox : public Widget {
 public:
  ListBox() = default;
  ~ListBox() override;

  // Takes ownership; index -1 (or past the end) appends.
  void InsertItem(ListItem* item, int index = -1);
  void DeleteItem(int index);
  void DeleteAllItems();
  // Null / "" for an index out of range.
  ListItem* GetItem(int index);
  const char* GetItemText(int index, int column = 0) const;
  int Size() const { return static_cast<int>(items_.size()); }

  // -1 when the list is empty.
  int Selection() const { return selection_; }
  // Selects an entry and scrolls it into view, reporting nothing; -1 leaves
  // no entry selected, any other index out of range is ignored.
  void SetSelection(int index);
  // Where to point at an entry that is in view, in the dialog's client
  // coordinates (scripted sessions).
  Point RowCentre(int index) const;

  void Draw(Bitmap& canvas) override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgRPress() override;
  void MsgRRelease() override;
  void MsgLostcapture() override;
  void MsgMousemove(Point p) override;
  void MsgWheel(int steps) override;
  bool MsgWantfocus() override { return true; }
  bool MsgChar(Key key) override;
  void UpdateSize() override;

 protected:
  int RowHeight() const;
  // Space above the first row, inside the border, for column titles.
  virtual int HeaderHeight() const { return 0; }
  // Draws the titles within [1, right), across the scroll bar's column too.
  virtual void DrawHeader(Bitmap&, int /*right*/) const {}
  // Paints one entry's text within [left, right) on the row starting at top.
  virtual void DrawEntry(Bitmap& canvas, const ListItem& item, int left, int top, int right, Color color) const;
  // Where the entries end on the right: the scroll bar, when shown, or the border.
  int EntriesRight() const;
  // The entry shown at a height within the widget, or -1.
  int EntryAt(int y) const;

 private:
  int RowsTop() const { return 1 + HeaderHeight(); }
  int VisibleRows() const;
  int MaxTop() const;
  bool HasScrollBar() const { return Size() > VisibleRows(); }
  // Whether a point relative to the widget lies on the scroll bar.
  bool OnScrollBar(Point p) const;
  int TrackLength() const;
  int ThumbLength() const;
  int ThumbTop() const;
  void DrawScrollBar(Bitmap& canvas) const;

  void ScrollTo(int top);
  void ScrollIntoView(int index);
  // A selection by the user: reported when it changed.
  void Choose(int index);
  void PressScrollBar(int y);

  std::vector<std::unique_ptr<ListItem>> items_;
  DoubleClick double_click_;
  int selection_ = -1;
  int top_ = 0;  // the first entry shown
  bool dragging_thumb_ = false;
  int grab_offset_ = 0;  // from the thumb's top to where it was grabbed
};

}  // namespace MAS
