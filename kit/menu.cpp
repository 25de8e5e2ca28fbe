/*
 * Runs a menu either as a bar of titles in a dialog or as a popup at a point, with nested
 * dropdowns in both cases. The root Menu holds the open state: the dropdown widgets by level, the
 * open title and the focus to give back. A catcher covering the screen and the dropdowns pass
 * presses, moves and keys to that root, which finds what lies under the pointer and opens, closes
 * or picks. The catcher joins the dialog before the first dropdown, and a pick closes everything
 * before it reports the id.
 */
#include "kit/menu.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>

#include "kit/dialog.h"
#include "kit/install.h"
#include "kit/skin.h"

namespace MAS {

namespace {

constexpr int kTitlePad = 8;      // left and right of a bar title
constexpr int kFrame = 2;         // a dropdown's border and the gap inside it
constexpr int kCheckColumn = 16;  // left of a dropdown's texts, for check marks
constexpr int kArrowColumn = 14;  // right of them, for a submenu's arrow
constexpr int kShortcutGap = 24;  // between an item's caption and its key
// Half of it goes above the text and half below.
constexpr int kRowPad = 4;

int RowHeight() { return TheSkin().font.Height() + kRowPad; }

// Both strokes are drawn twice, the second time one pixel lower, which makes the mark two pixels
// thick.
void DrawCheckMark(Bitmap& canvas, int x, int cy, Color c) {
  for (int thick = 0; thick < 2; ++thick) {
    canvas.Line(x, cy + thick, x + 3, cy + 3 + thick, c);
    canvas.Line(x + 3, cy + 3 + thick, x + 8, cy - 2 + thick, c);
  }
}

// Four columns of 7, 5, 3 and 1 pixels form a triangle pointing right.
void DrawArrow(Bitmap& canvas, int x, int cy, Color c) {
  for (int i = 0; i < 4; ++i) canvas.Vline(x + i, cy - 3 + i, cy + 3 - i, c);
}

}  // namespace

// A part of the open menus that is a widget of the dialog for a while: it
// hands the pointer and the keys to the bar (or to the popped-up menu), in
// the dialog's coordinates, and reports nothing itself. Every button works
// alike: a right click on an item picks it, as in a context menu, and a
// press of any button outside closes the menus. Plain, it is the catcher:
// it paints nothing.
class MenuPart : public Widget {
 public:
  explicit MenuPart(Menu& bar) : bar_(bar) {}
  Menu& Bar() const { return bar_; }

  void MsgLPress() override { Pressed(); }
  void MsgRPress() override { Pressed(); }
  void MsgMPress() override { Pressed(); }
  void MsgLRelease() override { Released(); }
  void MsgRRelease() override { Released(); }
  void MsgMRelease() override { Released(); }
  void MsgMousemove(Point) override {
    if (GetParent()) bar_.PointerMoved(GetParent()->GetMousePos());
  }
  bool MsgChar(Key key) override { return bar_.KeyPressed(key); }
  void MsgGotmouse() override {}
  void MsgLostmouse() override {}
  void MsgGotfocus() override {}
  void MsgLostfocus() override {}

 private:
  // A part taken off its dialog has no parent, and a message that still reaches it is dropped.
  void Pressed() {
    if (GetParent()) bar_.PointerPressed(GetParent()->GetMousePos());
  }
  void Released() {
    if (GetParent()) bar_.PointerReleased(GetParent()->GetMousePos());
  }

  Menu& bar_;
};

// One open level: a menu's items in a column, one of them highlighted.
class MenuDropdown : public MenuPart {
 public:
  using MenuPart::MenuPart;
  // Clears the menu's shown_by_, which would otherwise point to a destroyed widget.
  ~MenuDropdown() override { Show(nullptr); }

  // The menu to paint; null once closed.
  void Show(Menu* menu) {
    // The old menu lets go before the new one is linked, so a later change to the old one no
    // longer repaints this dropdown. The highlight is reset because its index belonged to the old
    // items.
    if (menu_) menu_->shown_by_ = nullptr;
    menu_ = menu;
    highlighted_ = -1;
    if (menu_) menu_->shown_by_ = this;
    Redraw();
  }
  Menu* Shown() const { return menu_; }
  // Unchecked: the dropdown must be showing a menu and the index must be one of its items, not the
  // -1 that ItemAt and Highlighted can give.
  const Menu::Item& ItemOf(int index) const { return menu_->items_[index]; }
  int Count() const { return menu_ ? menu_->Size() : 0; }

  int Highlighted() const { return highlighted_; }
  void Highlight(int index) {
    if (index == highlighted_) return;
    highlighted_ = index;
    Redraw();
  }
  // Moves the highlight by one, round the ends.
  void Step(int delta) {
    int n = Count();
    if (n == 0) return;
    // Adding n keeps the remainder from going negative: with 5 items, up from 0 gives (0 - 1 + 5)
    // % 5 = 4, and down from 4 gives 0. With nothing highlighted, down starts at the first item
    // and up at the last. Disabled items are not skipped.
    Highlight(highlighted_ < 0 ? (delta > 0 ? 0 : n - 1) : (highlighted_ + delta + n) % n);
  }

  int ItemTop(int index) const { return kFrame + index * RowHeight(); }
  // The item at a height within the dropdown, or -1.
  int ItemAt(int local_y) const {
    // Division rounds toward zero, so without this test a point on the top border would count as
    // item 0.
    if (local_y < kFrame) return -1;
    int index = (local_y - kFrame) / RowHeight();
    return index < Count() ? index : -1;
  }

  void Draw(Bitmap& canvas) override {
    if (!menu_) return;
    const Skin& s = skin();
    canvas.Rectfill(0, 0, w() - 1, h() - 1, s.face);
    canvas.Rect(0, 0, w() - 1, h() - 1, s.shadow);
    int row_height = RowHeight();
    const int caption_room = menu_->CaptionRoom(w());
    for (int i = 0; i < Count(); ++i) {
      const Menu::Item& item = ItemOf(i);
      int top = ItemTop(i), middle = top + row_height / 2;
      Color color = item.enabled ? s.text : s.text_disabled;
      if (i == highlighted_) {
        canvas.Rectfill(kFrame, top, w() - 1 - kFrame, top + row_height - 1, s.select);
        // A disabled item can be highlighted, but keeps its disabled text colour on the bar.
        if (item.enabled) color = s.select_text;
      }
      if (item.checked) DrawCheckMark(canvas, kFrame + 4, middle - 1, color);
      s.font.Draw(canvas, ElidedText(s.font, item.text, caption_room).c_str(), kFrame + kCheckColumn, top + kRowPad / 2,
                  color);
      if (!item.shortcut.empty()) {
        // Shortcuts are aligned right, all ending where the arrow column begins.
        const int right = w() - kFrame - kArrowColumn;
        s.font.Draw(canvas, item.shortcut.c_str(), right - s.font.TextWidth(item.shortcut.c_str()), top + kRowPad / 2,
                    color);
      }
      if (item.submenu) DrawArrow(canvas, w() - kFrame - kArrowColumn / 2 - 2, middle, color);
    }
  }

 private:
  Menu* menu_ = nullptr;
  int highlighted_ = -1;
};

Menu::Menu() = default;

Menu::~Menu() {
  // Takes the catcher and dropdowns off the dialog while the members that own them still exist.
  CloseAll();
  // A submenu going away while shown takes its bar's open menus with it.
  if (shown_by_) shown_by_->Bar().CloseAll();
}

void Menu::Add(const char* text, int id, const char* shortcut) {
  items_.push_back({text ? text : "", id, nullptr, false, true, shortcut ? shortcut : ""});
  UpdateSize();
}

// The submenu is kept by address, not owned, so it must outlive its use here. The id 0 is never
// reported, because an entry with a submenu opens it instead of being picked.
void Menu::Add(const char* text, Menu& submenu) {
  items_.push_back({text ? text : "", 0, &submenu, false, true, ""});
  UpdateSize();
}

void Menu::Check(int position) { SetChecked(position, true); }
void Menu::Uncheck(int position) { SetChecked(position, false); }

bool Menu::Checked(int position) const {
  return position >= 0 && position < Size() && items_[position].checked;
}

void Menu::SetChecked(int position, bool checked) {
  // A position outside the menu is ignored, here as in SetItemText and EnableItem.
  if (position < 0 || position >= Size()) return;
  items_[position].checked = checked;
  Changed();
}

void Menu::SetItemText(int position, const char* text) {
  if (position < 0 || position >= Size()) return;
  items_[position].text = text ? text : "";
  // A title on the bar may now need another width.
  UpdateSize();
  Redraw();
  Changed();
}

const char* Menu::ItemText(int position) const {
  return position >= 0 && position < Size() ? items_[position].text.c_str() : "";
}

int Menu::DropdownWidth() const {
  int text = 0;
  for (const Item& item : items_) text = std::max(text, skin().font.TextWidth(item.text.c_str()));
  // With a widest caption of 100 and no shortcuts this is 4 + 16 + 100 + 0 + 14 = 134. The cap at
  // the screen's width is what can leave captions too little room, and Draw then shortens them.
  return std::min(2 * kFrame + kCheckColumn + text + ShortcutColumn() + kArrowColumn, ScreenWidth());
}

// DropdownWidth solved for the caption: a width of 134 without shortcuts gives back 100.
int Menu::CaptionRoom(int w) const { return w - 2 * kFrame - kCheckColumn - ShortcutColumn() - kArrowColumn; }

int Menu::ShortcutColumn() const {
  int shortcut = 0;
  for (const Item& item : items_) shortcut = std::max(shortcut, skin().font.TextWidth(item.shortcut.c_str()));
  // The gap is spent only if some item has a shortcut: a widest one of 40 takes 64, none takes 0.
  return shortcut > 0 ? shortcut + kShortcutGap : 0;
}

int Menu::DropdownHeight() const { return 2 * kFrame + Size() * RowHeight(); }

Point Menu::KeptOnScreen(int x, int y, int left, int top) const {
  // (left, top) is the screen's corner in the caller's coordinates. On a 640 wide screen with left
  // 0, a dropdown 134 wide asked for at 600 moves to 506. The outer max wins if the menu is taller
  // than the screen, so its top stays visible.
  return {std::max(left, std::min(x, left + ScreenWidth() - DropdownWidth())),
          std::max(top, std::min(y, top + ScreenHeight() - DropdownHeight()))};
}

void Menu::EnableItem(int position, bool enabled) {
  if (position < 0 || position >= Size()) return;
  items_[position].enabled = enabled;
  Changed();
}

bool Menu::ItemEnabled(int position) const { return position >= 0 && position < Size() && items_[position].enabled; }

// A dropdown sizes itself when it opens; one already open keeps its size.
void Menu::Changed() {
  if (shown_by_) shown_by_->Redraw();
}

void Menu::Deselect() {
  Widget::Deselect();
  CloseAll();
}

int Menu::TitleWidth(int title) const { return skin().font.TextWidth(items_[title].text.c_str()) + 2 * kTitlePad; }

int Menu::BarWidth() const {
  int width = 0;
  for (int i = 0; i < Size(); ++i) width += TitleWidth(i);
  return width;
}

// Draw puts the text 3 pixels down, which leaves 3 below it.
int Menu::BarHeight() const { return skin().font.Height() + 6; }

// In the dialog's coordinates, like the points the pointer methods receive; Draw counts from 0
// instead.
int Menu::TitleLeft(int title) const {
  int left = x();
  for (int i = 0; i < title; ++i) left += TitleWidth(i);
  return left;
}

// Only a bar shows titles: a popped-up menu has none.
int Menu::TitleAt(Point p) const {
  if (!GetParent() || !Contains(p)) return -1;
  // Contains has already settled the left edge, so the first title whose right edge lies beyond
  // the point is the one hit.
  for (int i = 0; i < Size(); ++i)
    if (p.x < TitleLeft(i) + TitleWidth(i)) return i;
  return -1;
}

int Menu::TitleStartingWith(Key key) const {
  if (key.scancode < KEY_A || key.scancode > KEY_Z) return -1;
  // Allegro numbers the letter keys in a row, so KEY_A + 2 gives 'c'. An empty title has '\0' as
  // its first character and matches no letter.
  const char letter = 'a' + (key.scancode - KEY_A);
  for (int i = 0; i < Size(); ++i)
    if (std::tolower(static_cast<unsigned char>(items_[i].text[0])) == letter) return i;
  return -1;
}

// A bar is as large as its titles, whatever it was set up with.
void Menu::UpdateSize() {
  Widget::UpdateSize();
  if (w() != BarWidth() || h() != BarHeight()) Resize(BarWidth(), BarHeight());
}

void Menu::MsgStart() {
  Widget::MsgStart();
  UpdateSize();
}

void Menu::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  canvas.Rectfill(0, 0, w() - 1, h() - 1, s.face);
  int left = 0;
  for (int i = 0; i < Size(); ++i) {
    int width = TitleWidth(i);
    Color color = Disabled() ? s.text_disabled : s.text;
    if (i == open_title_) {
      canvas.Rectfill(left, 0, left + width - 1, h() - 1, s.select);
      color = s.select_text;
    }
    s.font.Draw(canvas, items_[i].text.c_str(), left + kTitlePad, 3, color);
    left += width;
  }
}

void Menu::MsgLPress() {
  Widget::MsgLPress();
  PointerPressed(GetParent()->GetMousePos());
}

void Menu::MsgLRelease() {
  Widget::MsgLRelease();
  PointerReleased(GetParent()->GetMousePos());
}

void Menu::MsgMousemove(Point p) {
  Widget::MsgMousemove(p);
  PointerMoved(GetParent()->GetMousePos());
}

bool Menu::MsgShortcut(Key key) {
  // F10 opens title 0, which must exist.
  if (Size() == 0) return false;
  if (key.scancode == KEY_F10) {
    if (IsOpen()) CloseAll();
    else OpenFromKeyboard(0);
    return true;
  }
  const int title = (key.shifts & KB_ALT_FLAG) ? TitleStartingWith(key) : -1;
  if (title < 0) return false;
  OpenFromKeyboard(title);
  return true;
}

// A press on the open title closes the menus and one on another title switches to it. A press on a
// plain item changes nothing yet, as the pick waits for the release.
void Menu::PointerPressed(Point p) {
  int title = TitleAt(p);
  int index;
  int level = LevelAt(p, &index);
  if (title >= 0) {
    if (title == open_title_) CloseAll();
    else Open(title);
  } else if (level < 0) {
    CloseAll();
  } else if (index >= 0 && dropdowns_[level]->ItemOf(index).submenu) {
    OpenSubmenu(level, index);
  }
  // The press took the focus from the catcher; the keys stay with the
  // menus while they are open.
  if (IsOpen()) Host()->SetFocus(catcher_.get());
}

void Menu::PointerReleased(Point p) {
  if (!IsOpen()) return;
  int index;
  int level = LevelAt(p, &index);
  if (level >= 0) {
    // Letting go over a submenu's entry, a disabled item or the border leaves the menus open.
    const bool pickable = index >= 0 && !dropdowns_[level]->ItemOf(index).submenu;
    if (pickable && dropdowns_[level]->ItemOf(index).enabled) Pick(dropdowns_[level]->ItemOf(index).id);
    return;
  }
  int title = TitleAt(p);
  // A title without a submenu works like a button: the press marks it as open and the release over
  // it picks it.
  if (title >= 0 && title == open_title_ && !items_[title].submenu) Pick(items_[title].id);
}

void Menu::PointerMoved(Point p) {
  if (!IsOpen()) return;
  int title = TitleAt(p);
  if (title >= 0) {
    if (title != open_title_) Open(title);
    return;
  }
  int index;
  int level = LevelAt(p, &index);
  if (level < 0) return;
  MenuDropdown& dropdown = *dropdowns_[level];
  dropdown.Highlight(index);
  Menu* submenu = index >= 0 ? dropdown.ItemOf(index).submenu : nullptr;
  // Without this test every move within the same row would close and reopen its submenu, losing
  // the highlight and any deeper levels.
  bool already_open = open_levels_ > level + 1 && dropdowns_[level + 1]->Shown() == submenu;
  if (!submenu) CloseLevelsFrom(level + 1);
  else if (!already_open) OpenSubmenu(level, index);
}

bool Menu::KeyPressed(Key key) {
  if (!IsOpen()) return false;
  MenuDropdown* deepest = Deepest();
  int highlighted = deepest ? deepest->Highlighted() : -1;
  switch (key.scancode) {
    case KEY_ESC:
      CloseAll();
      return true;
    case KEY_UP:
    case KEY_DOWN:
      if (deepest) deepest->Step(key.scancode == KEY_DOWN ? 1 : -1);
      return true;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
      // No dropdown means a title without a submenu is open. A popup has one at level 0 for as
      // long as it is open, so its open_title_ of -1 is not used as an index here.
      if (!deepest) Pick(items_[open_title_].id);
      else if (highlighted >= 0) Activate(open_levels_ - 1, highlighted);
      return true;
    case KEY_RIGHT:
      if (deepest && highlighted >= 0 && deepest->ItemOf(highlighted).submenu) Activate(open_levels_ - 1, highlighted);
      else if (open_title_ >= 0) Open((open_title_ + 1) % Size());
      return true;
    case KEY_LEFT:
      // Left first backs out of submenus, then goes round the titles: with 3 of them, 0 leads to
      // (0 + 3 - 1) % 3 = 2. A popup has no titles, so at its first level the key is swallowed
      // without effect.
      if (open_levels_ > 1) CloseLevelsFrom(open_levels_ - 1);
      else if (open_title_ >= 0) Open((open_title_ + Size() - 1) % Size());
      return true;
    default:
      return false;
  }
}

void Menu::Activate(int level, int index) {
  const Item& item = dropdowns_[level]->ItemOf(index);
  if (!item.submenu) {
    if (item.enabled) Pick(item.id);
    return;
  }
  OpenSubmenu(level, index);
  // The keyboard needs a starting row; a submenu opened by the pointer begins with none
  // highlighted.
  Deepest()->Highlight(0);
}

MenuDropdown* Menu::Deepest() const { return open_levels_ > 0 ? dropdowns_[open_levels_ - 1].get() : nullptr; }

Point Menu::TitleCentre(int title) const { return {TitleLeft(title) + TitleWidth(title) / 2, y() + h() / 2}; }

// Centred in height only: across, the point lies 4 pixels into the caption. With rows 16 high,
// item 2 is at 2 + 32 + 8 = 42 below the bar.
Point Menu::ItemCentre(int title, int item) const {
  return {TitleLeft(title) + kFrame + kCheckColumn + 4, y() + h() + kFrame + item * RowHeight() + RowHeight() / 2};
}

Point Menu::PopupItemCentre(int x, int y, int item) const {
  // The same shift that ShowDropdown applies, with the corner at 0, 0 because the popup's host
  // fills the screen.
  const Point corner = KeptOnScreen(x, y, 0, 0);
  return {corner.x + kFrame + kCheckColumn + 4, corner.y + kFrame + item * RowHeight() + RowHeight() / 2};
}

int Menu::Popup(int x, int y) {
  // Gives 0 at once if the menu is already open or has no items.
  if (IsOpen() || Size() == 0) return 0;
  Dialog host;
  host.Shape(0, 0, ScreenWidth(), ScreenHeight());
  popup_host_ = &host;
  // However the loop ends (a pick, Escape, the window's close button, a
  // test's script running out), the parts leave the host before it goes.
  struct Closer {
    Menu& menu;
    ~Closer() {
      // The closer is declared after the host and so destroyed before it. CloseAll still uses
      // popup_host_, which is therefore cleared last.
      menu.CloseAll();
      menu.popup_host_ = nullptr;
    }
  } closer{*this};
  StartCatching(host);
  ShowDropdown(0, *this, x, y);
  return host.Popup(nullptr, 0, 0);
}

void Menu::Open(int title) {
  Dialog* dialog = GetParent();
  if (!dialog) return;
  CloseLevelsFrom(0);
  // When switching titles the catcher stays in place. Adding it again would record the catcher
  // itself as the focus to restore.
  if (!IsOpen()) StartCatching(*dialog);
  open_title_ = title;
  SetFlag(D_SELECTED);
  Redraw();
  if (Menu* submenu = items_[title].submenu) ShowDropdown(0, *submenu, TitleLeft(title), y() + h());
}

void Menu::StartCatching(Dialog& host) {
  if (!catcher_) catcher_ = std::make_unique<MenuPart>(*this);
  // For a dialog at 100, 50 on the screen the catcher sits at -100, -50 and so covers the whole
  // screen.
  catcher_->Shape(-host.ScreenX(), -host.ScreenY(), ScreenWidth(), ScreenHeight());
  host.Add(*catcher_);
  catcher_->Drawn();  // it paints nothing, so nothing needs repainting for it
  // Must be read before the catcher takes the focus on the next line.
  focus_before_ = host.Focus();
  host.SetFocus(catcher_.get());
}

void Menu::OpenFromKeyboard(int title) {
  Open(title);
  if (MenuDropdown* dropdown = Deepest()) dropdown->Highlight(0);
}

void Menu::OpenSubmenu(int level, int index) {
  MenuDropdown& from = *dropdowns_[level];
  CloseLevelsFrom(level + 1);
  from.Highlight(index);
  // The submenu overlaps its parent by the width of the frame, and taking kFrame off the height
  // puts its first row level with the item that opened it.
  ShowDropdown(level + 1, *from.ItemOf(index).submenu, from.x() + from.w() - kFrame,
               from.y() + from.ItemTop(index) - kFrame);
}

// Dropdown widgets are created once per depth and reused. Levels deeper than this one must be
// closed beforehand, for open_levels_ is simply set and would lose count of them.
void Menu::ShowDropdown(int level, Menu& menu, int x, int y) {
  Dialog* dialog = Host();
  while (static_cast<int>(dropdowns_.size()) <= level) dropdowns_.push_back(std::make_unique<MenuDropdown>(*this));
  MenuDropdown& dropdown = *dropdowns_[level];
  dropdown.Show(&menu);
  const Point corner = menu.KeptOnScreen(x, y, -dialog->ScreenX(), -dialog->ScreenY());
  dropdown.Shape(corner.x, corner.y, menu.DropdownWidth(), menu.DropdownHeight());
  dialog->Add(dropdown);
  open_levels_ = level + 1;
}

void Menu::CloseLevelsFrom(int level) {
  for (int i = open_levels_ - 1; i >= level; --i) {
    MenuDropdown& dropdown = *dropdowns_[i];
    dropdown.Show(nullptr);
    if (Dialog* dialog = dropdown.GetParent()) dialog->Remove(dropdown);
  }
  // The minimum keeps the count right if nothing that deep was open: asked to close from 3 with 1
  // open, it stays 1.
  open_levels_ = std::min(open_levels_, level);
}

void Menu::CloseAll() {
  // Makes repeated calls harmless, such as the one from Popup's closer after a pick has already
  // closed everything.
  if (!IsOpen()) return;
  CloseLevelsFrom(0);
  open_title_ = -1;
  ClearFlag(D_SELECTED);
  Redraw();
  if (Dialog* dialog = catcher_->GetParent()) {
    dialog->Remove(*catcher_);
    // The remembered widget may have left the dialog meanwhile, so Has() looks for it before
    // anything else touches it.
    if (focus_before_ && dialog->Has(focus_before_) && !focus_before_->Hidden() && !focus_before_->Disabled())
      dialog->SetFocus(focus_before_);
  }
  focus_before_ = nullptr;
  if (popup_host_) popup_host_->Close();
}

void Menu::Pick(int id) {
  // The menus are gone and the focus is back before Notify reports the id. In a popup, popup_host_
  // is still set here, since only the closer in Popup clears it.
  CloseAll();
  if (popup_host_) popup_host_->SetResult(id);
  else Notify(id);
}

int Menu::LevelAt(Point p, int* index) const {
  // Deepest first: where a submenu overlaps its parent, the point belongs to the submenu. On a
  // dropdown's border the level is valid but the index is -1.
  for (int level = open_levels_ - 1; level >= 0; --level) {
    const MenuDropdown& dropdown = *dropdowns_[level];
    if (dropdown.Contains(p)) {
      *index = dropdown.ItemAt(p.y - dropdown.y());
      return level;
    }
  }
  *index = -1;
  return -1;
}

}  // namespace MAS
