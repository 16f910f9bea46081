/*
 * Builds an installer archive in memory and joins it to an executable stub. Folder and file
 * records gather in two lists in the order of the Add calls, and Body() turns those lists into
 * bytes without changing them, so it can be called again after more additions.
 * AppendMendkitArchive then writes stub, body and trailer as one file.
 */
#include "formats/mendkit_archive_writer.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vorn_tools {

namespace {

// The length byte counts the closing NUL, so 254 bytes is the longest name that fits: it is stored
// as 255. "main\" is written as 6, its five bytes, then 0.
void PutName(Bytes& out, const std::string& name) {
  if (name.size() > 254) throw std::invalid_argument("archive name longer than 254 bytes: " + name);
  PutU8(out, static_cast<uint8_t>(name.size() + 1));
  PutText(out, name);
  PutU8(out, 0);
}

Bytes Deflate(const Bytes& contents, int level) {
  // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 then
  // replaces size with the bytes really used, and the resize drops the rest.
  uLongf size = compressBound(static_cast<uLong>(contents.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, contents.data(), static_cast<uLong>(contents.size()), level) != Z_OK) {
    throw std::runtime_error("zlib compression failed");
  }
  packed.resize(size);
  return packed;
}

}  // namespace

void MendkitArchiveWriter::AddFolder(const std::string& name) {
  std::string folder = name;
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  // Tested after the separator is added: a 254-byte name without one grows to 255 and throws.
  if (folder.size() > 254) throw std::invalid_argument("archive name longer than 254 bytes: " + folder);
  folders_.push_back(folder);
}

void MendkitArchiveWriter::AddFile(const std::string& name, const Bytes& contents, int level) {
  // zlib would turn empty input into a short but non-empty stream, so empty contents bypass
  // Deflate to be recorded with size 0.
  AddPackedFile(name, contents.empty() ? Bytes() : Deflate(contents, level));
}

void MendkitArchiveWriter::AddPackedFile(const std::string& name, Bytes packed, std::optional<uint32_t> recordedSize) {
  if (name.size() > 254) throw std::invalid_argument("archive name longer than 254 bytes: " + name);
  files_.push_back(File{name, std::move(packed), recordedSize});
}

Bytes MendkitArchiveWriter::Body() const {
  Bytes out;
  PutU32(out, kMendkitMagic);
  PutU32(out, static_cast<uint32_t>(folders_.size()));
  for (const auto& folder : folders_) PutName(out, folder);
  PutU32(out, static_cast<uint32_t>(files_.size()));
  for (const auto& file : files_) {
    PutName(out, file.name);
    // A given recordedSize changes only this number; the packed bytes below are still written
    // whole.
    PutU32(out, file.recordedSize.value_or(static_cast<uint32_t>(file.packed.size())));
    PutBytes(out, file.packed);
  }
  return out;
}

Bytes MendkitTrailer(uint32_t bodyLength) {
  Bytes out;
  PutU32(out, kMendkitMagic);
  PutU32(out, bodyLength);
  return out;
}

void AppendMendkitArchive(const std::filesystem::path& stub, const std::filesystem::path& output,
                          const Bytes& body) {
  std::ifstream in(stub, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + stub.string());
  // The whole stub is in memory before the output is opened, because opening with trunc would
  // empty it when both paths name the same file.
  Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (body.size() > 0x7FFFFFF0u) throw std::invalid_argument("archive body too large");
  PutBytes(image, body);
  PutBytes(image, MendkitTrailer(static_cast<uint32_t>(body.size())));
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // Closing flushes the buffered bytes, so a write that fails only at that point is still seen by
  // the test below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + output.string());
  std::filesystem::permissions(output, std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
}

}  // namespace vorn_tools
