/*
 * Edits the document's clip list and plays clips, with the asking kept apart from the doing.
 * addclip and renameclip put the result to clipproblem before they open a Change, so a refusal
 * leaves the clips and the history alone. newclipfromrange and renameclipasked get a name, call
 * them and show any refusal. A position passed in is used as it is, so it must lie within the
 * list.
 */
#include "commands/clip_commands.h"

#include <vector>

#include "commands/main_window.h"
#include "commands/name_windows.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"
#include "document/popup_state.h"

namespace {

// A name window that only hands the name back: the clip is made once the
// name is known to be free.
class ClipNameWindow : public NameWindow {
 public:
  explicit ClipNameWindow(const char* title) : NameWindow(title) {}
  // Set only by confirm, so a window closed in another way leaves it false whatever the name box
  // holds.
  bool confirmed = false;
  std::string name;

 protected:
  void confirm(const char* typed) override {
    confirmed = true;
    name = typed;
  }
};

// The name typed and confirmed, or false for a window closed any other
// way. popupped stays as it was: the window may stand over another.
bool askname(const char* title, const std::string& offered, std::string& name) {
  const bool wasup = popupped;
  popupped = true;
  ClipNameWindow window(title);
  placenamewindow(window);
  window.namebox.SetText(offered.c_str());
  window.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = wasup;
  name = window.name;
  return window.confirmed;
}

// A message over whichever window stands, which stays up after it.
void tell(const char* title, const std::string& line1, const std::string& line2 = "",
          const std::string& line3 = "") {
  const bool wasup = popupped;
  showmessage(title, line1, line2, line3);
  popupped = wasup;
}

std::string frames(const Clip& clip) { return std::to_string(clip.first) + "-" + std::to_string(clip.last); }

}  // namespace

std::string addclip(const std::string& name, int first, int last) {
  const Clip clip{name, first, last};
  const std::string problem = clipproblem(extension.clips, clip);
  if (!problem.empty()) return problem;
  Change change("new clip " + name + " " + frames(clip));
  extension.clips.push_back(clip);
  return "";
}

std::string renameclip(int at, const std::string& name) {
  // The clip is left out of the copy it is checked against, or its own present name would count as
  // taken.
  std::vector<Clip> others = extension.clips;
  others.erase(others.begin() + at);
  Clip renamed = extension.clips[at];
  renamed.name = name;
  const std::string problem = clipproblem(others, renamed);
  if (!problem.empty()) return problem;
  // The step is named after the old name, so this comes before the assignment.
  Change change("rename clip " + extension.clips[at].name);
  extension.clips[at].name = name;
  return "";
}

void deleteclip(int at) {
  // The name is read here, while the clip is still in the list.
  Change change("delete clip " + extension.clips[at].name);
  extension.clips.erase(extension.clips.begin() + at);
}

void playclip(int at) {
  const Clip clip = extension.clips[at];
  // Playback stops before the range it runs over is changed.
  stopplayback();
  // When the range is the clip's already, no Change is made, so playing the same clip again adds
  // no undo step.
  if (exrange.start != clip.first || exrange.finish != clip.last) {
    Change change("play clip " + clip.name);
    exrange.start = clip.first;
    exrange.finish = clip.last;
    showexportframes();
  }
  startplayback();
}

void newclipfromrange() {
  const int first = exrange.start, last = exrange.finish;
  // Equal ends pass: a start and finish of 7 give a clip of one frame.
  if (first > last) {
    tell("New clip",
         "The start (" + std::to_string(first) + ") comes after the finish (" + std::to_string(last) + ").",
         "SET START and SET FINISH choose the clip's frames.");
    return;
  }
  std::string name;
  if (!askname("New clip...", "", name)) return;
  const std::string problem = addclip(name, first, last);
  if (!problem.empty()) tell("New clip", "The clip cannot be made:", problem + ".");
}

void renameclipasked(int at) {
  std::string name;
  if (!askname("Rename clip...", extension.clips[at].name, name)) return;
  // A name confirmed unchanged ends here, before renameclip can open a Change that alters nothing.
  if (name == extension.clips[at].name) return;
  const std::string problem = renameclip(at, name);
  if (!problem.empty()) tell("Rename clip", "The clip cannot be renamed:", problem + ".");
}
