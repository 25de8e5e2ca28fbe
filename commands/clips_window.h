// View > "Clips...": the document's clips in a list (name, first and last
// frame) with New (from the export range's start to its finish, asking a
// name), Rename, Delete and Play, which closes the window and plays the
// clip as the export range. Each change is one undo step
// (commands/clip_commands.h); the list always shows the document's clips.
#pragma once

#include <vector>

#include "kit/button.h"
#include "kit/list_box_ex.h"
#include "kit/window.h"
#include "sprite/clip.h"

class ClipsWindow : public MAS::Window {
 public:
  ClipsWindow();
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;
  // Catches up with the document's clips, whatever changed them.
  void MsgTick() override;

  MAS::ListBoxEx cliplist;
  MAS::Button newbutton;
  MAS::Button renamebutton;
  MAS::Button deletebutton;
  MAS::Button playbutton;
  MAS::Button closebutton;

 private:
  // Shows the document's clips, selecting row `select` (kept within the
  // list), and enables the buttons that need a clip.
  void showclips(int select);

  std::vector<Clip> shown_;
};

// Pops the window up over the main one.
void openclipswindow();
