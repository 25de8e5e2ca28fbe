/*
 * Turns a document's pivots, parents, own poses and clips into tagged, checksummed chunks and
 * reads them back into a document. Writing and reading both go by kChunkKinds, which pairs the two
 * functions of a tag, so what one puts down the other must take up at the same offsets. Reading
 * checks the header, lets each chunk store its records through a Draft, then fills in the poses
 * the file left out and fits the joints to the fields. Failures come back as string literals, null
 * for success, so nobody has to free them. What was stored before a refusal stays in the document.
 */
#include "sprite/file_extension.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

#include "sprite/little_endian.h"
#include "sprite/rigging.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kMagic[4] = {'S', 'P', 'F', 'X'};
constexpr unsigned kVersion = 1;
// Magic, version and chunk count: 10 bytes, with the version at offset 4 and the count at 6, where
// readextension looks for them.
constexpr size_t kHeaderBytes = 4 + 2 + 4;
constexpr size_t kTagBytes = 4;
constexpr size_t kPivotRecordBytes = 2 + 8 + 8;
constexpr size_t kParentRecordBytes = 2 + 2;
// Four doubles and the flip byte make 33 bytes a frame; over 256 frames, with the object number, a
// record is 8450 bytes.
constexpr size_t kOwnFrameBytes = 4 * 8 + 1;
constexpr size_t kOwnRecordBytes = 2 + kFrames * kOwnFrameBytes;

constexpr const char* kDamaged = "its joints are damaged";
constexpr const char* kEndsEarly = "its joints are damaged: they end early";

// The bits are copied out with memcpy, as C++ does not allow a double to be read through an
// integer pointer. The low half goes first.
void putdouble(Bytes& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  putle32(out, static_cast<uint32_t>(bits));
  putle32(out, static_cast<uint32_t>(bits >> 32));
}


double ledouble(const uint8_t* p) {
  // The upper half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  const uint64_t bits = le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Four bytes are read from the tag whatever its length, so it must hold at least that many.
uint32_t checksum(const std::string& tag, const uint8_t* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(tag.data()), kTagBytes);
  // zlib takes lengths as uInt; a chunk is far shorter than that. An empty
  // chunk's data may lie at no address, and zlib answers a null one with 0
  // whatever came before: the sum is the tag's alone.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  return static_cast<uint32_t>(crc);
}

// An object needs its own values written when they are not what its fields
// say on their own.
bool hasownvalues(const SpriteDocument& d, int object) {
  if (object >= static_cast<int>(d.joints.size())) return false;
  const Joint& joint = d.joints[object];
  // Written even when the poses equal the plain ones: finishdraft refuses a pivot or a parent that
  // comes without own values.
  if (joint.pivot || joint.parent != kNoParent) return true;
  for (int f = 0; f < kFrames; ++f)
    if (!(joint.own[f] == plainpose(*d.tiles[object], f))) return true;
  return false;
}

// Like the other chunk writers it returns no bytes when there is nothing to record, and
// extensionbytes then leaves the chunk out.
Bytes pivotchunk(const SpriteDocument& d) {
  Bytes out;
  for (size_t i = 0; i < d.joints.size(); ++i) {
    if (!d.joints[i].pivot) continue;
    putle16(out, static_cast<unsigned>(i));
    putdouble(out, d.joints[i].pivot->x);
    putdouble(out, d.joints[i].pivot->y);
  }
  return out;
}

Bytes parentchunk(const SpriteDocument& d) {
  Bytes out;
  for (size_t i = 0; i < d.joints.size(); ++i) {
    if (d.joints[i].parent == kNoParent) continue;
    putle16(out, static_cast<unsigned>(i));
    putle16(out, static_cast<unsigned>(d.joints[i].parent));
  }
  return out;
}

Bytes ownchunk(const SpriteDocument& d) {
  Bytes out;
  for (size_t i = 0; i < d.joints.size(); ++i) {
    if (!hasownvalues(d, static_cast<int>(i))) continue;
    putle16(out, static_cast<unsigned>(i));
    for (const Pose& pose : d.joints[i].own) {
      // readown takes these at offsets 0, 8, 16 and 24 and the flip at 32, so the order here is
      // part of the format.
      for (double v : {pose.x, pose.y, pose.angle, pose.stretch}) putdouble(out, v);
      out.push_back(pose.flip ? 1 : 0);
    }
  }
  return out;
}

Bytes clipchunk(const SpriteDocument& d) {
  Bytes out;
  for (const Clip& clip : d.clips) {
    // The name's length goes first because clip records vary in size: a clip called "walk" takes 2
    // + 4 + 2 = 8 bytes.
    putle16(out, static_cast<unsigned>(clip.name.size()));
    out.insert(out.end(), clip.name.begin(), clip.name.end());
    out.push_back(static_cast<uint8_t>(clip.first));
    out.push_back(static_cast<uint8_t>(clip.last));
  }
  return out;
}

// The document as its chunks are read into it: joints for every object,
// and which objects had own values in the file.
struct Draft {
  // A reference, so the chunk readers write straight into the caller's document.
  SpriteDocument& document;
  std::vector<bool> ownread;
};

// The records of a chunk, each `recordbytes` long and led by an object
// number, with the object numbers checked: each names an object, once.
const char* checkrecords(const uint8_t* data, size_t size, size_t recordbytes, const Draft& draft) {
  // Whole records only, which lets the readers use fixed offsets without bounds checks of their
  // own: 36 bytes are two pivot records, 40 are refused.
  if (size % recordbytes != 0) return "its joints are damaged: a chunk's length does not fit its records";
  std::vector<bool> seen(draft.document.tiles.size(), false);
  for (size_t at = 0; at < size; at += recordbytes) {
    const uint16_t object = le16(data + at);
    // Tested before the number is used as an index, here and later into the joints.
    if (object >= seen.size()) return "its joints are damaged: they name an object the file does not hold";
    if (seen[object]) return "its joints are damaged: an object comes twice in a chunk";
    seen[object] = true;
  }
  return nullptr;
}

const char* readpivots(const uint8_t* data, size_t size, Draft& draft) {
  if (const char* failure = checkrecords(data, size, kPivotRecordBytes, draft)) return failure;
  for (size_t at = 0; at < size; at += kPivotRecordBytes) {
    const PicturePoint pivot{ledouble(data + at + 2), ledouble(data + at + 10)};
    // Eight arbitrary bytes can spell an infinity or a NaN, and a matching checksum does not rule
    // that out.
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return "its joints are damaged: a pivot is not a number";
    draft.document.joints[le16(data + at)].pivot = pivot;
  }
  return nullptr;
}

const char* readparents(const uint8_t* data, size_t size, Draft& draft) {
  if (const char* failure = checkrecords(data, size, kParentRecordBytes, draft)) return failure;
  for (size_t at = 0; at < size; at += kParentRecordBytes) {
    const uint16_t parent = le16(data + at + 2);
    if (parent >= draft.document.tiles.size())
      return "its joints are damaged: they name an object the file does not hold";
    draft.document.joints[le16(data + at)].parent = parent;
  }
  // Asked only once every parent is in, because a loop can take several records: 0 on 1 and 1 on 0
  // each look sound alone.
  if (parentsloop(draft.document.joints)) return "its joints are damaged: objects hang on each other in a loop";
  return nullptr;
}

const char* readown(const uint8_t* data, size_t size, Draft& draft) {
  if (const char* failure = checkrecords(data, size, kOwnRecordBytes, draft)) return failure;
  for (size_t at = 0; at < size; at += kOwnRecordBytes) {
    const uint16_t object = le16(data + at);
    Joint& joint = draft.document.joints[object];
    const uint8_t* frame = data + at + 2;
    for (Pose& pose : joint.own) {
      pose = {ledouble(frame), ledouble(frame + 8), ledouble(frame + 16), ledouble(frame + 24), frame[32] != 0};
      // A stretch of exactly 0 is accepted.
      if (!std::isfinite(pose.x) || !std::isfinite(pose.y) || !std::isfinite(pose.angle) ||
          !std::isfinite(pose.stretch) || pose.stretch < 0)
        return "its joints are damaged: an own value is not a number, or a stretch is negative";
      frame += kOwnFrameBytes;
    }
    // Set only after all the object's frames have passed; finishdraft then leaves its poses alone.
    draft.ownread[object] = true;
  }
  return nullptr;
}

const char* readclips(const uint8_t* data, size_t size, Draft& draft) {
  std::vector<Clip>& clips = draft.document.clips;
  // The step depends on each name's length, so the loop body moves `at` itself.
  for (size_t at = 0; at < size;) {
    if (size - at < 2) return "its clips are damaged: they end early";
    const size_t length = le16(data + at);
    at += 2;
    // The name and the two frame bytes after it must all be there: a length of 4 needs 6 more
    // bytes. Subtracting from the size cannot wrap, as `at` never passes it.
    if (size - at < length + 2) return "its clips are damaged: they end early";
    Clip clip{std::string(reinterpret_cast<const char*>(data + at), length), data[at + length], data[at + length + 1]};
    at += length + 2;
    // Judged against the clips read so far, so of two clips with one name the second is refused.
    const std::string problem = clipproblem(clips, clip);
    // The reason outlives this call: the clips that can come from a file
    // are few, and their faults fewer.
    if (!problem.empty()) return clip.name.empty() ? "its clips are damaged: a clip has no name"
                                 : clipnamed(clips, clip.name) >= 0 ? "its clips are damaged: two clips have one name"
                                 : "its clips are damaged: a clip's first frame comes after its last";
    clips.push_back(clip);
  }
  return nullptr;
}

// The kinds of chunk this version knows, in the order they are written; a
// later kind of data gets a row of its own.
struct ChunkKind {
  // Four characters and the closing zero, so that the tag can be compared and converted as a C
  // string.
  char tag[5];
  Bytes (*write)(const SpriteDocument& d);  // no bytes: the chunk is left out
  const char* (*read)(const uint8_t* data, size_t size, Draft& draft);
};

// Reading does not depend on this order: the checks that need several chunks wait for finishdraft.
const ChunkKind kChunkKinds[] = {
    {"PIVT", pivotchunk, readpivots},
    {"PRNT", parentchunk, readparents},
    {"OWN ", ownchunk, readown},
    {"CLIP", clipchunk, readclips},
};

// The checksum covers the tag and the data but not the length between them.
void putchunk(Bytes& out, const std::string& tag, const Bytes& data) {
  out.insert(out.end(), tag.begin(), tag.begin() + kTagBytes);
  putle32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  putle32(out, checksum(tag, data.data(), data.size()));
}

// Null for an unknown tag, which tells readextension to keep the chunk unread.
const ChunkKind* kindof(const std::string& tag) {
  for (const ChunkKind& kind : kChunkKinds)
    if (tag == kind.tag) return &kind;
  return nullptr;
}

// Every object with a pivot of its own or a parent needs its own values:
// its fields put its centre, not its pivot, where they say.
const char* finishdraft(Draft& draft) {
  SpriteDocument& d = draft.document;
  for (size_t i = 0; i < d.joints.size(); ++i) {
    Joint& joint = d.joints[i];
    if (draft.ownread[i]) continue;
    if (joint.pivot || joint.parent != kNoParent)
      return "its joints are damaged: an object with a pivot or a parent has no own values";
    // The same function hasownvalues compares with when writing, so an object left out of the
    // chunk for matching its fields gets those values back.
    for (int f = 0; f < kFrames; ++f) joint.own[f] = plainpose(*d.tiles[i], f);
  }
  return nullptr;
}

// Expects at least one fitted object, each number being an index into the names; two come out
// quoted with a comma between them.
std::string fittednote(const SpriteDocument& d, const std::vector<int>& fitted) {
  std::string names;
  for (size_t k = 0; k < fitted.size(); ++k) names += (k == 0 ? "\"" : ", \"") + d.names[fitted[k]] + "\"";
  return "The file places " + names +
         " otherwise than their joints do: a program that knows no joints has changed it. The file's places were "
         "kept and the joints fitted to them.";
}

}  // namespace

std::vector<uint8_t> extensionbytes(const SpriteDocument& document) {
  // Gathered apart from the header, which has to state their count before them.
  Bytes chunks;
  uint32_t count = 0;
  for (const ChunkKind& kind : kChunkKinds) {
    const Bytes data = kind.write(document);
    if (data.empty()) continue;
    putchunk(chunks, kind.tag, data);
    ++count;
  }
  for (const KeptChunk& chunk : document.keptchunks) {
    putchunk(chunks, chunk.tag, chunk.data);
    ++count;
  }
  // Without chunks not even the magic is written, and readextension takes zero bytes as nothing to
  // read.
  if (count == 0) return {};
  Bytes out(kMagic, kMagic + sizeof kMagic);
  putle16(out, kVersion);
  putle32(out, count);
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

const char* readextension(const uint8_t* data, size_t size, SpriteDocument& document, ExtensionReading& reading) {
  if (size == 0) return nullptr;
  // This comes before the look at withoutjoints, so stray data that is no extension is refused
  // even then.
  if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return "there is more data after the last object";
  // Leaves before the document is touched: no joints, clips or kept chunks are added.
  if (reading.withoutjoints) return nullptr;
  if (size > kMaxExtensionBytes) return "its joints are damaged: they are longer than any can be";
  if (size < kHeaderBytes) return kEndsEarly;
  const unsigned version = le16(data + 4);
  if (version > kVersion) return "its joints were written by a later version of Cutout";
  if (version != kVersion) return kDamaged;
  const uint32_t count = le32(data + 6);
  // Must come before any chunk is read, as the readers index the joints by object numbers checked
  // only against the tiles.
  givejoints(document);
  Draft draft{document, std::vector<bool>(document.tiles.size(), false)};
  std::vector<const ChunkKind*> read;
  size_t at = kHeaderBytes;
  for (uint32_t c = 0; c < count; ++c) {
    if (size - at < kTagBytes + 4) return kEndsEarly;
    const std::string tag(reinterpret_cast<const char*>(data + at), kTagBytes);
    const size_t length = le32(data + at + kTagBytes);
    at += kTagBytes + 4;
    // The length comes from the file, so it is compared with what is left and not added to `at`.
    // With 20 bytes left a length of 17 fits, but the 3 after it cannot hold the checksum.
    if (size - at < length || size - at - length < 4) return kEndsEarly;
    const uint8_t* chunk = data + at;
    at += length;
    // Checked before the chunk is parsed or kept, so unknown chunks are verified too.
    if (le32(data + at) != checksum(tag, chunk, length))
      return "its joints are damaged: a chunk's checksum does not match";
    at += 4;
    const ChunkKind* kind = kindof(tag);
    if (!kind) {
      // The data is copied, and its checksum is worked out again when it is written back.
      document.keptchunks.push_back({tag, Bytes(chunk, chunk + length)});
      continue;
    }
    // checkrecords sees repeats only within one chunk; a second chunk of the same kind could
    // otherwise overwrite the first one's records.
    for (const ChunkKind* before : read)
      if (before == kind) return "its joints are damaged: a chunk comes twice";
    read.push_back(kind);
    if (const char* failure = kind->read(chunk, length, draft)) return failure;
  }
  // The count and the size must agree: bytes beyond the last counted chunk are refused.
  if (at != size) return "its joints are damaged: more data follows them";
  // Before the fitting, so that by then each object has own values, read or plain.
  if (const char* failure = finishdraft(draft)) return failure;
  const std::vector<int> fitted = fitjointstofields(document);
  if (!fitted.empty()) reading.note = fittednote(document, fitted);
  return nullptr;
}
