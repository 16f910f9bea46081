// An MTA document: its directory, then every row of every table read as a
// string row by position and by name.
#include <cstdint>

#include "Common/vornException.h"
#include "Utility/vornMtaInfo.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornSDK::Utility;
  auto stream = vorn_fuzz::StreamOver(data, size);
  try {
    MtaInfo document(stream);
    if (!document.IsValid()) return 0;
    for (uint32_t t = 0; const MtaTable* table = document.GetTableByIndex(t); ++t) {
      for (uint16_t r = 0; r < table->GetRowCount(); ++r) {
        const int32_t offset = table->GetRowOffset(r);
        if (offset < 0 || !stream.Seek(offset, FILE_BEGIN)) continue;
        MtaStringRow row;
        try {
          row.Read(stream, std::string());
        } catch (const vornSDK::Common::CException&) {
          continue;
        }
        document.GetRow(stream, table->GetName(), row.GetName());
      }
    }
  } catch (const vornSDK::Common::CNullPointerException&) {
  }
  return 0;
}
