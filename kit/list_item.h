// One entry of a list box: a text per column. A list takes ownership of the
// items inserted into it and deletes them when they are removed or the list
// is destroyed; subclasses may carry data of their own.
#pragma once

#include <string>
#include <vector>

namespace MAS {

class Widget;

class ListItem {
 public:
  explicit ListItem(const char* text = "");
  ListItem(const ListItem&) = delete;
  ListItem& operator=(const ListItem&) = delete;
  virtual ~ListItem();

  // "" for a column that was never given a text.
  const char* GetText(int column = 0) const;
  void SetText(const char* text, int column = 0);

 private:
  friend class ListBox;

  std::vector<std::string> columns_;
  // The list showing this item, repainted when a text changes.
  Widget* shown_by_ = nullptr;
};

}  // namespace MAS
