/*
 * Writes one whole file, text or picture, and tells success by its return value.
 */
#include "sprite/file_writers.h"

#include "kit/pictures/output_file.h"

bool writetextfile(const char* path, const std::string& text) {
  MAS::OutputFile file(path);
  file.Write(text.data(), text.size());
  return file.Close();
}

bool writepicturefile(const char* path, BITMAP* picture, MAS::PictureFormat format, bool transparent) {
  if (!transparent) return MAS::WritePicture(path, picture, format);
  const std::string png = MAS::EncodePng(picture);
  // An empty encoding counts as failure, and no file is opened for it.
  return !png.empty() && writetextfile(path, png);
}
