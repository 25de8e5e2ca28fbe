// The three small windows that ask for a name: New object, Rename object and
// Rename frame. Confirming (OK or Enter) runs the window's operation once
// and closes it; closing it any other way changes nothing.
#pragma once

#include "kit/button.h"
#include "kit/edit_box.h"
#include "kit/label.h"
#include "kit/window.h"

// Names go into one length byte in the sprite file.
constexpr int kMaxNameLength = 255;

class NameWindow : public MAS::Window {
 public:
  MAS::EditBox namebox;
  MAS::Label namelabel;
  MAS::Button okbutton;

  explicit NameWindow(const char* title);
  bool MsgClose() override;
  void UpdateSize() override;
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;

 protected:
  virtual void confirm(const char* name) = 0;
};

class AddWindow : public NameWindow {
 public:
  AddWindow() : NameWindow("New object...") {}

 protected:
  void confirm(const char* name) override;
};

class RenameWindow : public NameWindow {
 public:
  RenameWindow() : NameWindow("Rename object...") {}

 protected:
  void confirm(const char* name) override;
};

class RenameFrameWindow : public NameWindow {
 public:
  RenameFrameWindow() : NameWindow("Rename frame...") {}

 protected:
  void confirm(const char* name) override;
};

// Puts a name window at the middle of the screen with a 200 x 100 client area.
void placenamewindow(NameWindow& window);
