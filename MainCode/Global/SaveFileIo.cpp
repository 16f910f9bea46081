/*
 * Reads, packs and writes save files; failures return false with a text in fault. Loading runs
 * ReadSaveFile, then DecodeSavePayload, which unwraps the block and inflates it. Saving runs
 * EncodeSavePayload, the reverse, then ReplaceSaveFile, which fills a temporary file and renames
 * it over the target, so the old contents stay in place until the rename. BackUpSaveFile sends a
 * copy of the raw bytes down the same path to the .bak name.
 */
#include "Global/SaveFileIo.h"

#include <windows.h>
#include <win32/process_end.h>

#include <algorithm>
#include <cstdlib>

#include "Common/vornBasicFile.h"
#include "Common/vornCompress.h"
#include "Common/vornSaveBlock.h"
#include "Common/vornString.h"

using namespace vornSDK::Common;

namespace {

constexpr int32_t CodecChunk = 1024;
// The bytes go to the temporary file in pieces of this size.
constexpr uint32_t WritePiece = 256;

// A durability test ends the process by SIGKILL right after the step of the
// save files' writing that VORN_SAVE_KILL_STEP names (1 the first). Each
// file's steps: the removal of a temporary file left over, its creation, each
// piece written, the flush, the close and the rename. Steps are counted only
// while the variable is set, so a process forked to be killed counts from 0.
void PassSaveStep() {
  char text[16] = {};
  const DWORD length = GetEnvironmentVariableA("VORN_SAVE_KILL_STEP", text, sizeof text);
  // The call returns 0 for an unset variable and the size needed for a value that does not fit;
  // both leave the step uncounted.
  if (length == 0 || length >= sizeof text) return;
  static long passed = 0;
  // The count runs on across files in one process. For 600 bytes and no leftover temporary file,
  // creation is step 1, the pieces are 2 to 4, the flush 5, the close 6 and the rename 7. Text
  // that is no number reads as 0 and matches no step.
  if (++passed == std::strtol(text, nullptr, 10)) TerminateProcess(GetCurrentProcess(), 9);
}

// Writes every byte, piece by piece.
bool WriteInPieces(CBasicFile& file, const ByteBuffer& bytes) {
  const uint8_t* at = bytes.get();
  uint32_t left = ByteCount(bytes);
  // 600 bytes go out as 256, 256 and 88; with no bytes the loop is skipped and the result is true.
  while (left > 0) {
    const uint32_t piece = std::min(left, WritePiece);
    if (!file.Write(at, piece)) return false;
    PassSaveStep();
    at += piece;
    left -= piece;
  }
  return true;
}

// Returns false so that a caller can set the text and leave in one statement.
bool Fail(std::string& fault, const std::string& text) {
  fault = text;
  return false;
}

bool Exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A directory of that name counts as no file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string BackupFileName(const std::string& path) { return MakeString("%s%s", path.c_str(), ".bak"); }

bool ReadSaveFile(const std::string& path, bool forWriting, ByteBuffer& bytes, std::string& fault) {
  if (!Exists(path)) return Fail(fault, "the file does not exist");
  CBasicFile file(path);
  // Asking for write access too makes a read-only file fail here, although only reading follows.
  const uint32_t access = forWriting ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
  if (!file.Open(true, access, CBasicFile::ShareFromAccess)) {
    return Fail(fault, forWriting ? "the file cannot be opened for reading and writing (read-only?)"
                                  : "the file cannot be opened for reading");
  }
  const uint32_t size = file.GetSize();
  // INVALID_FILE_SIZE must be caught before the allocation, which would otherwise take it as a
  // length of 4294967295 bytes.
  if (size == 0 || size == INVALID_FILE_SIZE) return Fail(fault, "the file is empty");
  // The caller's buffer is replaced before the read, so its contents mean nothing if the read then
  // fails.
  bytes = NewByteBuffer(size, size);
  if (!file.Read(bytes.get(), size)) return Fail(fault, "the file cannot be read whole");
  return true;
}

bool DecodeSavePayload(const ByteBuffer& fileBytes, ByteBuffer& payload, std::string& fault) {
  // The checksum is tested first, so damaged bytes are turned away before the codec sees them.
  const ByteBuffer unwrapped = UnscrambleBlock(fileBytes.get(), ByteCount(fileBytes));
  if (!unwrapped) return Fail(fault, "the file is damaged (its checksum does not match)");
  CCompressor codec(CodecChunk, CodecChunk, -1);
  payload = codec.Uncompress(unwrapped.get(), ByteCount(unwrapped), SaveDataLimit);
  if (!payload) return Fail(fault, "the file is damaged (its contents do not inflate)");
  return true;
}

bool EncodeSavePayload(const void* payload, uint32_t size, ByteBuffer& fileBytes, std::string& fault) {
  CCompressor codec(CodecChunk, CodecChunk, -1);
  const ByteBuffer deflated = codec.Compress(payload, size);
  if (!deflated) return Fail(fault, "the contents cannot be compressed");
  fileBytes = ScrambleBlock(deflated.get(), ByteCount(deflated));
  if (!fileBytes) return Fail(fault, "the contents cannot be wrapped");
  return true;
}

bool ReplaceSaveFile(const std::string& path, const ByteBuffer& bytes, std::string& fault) {
  const std::string temporary = path + ".tmp";
  // A temporary file left by an interrupted save is written anew from empty.
  if (Exists(temporary)) {
    if (!DeleteFileA(temporary.c_str())) return Fail(fault, MakeString("%s cannot be replaced", temporary.c_str()));
    PassSaveStep();
  }
  {
    CBasicFile file(temporary);
    if (!file.Open(false, GENERIC_WRITE, CBasicFile::ShareFromAccess)) {
      return Fail(fault, MakeString("%s cannot be created", temporary.c_str()));
    }
    PassSaveStep();
    // The flush is tried only after every piece was written, and it comes before the rename so
    // that the target's name is not given to data still waiting in buffers.
    const bool written = WriteInPieces(file, bytes) && file.Flush();
    if (written) PassSaveStep();
    // Closed before the delete or rename below, which Windows refuses while a handle without
    // delete sharing is open.
    file.Close();
    if (!written) {
      DeleteFileA(temporary.c_str());
      return Fail(fault, MakeString("%s cannot be written", temporary.c_str()));
    }
    PassSaveStep();
  }
  // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever a save already exists;
  // MOVEFILE_WRITE_THROUGH holds the return until the move has reached the disk. On failure the
  // old save is still there and only the temporary file goes.
  if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    return Fail(fault, "the file cannot be replaced (read-only?)");
  }
  PassSaveStep();
  return true;
}

bool BackUpSaveFile(const std::string& path, bool& backedUp, std::string& fault) {
  // True with backedUp still false means there was nothing to copy: the file is missing or empty,
  // and an earlier backup stays as it was.
  backedUp = false;
  if (!Exists(path)) return true;
  CBasicFile file(path);
  if (!file.Open(true, GENERIC_READ, CBasicFile::ShareFromAccess)) return Fail(fault, "the file cannot be opened");
  const uint32_t size = file.GetSize();
  if (size == INVALID_FILE_SIZE) return Fail(fault, "the file's size cannot be read");
  if (size == 0) return true;
  const ByteBuffer bytes = NewByteBuffer(size, size);
  if (!file.Read(bytes.get(), size)) return Fail(fault, "the file cannot be read whole");
  file.Close();
  // The bytes are copied as they stand, still compressed and wrapped, so the backup reads back
  // through the same functions as the save.
  if (!ReplaceSaveFile(BackupFileName(path), bytes, fault)) return false;
  backedUp = true;
  return true;
}
