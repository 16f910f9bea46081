#include "Global/SaveStream.h"

#include "Common/vornException.h"

using vornSDK::Common::CException;
using vornSDK::Common::ErrorInquiryMessage;

void ReadSaveBytes(vornSDK::Common::IByteStream& stream, void* buffer, uint32_t size, const char* file, int line) {
  if (!stream.Read(buffer, size)) throw CException(ErrorInquiryMessage, file, line);
}

void WriteSaveBytes(vornSDK::Common::IByteStream& stream, const void* buffer, uint32_t size, const char* file,
                    int line) {
  if (!stream.Write(buffer, size)) throw CException(ErrorInquiryMessage, file, line);
}

void RequireSaveBytes(vornSDK::Common::IByteStream& stream, uint64_t size, const char* file, int line) {
  if (size > stream.GetRemaining()) throw CException(ErrorInquiryMessage, file, line);
}
