// The writers the exports hand to writesafely and writetogether
// (sprite/safe_write.h): each writes a whole file at the path it is given
// and says whether it could.
#pragma once

#include <string>

#include "kit/pictures/picture_file.h"

// Writes the bytes into the file at `path`, all of them, or returns false.
bool writetextfile(const char* path, const std::string& text);
// Writes the picture into the file at `path` in the format given, as
// MAS::WritePicture does; a transparent one as a PNG with alpha, the mask
// colour left out.
bool writepicturefile(const char* path, BITMAP* picture, MAS::PictureFormat format, bool transparent);
