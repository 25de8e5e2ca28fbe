// The parts of a file's path that outputs are named after: a packed
// sheet's pages, a Godot scene's folder, DragonBones' three files.
#pragma once

#include <string>

// The path's last part: the file's name without its folder.
std::string filenameof(const std::string& path);
// The path's last part without its extension.
std::string stemof(const std::string& path);
// The extension of the file name, lower case, without the dot; "" for none.
std::string extensionof(const std::string& path);
