// The byte stream over a Win32 file.
#pragma once

#include <windows.h>

#include <string>

#include "Common/vornByteStream.h"

namespace vornSDK::Common {

class CBasicFile : public IByteStream {
 public:
  // A share mode that asks for the one derived from the access.
  static constexpr uint32_t ShareFromAccess = 0xFFFFFFFFu;

  explicit CBasicFile(const std::string& name = std::string());
  // Closes the file; a failing close is logged here (a destructor must not raise).
  ~CBasicFile() override;
  CBasicFile(const CBasicFile&) = delete;
  CBasicFile& operator=(const CBasicFile&) = delete;

  // An empty name opens the name given at construction. openExisting chooses
  // OPEN_EXISTING, else OPEN_ALWAYS.
  bool Open(bool openExisting, uint32_t access, uint32_t shareMode, const std::string& name = std::string());
  bool OpenFile(bool openExisting, uint32_t access, uint32_t shareMode, const std::string& name = std::string()) {
    return Open(openExisting, access, shareMode, name);
  }
  // Asks the system to put what was written on the disk; false on failure.
  bool Flush();
  // Raises CException when the handle cannot be closed.
  void Close();
  const std::string& GetName() const { return name_; }

  bool IsInvalid() override { return handle_ == INVALID_HANDLE_VALUE; }
  uint32_t ReadSome(void* buffer, uint32_t n) override;
  uint32_t WriteSome(const void* buffer, uint32_t n) override;
  bool Read(void* buffer, uint32_t n) override { return ReadSome(buffer, n) == n; }
  bool Write(const void* buffer, uint32_t n) override { return WriteSome(buffer, n) == n; }
  uint32_t GetStreamType() override { return StreamFile; }
  uint32_t GetSize() override;
  bool Seek(int32_t offset, uint32_t origin) override;
  uint32_t Tell() override;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::string name_;
};

}  // namespace vornSDK::Common
