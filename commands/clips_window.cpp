/*
 * Lists the document's clips and hands each button's work to the clip commands. showclips rebuilds
 * the rows and the copy in shown_ together, and each tick compares that copy with the document, so
 * a change made elsewhere, such as an undo, reaches the list. Rows keep the clips' order, which
 * lets a selected row serve as the clip's position.
 */
#include "commands/clips_window.h"

#include <algorithm>
#include <string>

#include "commands/clip_commands.h"
#include "commands/main_window.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "kit/list_item.h"

ClipsWindow::ClipsWindow() {
  SetTitle("Clips");
  ClearFlag(MAS::W_RESIZABLE);
  cliplist.Setup(5, 5, 200, 160);
  cliplist.AddColumn("Name", 110);
  cliplist.AddColumn("First", 40);
  cliplist.AddColumn("Last", 40);
  const char* captions[] = {"New...", "Rename...", "Delete", "Play", "Close"};
  MAS::Button* buttons[] = {&newbutton, &renamebutton, &deletebutton, &playbutton, &closebutton};
  // Buttons stand 28 apart from 5 down; Close gets 20 more, 5 + 112 + 20 = 137, which sets it off
  // from the rest.
  for (int i = 0; i < 5; ++i) buttons[i]->Setup(215, 5 + 28 * i + (i == 4 ? 20 : 0), 80, 22, 0, 0, captions[i]);
  Add(cliplist);
  for (MAS::Button* b : buttons) Add(*b);
  SetClientSize(300, 170);
  showclips(0);
}

void ClipsWindow::showclips(int select) {
  shown_ = extension.clips;
  cliplist.DeleteAllItems();
  for (const Clip& clip : shown_) {
    auto* item = new MAS::ListItem(clip.name.c_str());
    item->SetText(std::to_string(clip.first).c_str(), 1);
    item->SetText(std::to_string(clip.last).c_str(), 2);
    cliplist.InsertItem(item);
  }
  const int rows = cliplist.Size();
  // Deleting the last of three clips passes 2 with two rows left, and the clamp selects row 1. A
  // negative row becomes 0.
  if (rows > 0) cliplist.SetSelection(std::clamp(select, 0, rows - 1));
  for (MAS::Button* b : {&renamebutton, &deletebutton, &playbutton}) {
    if (rows > 0) b->Enable();
    else b->Disable();
  }
}

void ClipsWindow::MsgTick() {
  MAS::Window::MsgTick();
  if (extension.clips != shown_) showclips(cliplist.Selection());
}

void ClipsWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  if (msg != MAS::EV_ACTIVATE) return;
  const int at = cliplist.Selection();
  // Checked against the document rather than the rows, since the commands index the document's
  // clips.
  const bool chosen = at >= 0 && at < static_cast<int>(extension.clips.size());
  if (&widget == &newbutton) {
    const std::size_t before = extension.clips.size();
    newclipfromrange();
    // A longer list means a clip was made, and addclip puts it at the end, so that row is
    // selected; after a cancel or a refusal the old row stays.
    showclips(extension.clips.size() > before ? static_cast<int>(extension.clips.size()) - 1 : at);
  } else if (&widget == &renamebutton && chosen) {
    renameclipasked(at);
    showclips(at);
  } else if (&widget == &deletebutton && chosen) {
    deleteclip(at);
    showclips(at);
  } else if (&widget == &playbutton && chosen) {
    Close();
    playclip(at);
  } else if (&widget == &closebutton) {
    Close();
  }
}

void openclipswindow() {
  popupped = true;
  ClipsWindow window;
  window.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
}
