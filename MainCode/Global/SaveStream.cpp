/*
 * Backs the value template with one checked write, so a run of save writes stops at its first
 * failure.
 */
#include "Global/SaveStream.h"

#include "Common/vornException.h"

void WriteSaveBytes(vornSDK::Common::IByteStream& stream, const void* buffer, uint32_t size, const char* file,
                    int line) {
  if (!stream.Write(buffer, size)) throw vornSDK::Common::CException(vornSDK::Common::ErrorInquiryMessage, file, line);
}
