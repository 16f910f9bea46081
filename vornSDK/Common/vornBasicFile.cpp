/*
 * Adapts a Win32 file handle to the byte stream interface. Reads, writes and seeks go straight to
 * the system and share the handle's one file pointer, so each call starts where the previous one
 * left off. INVALID_HANDLE_VALUE marks the closed state, in which the object starts and to which a
 * successful Close returns it.
 */
#include "Common/vornBasicFile.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"

namespace vornSDK::Common {

CBasicFile::CBasicFile(const std::string& name) : name_(name) {}

CBasicFile::~CBasicFile() {
  try {
    Close();
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

bool CBasicFile::Open(bool openExisting, uint32_t access, uint32_t shareMode, const std::string& name) {
  if (!name.empty()) name_ = name;
  // The marker has all bits set, so it is compared whole before the value serves as a mask.
  // GENERIC_READ alone becomes FILE_SHARE_READ: others may read the file meanwhile, but not write
  // it.
  if (shareMode == ShareFromAccess) {
    shareMode = 0;
    if (access & GENERIC_READ) shareMode |= FILE_SHARE_READ;
    if (access & GENERIC_WRITE) shareMode |= FILE_SHARE_WRITE;
  }
  handle_ = CreateFileA(name_.c_str(), access, shareMode, nullptr, openExisting ? OPEN_EXISTING : OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle_ != INVALID_HANDLE_VALUE;
}

bool CBasicFile::Flush() { return handle_ != INVALID_HANDLE_VALUE && FlushFileBuffers(handle_) != FALSE; }

void CBasicFile::Close() {
  // Lets the destructor follow an explicit Close without closing the handle twice.
  if (handle_ == INVALID_HANDLE_VALUE) return;
  if (!CloseHandle(handle_)) throw CException(ErrorInquiryMessage, "Common/vornBasicFile.cpp", 123);
  handle_ = INVALID_HANDLE_VALUE;
}

uint32_t CBasicFile::ReadSome(void* buffer, uint32_t n) {
  DWORD done = 0;
  // A failed read and the end of the file both answer 0.
  if (!ReadFile(handle_, buffer, n, &done, nullptr)) return 0;
  return done;
}

uint32_t CBasicFile::WriteSome(const void* buffer, uint32_t n) {
  DWORD done = 0;
  if (!WriteFile(handle_, buffer, n, &done, nullptr)) return 0;
  return done;
}

uint32_t CBasicFile::GetSize() { return GetFileSize(handle_, nullptr); }

bool CBasicFile::Seek(int32_t offset, uint32_t origin) {
  return SetFilePointer(handle_, offset, nullptr, origin) != INVALID_SET_FILE_POINTER;
}

uint32_t CBasicFile::Tell() { return SetFilePointer(handle_, 0, nullptr, FILE_CURRENT); }

}  // namespace vornSDK::Common
