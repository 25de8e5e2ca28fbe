/*
 * Keeps the folder shown in folder_, an absolute path, and rebuilds the lists from disk in Refill
 * when the folder or filter changes. HandleEvent routes events: folders go to EnterFolder, files
 * to the name box, and OK, Enter or a double click on a file to Confirm, which enters a folder or
 * stores chosen_ and closes. Popup then returns that path. While filling_ is set, HandleEvent
 * ignores what the lists report, because filling them changes their selection.
 */
#include "kit/file_select.h"

#include <allegro.h>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "kit/pictures/utf8.h"
#include "kit/skin.h"

namespace MAS {

namespace {

// Popup tells OK from the other ways of closing by this value, so only Confirm may set it as the
// result.
constexpr int kChosen = 1;  // the result of OK

std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Gives at least one part and keeps empty ones: "a;;b" gives "a", "" and "b"; the callers drop the
// blanks.
std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = s.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(s.substr(start, end - start));
  parts.push_back(s.substr(start));
  return parts;
}

// "Name (a;b)" gives a and b; an entry without parentheses is one pattern.
std::vector<std::string> PatternsOf(const std::string& entry) {
  // The last pair of parentheses counts, so "Old (v1) (*.bmp)" gives "*.bmp" alone.
  size_t open = entry.rfind('(');
  size_t close = entry.rfind(')');
  std::string list = open != std::string::npos && close != std::string::npos && close > open
                         ? entry.substr(open + 1, close - open - 1)
                         : entry;
  std::vector<std::string> patterns;
  for (const std::string& p : Split(list, ';'))
    if (!Trimmed(p).empty()) patterns.push_back(Trimmed(p));
  return patterns;
}

bool Matches(const std::string& pattern, const std::string& name) {
  // fnmatch would want a dot for "*.*"; the special case lets a name such as "README" through.
  return pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a folder is a folder here, and a broken link is not.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? folder + name : folder + "/" + name;
}

std::string WorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  std::string result = cwd ? cwd : "/";
  std::free(cwd);
  return result;
}

// "" when the path does not lead anywhere.
std::string Resolved(const std::string& path) {
  // realpath also removes "..", which turns "/a/b/.." into "/a"; the folder list's ".." entry
  // relies on this to go up.
  char* real = realpath(path.c_str(), nullptr);
  std::string result = real ? real : "";
  std::free(real);
  return result;
}

struct FolderContents {
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

bool ByNameIgnoringCase(const std::string& a, const std::string& b) {
  int c = strcasecmp(a.c_str(), b.c_str());
  // Names equal but for case still need a fixed order: "A" comes before "a".
  return c != 0 ? c < 0 : a < b;
}

FolderContents ReadFolder(const std::string& folder, bool with_hidden) {
  FolderContents contents;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened gives empty lists, the same as an empty one.
  if (!dir) return contents;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.' && !with_hidden) continue;
    (IsFolder(Joined(folder, name)) ? contents.folders : contents.files).push_back(name);
  }
  closedir(dir);
  std::sort(contents.folders.begin(), contents.folders.end(), ByNameIgnoringCase);
  std::sort(contents.files.begin(), contents.files.end(), ByNameIgnoringCase);
  return contents;
}

// The text as it fits in `room` pixels: whole, or its end after an ellipsis.
std::string TailThatFits(const std::string& text, int room, const Font& font) {
  if (font.TextWidth(text.c_str()) <= room) return text;
  const std::string ellipsis = "\u2026";
  // With a room of 100, an ellipsis 10 wide and characters 8 wide, left is 90 and the last 11
  // characters stay. Too little room for the ellipsis still returns it alone.
  int left = room - font.TextWidth(ellipsis.c_str());
  size_t start = text.size();
  while (start > 0) {
    size_t previous = PreviousCharacter(text, start);
    int width = font.TextWidth(text.substr(previous, start - previous).c_str());
    if (width > left) break;
    left -= width;
    start = previous;
  }
  return ellipsis + text.substr(start);
}

}  // namespace

bool FileSelect::EntryList::MsgChar(Key key) {
  if ((key.scancode == KEY_ENTER || key.scancode == KEY_ENTER_PAD) && Selection() >= 0) {
    Notify(EV_ACTIVATE, Selection());
    return true;
  }
  return ListBox::MsgChar(key);
}

FileSelect::FileSelect(const char* title, const char* path, const char* filter, int attrib) : attrib_(attrib) {
  SetTitle(title);
  ClearFlag(W_RESIZABLE);
  folder_label.Setup(5, 4, 0, 0, 0, 0, "");
  folder_list.Setup(5, 22, 150, 148);
  file_list.Setup(160, 22, 245, 148);
  name_label.Setup(5, 181, 0, 0, 0, 0, "Name:");
  name_box.Setup(45, 177, 360, 22, 0, 0, "");
  filter_label.Setup(5, 209, 0, 0, 0, 0, "Type:");
  filter_list.Setup(45, 205, 255, 64);
  ok_button.Setup(310, 205, 95, 26, 0, 0, "OK");
  cancel_button.Setup(310, 240, 95, 26, 0, 0, "Cancel");
  // Added in the order Tab walks through them: typing a name comes first.
  for (Widget* w : std::vector<Widget*>{&name_box, &folder_list, &file_list, &filter_list, &ok_button,
                                        &cancel_button, &folder_label, &name_label, &filter_label})
    Add(*w);
  SetDefault(&ok_button);
  SetClientSize(410, 275);

  std::string start = path && *path ? path : ".";
  if (!IsFolder(start)) {
    size_t slash = start.rfind('/');
    name_box.SetText(start.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    // Typing a name replaces the one offered.
    name_box.SelectAll();
    // For "/pics/a.bmp" the box gets "a.bmp" and start becomes "/pics"; "/a.bmp" starts in "/" and
    // "a.bmp" in ".".
    start = slash == std::string::npos ? "." : slash == 0 ? "/" : start.substr(0, slash);
  }
  folder_ = Resolved(start);
  if (folder_.empty()) folder_ = WorkingDirectory();
  // Comes last, because its Refill reads folder_ and the name box.
  SetFilter(filter);
}

void FileSelect::SetFilter(const char* filters) {
  filters_.clear();
  filling_ = true;
  filter_list.DeleteAllItems();
  for (const std::string& entry : Split(filters ? filters : "", '|')) {
    std::string name = Trimmed(entry);
    if (name.empty()) continue;
    // Blank entries are skipped in filters_ and filter_list alike, so a line's index in the list
    // selects its patterns.
    filters_.push_back(PatternsOf(name));
    filter_list.InsertItem(new ListItem(name.c_str()));
  }
  if (filters_.empty()) {
    // PassesFilter indexes filters_ without a check, so there must be at least one entry.
    filters_.push_back({"*"});
    filter_list.InsertItem(new ListItem("All files (*)"));
  }
  filling_ = false;
  filter_ = 0;
  Refill();
}

void FileSelect::BeforePopup(int& x, int& y) {
  chosen_.clear();
  Refill();  // the folder may have changed since the last time
  Window::BeforePopup(x, y);
}

const char* FileSelect::Popup(Dialog* parent, int x, int y) {
  return Dialog::Popup(parent, x, y) == kChosen ? chosen_.c_str() : nullptr;
}

void FileSelect::HandleEvent(Widget& widget, int msg, int value, int extra) {
  Window::HandleEvent(widget, msg, value, extra);
  if (filling_) return;
  if (&widget == &folder_list && msg == EV_ACTIVATE) {
    // Joined copies the item's text before EnterFolder refills the list and deletes the item.
    EnterFolder(Joined(folder_, folder_list.GetItemText(value)));
  } else if (&widget == &file_list && msg == EV_CHANGE) {
    name_box.SetText(file_list.GetItemText(value));
  } else if (&widget == &file_list && msg == EV_ACTIVATE) {
    name_box.SetText(file_list.GetItemText(value));
    Confirm();
  } else if (&widget == &name_box && msg == EV_CHANGE) {
    HighlightNamedFile();
  } else if (&widget == &filter_list && msg == EV_CHANGE) {
    filter_ = value;
    Refill();
  } else if ((&widget == &name_box || &widget == &ok_button) && msg == EV_ACTIVATE) {
    Confirm();
  } else if (&widget == &cancel_button && msg == EV_ACTIVATE) {
    Close();
  }
}

void FileSelect::EnterFolder(const std::string& path) {
  std::string folder = Resolved(path);
  // A folder that has gone or cannot be resolved leaves the present one on show.
  if (folder.empty() || !IsFolder(folder)) return;
  folder_ = folder;
  Refill();
}

void FileSelect::Refill() {
  filling_ = true;
  folder_label.SetText(TailThatFits(folder_, ClientWidth() - 2 * folder_label.x(), skin().font).c_str());
  folder_list.DeleteAllItems();
  file_list.DeleteAllItems();
  FolderContents contents = ReadFolder(folder_, (attrib_ & FA_HIDDEN) != 0);
  if (folder_ != "/") folder_list.InsertItem(new ListItem(".."));
  for (const std::string& name : contents.folders) folder_list.InsertItem(new ListItem(name.c_str()));
  for (const std::string& name : contents.files)
    if (PassesFilter(name)) file_list.InsertItem(new ListItem(name.c_str()));
  // The lists select their first entries by themselves: no folder is
  // chosen yet, and the only file is the one the name box names.
  folder_list.SetSelection(-1);
  HighlightNamedFile();
  filling_ = false;
}

void FileSelect::HighlightNamedFile() {
  const std::string name = name_box.GetText();
  for (int i = 0; i < file_list.Size(); ++i) {
    // This comparison minds case, unlike the filters: "A.BMP" does not highlight "a.bmp".
    if (name == file_list.GetItemText(i)) {
      file_list.SetSelection(i);
      return;
    }
  }
  file_list.SetSelection(-1);
}

bool FileSelect::PassesFilter(const std::string& name) const {
  const Patterns& patterns = filters_[filter_];
  // A filter with no patterns, as from "None ()", passes no file.
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return Matches(p, name); });
}

void FileSelect::Confirm() {
  std::string name = name_box.GetText();
  if (name.empty()) {
    if (folder_list.Selection() >= 0) EnterFolder(Joined(folder_, folder_list.GetItemText(folder_list.Selection())));
    return;
  }
  std::string path = name[0] == '/' ? name : Joined(folder_, name);
  if (IsFolder(path)) {
    // Emptied before the refill, which would otherwise highlight a file in the new folder that
    // bears the folder's name.
    name_box.SetText("");
    EnterFolder(path);
    return;
  }
  // The file need not exist, so a new name to save under is accepted; with folder_ "/pics",
  // "b.bmp" gives "/pics/b.bmp".
  chosen_ = path;
  SetResult(kChosen);
  Close();
}

}  // namespace MAS
