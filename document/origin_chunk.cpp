#include "document/origin_chunk.h"

#include <limits.h>

#include <algorithm>

namespace {

constexpr const char* kTag = "ORIG";

// A path the system takes: shorter than PATH_MAX, which counts the NUL
// that ends it, and with no NUL inside, which would end it early.
bool canbepath(const std::vector<uint8_t>& bytes) {
  return bytes.size() < PATH_MAX && std::find(bytes.begin(), bytes.end(), 0) == bytes.end();
}

}  // namespace

void addoriginchunk(std::vector<KeptChunk>& chunks, const std::string& origin) {
  // A document opened from a recovery file as any other keeps that file's
  // chunk, which names where the document came from then, not now.
  takeoriginchunk(chunks);
  if (origin.empty()) return;
  chunks.push_back({kTag, std::vector<uint8_t>(origin.begin(), origin.end())});
}

std::optional<std::string> takeoriginchunk(std::vector<KeptChunk>& chunks) {
  std::optional<std::string> found;
  for (auto it = chunks.begin(); it != chunks.end();) {
    if (it->tag != kTag) {
      ++it;
      continue;
    }
    if (!found) found = canbepath(it->data) ? std::string(it->data.begin(), it->data.end()) : "";
    it = chunks.erase(it);
  }
  return found;
}
