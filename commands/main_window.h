// The editor's one main window: the kit's root dialog covering the screen,
// owning every control by value. Controls are named here and everywhere by
// these member names.
#pragma once

#include <string>

#include "canvas/colorbox.h"
#include "canvas/table.h"
#include "commands/name_windows.h"
#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/clear_screen.h"
#include "kit/dialog.h"
#include "kit/edit_box.h"
#include "kit/focus_ring.h"
#include "kit/group_box.h"
#include "kit/label.h"
#include "kit/list_box.h"
#include "kit/list_box_ex.h"
#include "kit/menu.h"
#include "kit/panel.h"
#include "kit/radio_button.h"
#include "kit/scroller.h"
#include "kit/slider.h"
#include "kit/spin_box.h"

// Menu identifiers, delivered as the event code with the menu bar as sender.
// The first ones are the window's from the start; those from 256 on were
// added later, each after the items that were there before.
enum MenuCommand {
  CMD_EXPORT_BMP = 245,
  CMD_EDIT_ANIMATION = 246,
  CMD_EDIT_BITMAP = 247,
  CMD_NEW = 248,
  CMD_EXIT = 249,
  CMD_LOAD = 250,
  CMD_SAVE = 251,
  CMD_ZOOM_1 = 252,
  CMD_ZOOM_2 = 253,
  CMD_ZOOM_4 = 254,
  CMD_ZOOM_8 = 255,
  CMD_UNDO = 256,
  CMD_REDO = 257,
  CMD_WINDOW_1 = 258,
  CMD_WINDOW_2 = 259,
  CMD_WINDOW_3 = 260,
  CMD_PLAY = 261,
  CMD_PLAYBACK_SPEED = 262,
  CMD_NEXT_FRAME = 263,
  CMD_PREVIOUS_FRAME = 264,
  CMD_ZOOM_IN = 265,
  CMD_ZOOM_OUT = 266,
  CMD_CLIPS = 267,
  CMD_EXPORT_SHEET = 268,
  CMD_SHOW_JOINTS = 269,
  CMD_LAST = CMD_SHOW_JOINTS,
};

// The File menu's items by position.
enum FileMenuItem { FILE_NEW, FILE_SAVE, FILE_LOAD, FILE_EXPORT, FILE_EXPORT_SHEET, FILE_UNDO, FILE_REDO, FILE_EXIT };
// The View menu's items by position.
enum ViewMenuItem {
  VIEW_EDIT_BITMAP,
  VIEW_EDIT_ANIMATION,
  VIEW_WINDOW_SIZE,
  VIEW_PLAY,
  VIEW_PLAYBACK_SPEED,
  VIEW_NEXT_FRAME,
  VIEW_PREVIOUS_FRAME,
  VIEW_CLIPS,
  VIEW_SHOW_JOINTS
};

class MyDialog : public MAS::Dialog {
 public:
  MyDialog();
  ~MyDialog() override;
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;
  // Once the window shows, so that messages appear over it: offers the
  // animations left by editors that did not end cleanly, then opens
  // `openatstart` unless one was restored.
  void MsgStart() override;
  // Keeps undo steps in step with the mouse (a gesture ends when the
  // buttons are up, a burst of nudges at a pause or a press) and playback
  // with the clock.
  void MsgTick() override;
  // The editor's own keys (commands/keys.h).
  bool MsgKey(MAS::Key key) override;
  // The keys that step through the frames (commands/keys.h).
  bool MsgShortcut(MAS::Key key) override;
  // A modified document is saved or given up first, or the window stays.
  bool MsgClose() override;

  std::string openatstart;  // a sprite file named on the command line, or ""

  MAS::ClearScreen clearscreen;
  MAS::GroupBox objvalues;
  table canvas;
  MAS::FocusRing canvasring;  // shows that the arrow keys go to the canvas
  MAS::Button delobjbutton;
  MAS::Button renobjbutton;
  MAS::Button newobjbutton;
  AddWindow addwindow;
  RenameWindow renamewindow;
  MAS::Button upbutton;
  MAS::Button downbutton;
  MAS::Scroller anglescroller;
  MAS::Scroller stretchscroller;
  MAS::Label labels[18];
  MAS::Button importbutton;
  MAS::Button exportbutton;
  MAS::Button browsebutton;
  MAS::Panel objpanel;
  MAS::EditBox pathbox;
  MAS::Slider bgredslider;
  MAS::Slider bggreenslider;
  MAS::Slider bgblueslider;
  MAS::GroupBox bgbox;
  MAS::Panel viewpanel;
  MAS::ListBox framelist;
  MAS::CheckBox onionskinbox;
  MAS::Slider transslider;
  MAS::CheckBox visiblebox;
  MAS::CheckBox flipbox;
  MAS::Button renframebutton;
  MAS::Button copyframebutton;
  MAS::Button pasteframebutton;
  MAS::Button setstartbutton;
  MAS::Button setfinishbutton;
  MAS::Menu menubar;
  MAS::Menu zoommenu;
  MAS::Menu filemenu;
  MAS::Menu viewmenu;
  MAS::Menu windowsizemenu;
  MAS::CheckBox crosshairbox;
  MAS::Button exrangebutton;
  MAS::Panel exrangepanel;
  MAS::ListBoxEx objlist;
  MAS::SpinBox x1spin;
  MAS::SpinBox y1spin;
  MAS::SpinBox x2spin;
  MAS::SpinBox y2spin;
  MAS::RadioButton penradio;
  MAS::RadioButton lineradio;
  MAS::RadioButton ellipseradio;
  MAS::RadioButton rectradio;
  MAS::RadioButton fillradio;
  MAS::RadioButton selectradio;
  MAS::Button mergebutton;
  MAS::Button clearbutton;
  MAS::Button colorbutton;
  colorbox colbox;
  // What a right click on the frame list and on the object list opens
  // (commands/context_menus.h).
  MAS::Menu framelistmenu;
  MAS::Menu objlistmenu;
};

extern MyDialog* dlg;  // the main window, set once it is built
