/*
 * Each caption and line pair goes into a set; only new pairs are logged.
 */
#include "Common/TOnceLog.h"

#include "Common/vornLog.h"

bool TOnceLog::Write(const std::string& line, const std::string& caption) {
  if (!written.insert(caption + '\n' + line).second) return false;
  vornSDK::Common::WriteLogLine(line, caption);
  return true;
}
