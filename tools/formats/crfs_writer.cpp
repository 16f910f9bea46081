/*
 * Collects files into groups by extension, encodes each as it is added, and lays the groups out as
 * one archive image. Additions by name go through NewEntry, which checks the name and finds or
 * opens its group; the encoded bytes then wait in memory. Build reads the groups without changing
 * them, so it can be called again after more additions. PackFolder feeds a whole directory tree
 * through the same AddFile calls.
 */
#include "formats/crfs_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <platform/codepage.h>

#include "formats/prefixed_string.h"
#include "formats/save_block_writer.h"

namespace vorn_tools {

// The dot goes with the extension, so "a.tar.gz" gives {".gz", "a.tar"}. A name ending in a dot
// splits like one without any: "readme." and "readme" both give {".", "readme"}, and AddFile takes
// only one of them.
std::pair<std::string, std::string> SplitArchiveName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {".", name};
  return {name.substr(dot), name.substr(0, dot)};
}

namespace {

bool HasFolderPart(const std::string& name) {
  // Shift_JIS trail bytes may equal '\\': walk by characters.
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<uint8_t>(name[i]);
    if (platform::IsCp932LeadByte(c)) {
      // Steps over the trail byte as well: in the pair 0x83 0x5C the second byte is part of the
      // character, not a separator.
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') return true;
  }
  return false;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// The returned reference points into a vector, so it holds only until the next entry or group is
// added; callers fill it in at once. With allowRepeat the duplicate search is skipped and a second
// record of the same name is appended.
CrfsEntry& CrfsWriter::NewEntry(const std::string& name, bool allowRepeat) {
  if (name.empty()) throw std::invalid_argument("CrfsWriter: empty entry name");
  if (name.size() > 254) throw std::invalid_argument("CrfsWriter: entry name longer than 254 bytes: " + name);
  if (HasFolderPart(name)) throw std::invalid_argument("CrfsWriter: entry name with a folder part: " + name);
  const auto [ext, base] = SplitArchiveName(name);
  auto group = std::find_if(groups_.begin(), groups_.end(),
                            [&wanted = ext](const CrfsGroup& g) { return g.extension == wanted; });
  if (group == groups_.end()) {
    groups_.push_back(CrfsGroup{ext, {}});
    // push_back may have moved the groups, so the iterator is taken anew.
    group = groups_.end() - 1;
  } else if (!allowRepeat) {
    for (const auto& e : group->entries) {
      if (e.name == base) throw std::invalid_argument("CrfsWriter: entry added twice: " + name);
    }
  }
  group->entries.push_back(CrfsEntry{});
  group->entries.back().name = base;
  return group->entries.back();
}

void CrfsWriter::AddFile(const std::string& name, const Bytes& bytes, uint32_t decodeType) {
  if (decodeType > kCrfsZlib) {
    throw std::invalid_argument("CrfsWriter: decode type " + std::to_string(decodeType) + " for " + name);
  }
  if (bytes.size() > 0xFFFFFFFFu - 5) throw std::length_error("CrfsWriter: file too large: " + name);
  // Encoding is finished before NewEntry is called, so an exception from it leaves no half-filled
  // record in the archive.
  Bytes stored;
  if (bytes.empty()) decodeType = kCrfsStored;
  switch (decodeType) {
    case kCrfsStored: stored = bytes; break;
    case kCrfsSaveBlock: stored = WrapSaveBlock(bytes, options_.entryKey); break;
    // Only kCrfsZlib reaches the default, as larger values were rejected above.
    default: stored = ZlibCompress(bytes, options_.zlibLevel); break;
  }
  CrfsEntry& entry = NewEntry(name, false);
  entry.stored = std::move(stored);
  entry.decodeType = decodeType;
  entry.field2 = static_cast<uint32_t>(bytes.size());
}

void CrfsWriter::AddFile(const std::string& name, const Bytes& bytes) {
  AddFile(name, bytes, ChooseDecodeType(name, bytes));
}

void CrfsWriter::AddRaw(const std::string& name, const Bytes& stored, uint32_t decodeType) {
  CrfsEntry& entry = NewEntry(name, true);
  entry.stored = stored;
  entry.decodeType = decodeType;
  // Nothing is decoded here, so field2 gets the length of the bytes as given, whatever the decode
  // type.
  entry.field2 = static_cast<uint32_t>(stored.size());
}

// Compresses the whole file just to compare sizes, and AddFile then compresses it again if zlib
// wins. A result of equal size counts as no gain and stays stored. The extension is lowered only
// for the .ogg test; grouping keeps its case.
uint32_t CrfsWriter::ChooseDecodeType(const std::string& name, const Bytes& bytes) const {
  if (bytes.empty()) return kCrfsStored;
  const std::string ext = Lower(SplitArchiveName(name).first);
  if (ext == ".ogg") return kCrfsStored;
  return ZlibCompress(bytes, options_.zlibLevel).size() < bytes.size() ? kCrfsZlib : kCrfsStored;
}

size_t CrfsWriter::EntryCount() const {
  size_t n = 0;
  for (const auto& g : groups_) n += g.entries.size();
  return n;
}

Bytes CrfsWriter::Build() const {
  // The index holds the offsets, so its size comes first: measure it with
  // placeholder offsets (its size does not depend on their values).
  auto buildIndex = [&](uint64_t dataStart) {
    Bytes index;
    PutU32(index, static_cast<uint32_t>(groups_.size()));
    uint64_t offset = dataStart;
    for (const auto& g : groups_) {
      PutString8(index, g.extension);
      PutU32(index, static_cast<uint32_t>(g.entries.size()));
      for (const auto& e : g.entries) {
        PutString8(index, e.name);
        PutBytes(index, e.field0.data(), e.field0.size());
        PutBytes(index, e.field1.data(), e.field1.size());
        PutU32(index, e.field2);
        PutU32(index, e.storedSizeOverride.value_or(static_cast<uint32_t>(e.stored.size())));
        PutU32(index, e.offsetOverride.value_or(static_cast<uint32_t>(offset)));
        PutU32(index, e.decodeType);
        // Advances by the real stored size even when an override was recorded, so damaging one
        // record does not shift the offsets of those after it.
        offset += e.stored.size();
      }
    }
    // Offsets were already cut to 32 bits in the loop, but an archive that needs more throws here
    // before such an index is returned.
    if (offset > 0xFFFFFFFFu) throw std::length_error("CrfsWriter: archive larger than 4 GiB");
    return WrapSaveBlock(index, options_.indexKey);
  };
  const size_t indexSize = buildIndex(0).size();
  // 16 is the header: the four-byte tag and three u32 fields. With an index of 100 bytes the first
  // entry lies at 116, and if it holds 30 bytes the next one starts at 146.
  const Bytes index = buildIndex(16 + indexSize);

  Bytes image;
  uint64_t total = 16 + index.size();
  for (const auto& g : groups_) {
    for (const auto& e : g.entries) total += e.stored.size();
  }
  image.reserve(total);
  PutText(image, "CRFS");
  PutU32(image, options_.headerA);
  PutU32(image, options_.headerB);
  PutU32(image, static_cast<uint32_t>(index.size()));
  PutBytes(image, index);
  // Must walk groups and entries in the same order as buildIndex, because the recorded offsets
  // assume it.
  for (const auto& g : groups_) {
    for (const auto& e : g.entries) PutBytes(image, e.stored);
  }
  return image;
}

void CrfsWriter::WriteFile(const std::filesystem::path& path) const {
  // Built before the file is opened, so a Build that throws leaves an existing archive untouched.
  const Bytes image = Build();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // Closing flushes the last bytes, so a write error at that point still shows in the check below.
  out.close();
  if (!out) throw std::runtime_error("CrfsWriter: cannot write " + path.string());
}

void PackFolder(CrfsWriter& writer, const std::filesystem::path& folder, const CrfsTypeRules& rules) {
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  // Directory iteration has no fixed order; sorting gives the same archive for the same tree.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::filesystem::path> seen;
  for (const auto& file : files) {
    const std::string native = file.filename().string();
    const std::string name = platform::Cp932FromUtf8(native);
    // The name must survive the trip to code page 932 and back, otherwise the archive would hold a
    // different name.
    if (platform::Utf8FromCp932(name) != native) {
      throw std::invalid_argument("PackFolder: the name of " + file.string() + " has no code page 932 form");
    }
    const auto [it, fresh] = seen.emplace(name, file);
    if (!fresh) {
      throw std::invalid_argument("PackFolder: " + file.string() + " and " + it->second.string() +
                                  " share the archive name " + file.filename().string());
    }
    std::ifstream in(file, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) throw std::runtime_error("PackFolder: cannot read " + file.string());
    // The match is exact, so a rule for ".ptx" does not cover "A.PTX", which falls to
    // ChooseDecodeType.
    const auto rule = rules.find(SplitArchiveName(name).first);
    if (rule != rules.end()) {
      writer.AddFile(name, bytes, rule->second);
    } else {
      writer.AddFile(name, bytes);
    }
  }
}

}  // namespace vorn_tools
