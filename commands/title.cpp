/*
 * Builds the caption afresh from the document's path and the history at each call, keeping no
 * state.
 */
#include "commands/title.h"

#include <allegro.h>

#include <string>

#include "document/document.h"
#include "document/session.h"
#include "kit/install.h"

void showtitle() {
  std::string title = "Cutout - ";
  title += documentpath.empty() ? "untitled" : get_filename(documentpath.c_str());
  if (session.history.modified()) title += " *";
  MAS::SetWindowTitle(title.c_str());
}
