// The file side of the game's save files (the save file and the enemy book):
// read whole, unwrapped and inflated; deflated and wrapped; backed up and
// written so that an interrupted save leaves the old file or the new one, never
// a truncated one: the bytes go to "<file>.tmp" in the same folder, are flushed
// and then renamed over the file in one step. Every failure answers false with
// a fault text for the log.
#pragma once

#include <string>

#include "Common/vornByteBuffer.h"

// The whole file; false for a missing or unopenable file, an empty file and a
// short read. `forWriting` opens it for reading and writing, which a
// read-only file refuses.
bool ReadSaveFile(const std::string& path, bool forWriting, vornSDK::Common::ByteBuffer& bytes, std::string& fault);
// Unwraps (checksum) and inflates the file's bytes.
bool DecodeSavePayload(const vornSDK::Common::ByteBuffer& fileBytes, vornSDK::Common::ByteBuffer& payload,
                       std::string& fault);
// Deflates at zlib's default level and wraps; false when either fails.
bool EncodeSavePayload(const void* payload, uint32_t size, vornSDK::Common::ByteBuffer& fileBytes,
                       std::string& fault);
// Writes the bytes as the file through "<file>.tmp"; the file keeps its old
// contents whenever this answers false.
bool ReplaceSaveFile(const std::string& path, const vornSDK::Common::ByteBuffer& bytes, std::string& fault);
// Copies the file to "<file>.bak" the same way. A missing or empty file has
// nothing to back up (true, `backedUp` false); a file that cannot be read or a
// backup that cannot be written answers false.
bool BackUpSaveFile(const std::string& path, bool& backedUp, std::string& fault);

// "<file>.bak"
std::string BackupFileName(const std::string& path);
