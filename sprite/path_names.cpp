/*
 * Cuts paths by plain text search with '/' as the one separator; extensions are sought in the last
 * part alone, so a dot in a folder's name does not count.
 */
#include "sprite/path_names.h"

#include <algorithm>
#include <cctype>

std::string filenameof(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extensionof(const std::string& path) {
  const std::string name = filenameof(path);
  const size_t dot = name.rfind('.');
  // ".profile" has no extension, since its one dot stands first; "a.tar.gz" gives "gz".
  if (dot == std::string::npos || dot == 0) return "";
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string stemof(const std::string& path) {
  std::string name = filenameof(path);
  const std::string extension = extensionof(name);
  // Lower-casing keeps the length, so "Cat.PNG" loses 3 + 1 characters; "cat." keeps its dot.
  if (!extension.empty()) name.resize(name.size() - extension.size() - 1);
  return name;
}
