// Opens a data table through the file systems and hands every row read to
// `file`, in file order. A table no file system holds raises, naming it and
// where it was looked for; a damaged row ends the table, the rows before it
// kept, and the log names the table and the row.
#pragma once

#include <string>

#include "Common/TTableReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "Utility/vornFileSystemManager.h"

template <class TRecord, class FileRow>
void ReadGameTable(vornSDK::Utility::CFileSystemManager& fileSystems, const char* name, const char* reader,
                   FileRow file) {
  using namespace vornSDK::Common;
  vornSDK::VTL::smart_ptr<IByteStream> stream = fileSystems.OpenByName(name);
  if (!stream) RaiseNotFound(name, vornSDK::Common::MountedArchives, __FILE__, __LINE__);
  TTableReader<TRecord> rows;
  if (!rows.Parse(*stream)) {
    WriteLogLine(MakeString("%s: damaged at row %lu; the rows before it are kept", name,
                            static_cast<unsigned long>(rows.GetRows().size())),
                 reader);
  }
  for (const TRecord& row : rows.GetRows()) file(row);
}
