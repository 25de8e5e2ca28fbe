// Menus: one class for the bar, its dropdowns and popup menus. A Menu
// added to a dialog is a horizontal bar of titles, sized to them whatever
// Setup was given; a Menu added to another one as a submenu opens as a
// vertical dropdown under its title (or beside its item, for deeper
// levels). A Menu of no dialog opens with Popup() as a dropdown of its own
// anywhere on the screen (a context menu), and works as a bar's dropdowns do.
//
// Picking an item closes every open dropdown and reports the item's id to
// the dialog as the event code, with the bar as the sender:
// HandleEvent(bar, id, 0, 0). While a dropdown is open the bar is
// Selected() and the menus take all the mouse input of the dialog: hovering
// another title switches to its dropdown, a press anywhere else closes the
// menus and goes no further. Deselect() on the bar closes them too; Escape
// closes them, Up/Down/Left/Right/Enter move through them. From the
// keyboard, F10 opens the first title and Alt with a title's first letter
// opens that one, their first entry highlighted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/widget.h"

namespace MAS {

class MenuPart;
class MenuDropdown;

class Menu : public Widget {
 public:
  Menu();
  ~Menu() override;

  // An item that reports `id` when picked, with the key that does the same
  // shown beside it ("Ctrl+S"), if any.
  void Add(const char* text, int id, const char* shortcut = nullptr);
  // An item that opens `submenu`, which must outlive this menu's use.
  void Add(const char* text, Menu& submenu);
  int Size() const { return static_cast<int>(items_.size()); }

  // Check marks, by the item's position in this menu (not its id); a
  // position out of range is ignored.
  void Check(int position);
  void Uncheck(int position);
  bool Checked(int position) const;

  // An item's caption, and whether it can be picked; a disabled item shows
  // greyed and does nothing. By position; a position out of range is ignored.
  void SetItemText(int position, const char* text);
  const char* ItemText(int position) const;
  void EnableItem(int position, bool enabled);
  bool ItemEnabled(int position) const;

  // Opens this menu by itself as a dropdown whose top-left corner is at the
  // screen point x, y (moved as little as needed to show it whole), and runs
  // it modally over whatever runs, as a popup window runs, until it closes:
  // returns the id of the item picked, or 0 when Escape or a press outside
  // the menus closed it. The pointer and the keys work as in a bar's
  // dropdowns, submenus included. A pick reports nothing to any dialog.
  int Popup(int x, int y);
  // Where item `item` lies, in screen coordinates, once the menu pops up at
  // x, y (scripted sessions).
  Point PopupItemCentre(int x, int y, int item) const;

  // Closes any open dropdown.
  void Deselect() override;

  // Where to point at a bar title, or at item `item` of the dropdown that
  // title opens, in the dialog's client coordinates (scripted sessions).
  Point TitleCentre(int title) const;
  Point ItemCentre(int title, int item) const;

  void Draw(Bitmap& canvas) override;
  void MsgStart() override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgMousemove(Point p) override;
  bool MsgShortcut(Key key) override;
  void UpdateSize() override;

 private:
  friend class MenuPart;
  friend class MenuDropdown;

  struct Item {
    std::string text;
    int id;
    Menu* submenu;
    bool checked;
    bool enabled;
    std::string shortcut;
  };

  void SetChecked(int position, bool checked);
  // Repaints the dropdown showing this menu, if one does.
  void Changed();
  // The size of a dropdown showing this menu's items: as wide as its
  // longest item, at most as wide as the screen, where longer items are
  // cut short by "...".
  int DropdownWidth() const;
  // The room in a dropdown of width w for an item's caption, and the
  // width of the column of keys beside the captions (0 for none).
  int CaptionRoom(int w) const;
  int ShortcutColumn() const;
  int DropdownHeight() const;
  // Where a dropdown at x, y goes to show it whole on a screen whose
  // top-left corner is at left, top of the dialog it opens in.
  Point KeptOnScreen(int x, int y, int left, int top) const;
  // The dialog the open menus are widgets of: the bar's, or a popup's own.
  Dialog* Host() const { return popup_host_ ? popup_host_ : GetParent(); }
  // The bar's size for its titles, and a title's place in dialog coordinates.
  int BarWidth() const;
  int BarHeight() const;
  int TitleWidth(int title) const;
  int TitleLeft(int title) const;
  // The title under a point in the dialog's client coordinates, or -1.
  int TitleAt(Point p) const;
  // The first title starting with the letter of a key, or -1.
  int TitleStartingWith(Key key) const;

  // The open state, driven by the pointer in the host's client
  // coordinates, whichever part of the menus received it. A popup has no
  // open title, only its dropdowns.
  bool IsOpen() const { return open_title_ >= 0 || open_levels_ > 0; }
  void PointerMoved(Point p);
  void PointerPressed(Point p);
  void PointerReleased(Point p);
  bool KeyPressed(Key key);
  void Open(int title);
  // Puts the catcher over the host's screen and gives it the keys.
  void StartCatching(Dialog& host);
  // Opens a title with its dropdown's first entry highlighted.
  void OpenFromKeyboard(int title);
  // Opens item `index` of the dropdown at `level` (its submenu one level
  // deeper), closing whatever was open below that level.
  void OpenSubmenu(int level, int index);
  void ShowDropdown(int level, Menu& menu, int x, int y);
  void CloseLevelsFrom(int level);
  void CloseAll();
  // Closes the menus, then reports the id to the dialog, or returns it
  // from Popup().
  void Pick(int id);
  // Picks an item, or opens its submenu with the first entry highlighted.
  void Activate(int level, int index);
  MenuDropdown* Deepest() const;
  // The deepest open dropdown containing p, or -1; its item under p in `index`.
  int LevelAt(Point p, int* index) const;

  std::vector<Item> items_;
  // Set on a menu while a dropdown shows it, so check marks repaint.
  MenuDropdown* shown_by_ = nullptr;

  // Open state, of a bar or of a popup.
  int open_title_ = -1;
  std::vector<std::unique_ptr<MenuDropdown>> dropdowns_;  // by level; kept for reuse
  int open_levels_ = 0;
  // Under the dropdowns, over the rest of the screen: takes every press
  // while the menus are open.
  std::unique_ptr<MenuPart> catcher_;
  Widget* focus_before_ = nullptr;
  // While Popup() runs: the dialog over the screen that holds its parts.
  Dialog* popup_host_ = nullptr;
};

}  // namespace MAS
