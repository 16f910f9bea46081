// Asks the user before a read-only target folder or file is made writable.
#pragma once

#include "ArchiveExtractor.h"

namespace mendkit {

class CReadOnlyHandler : public CArchiveExtractor {
 public:
  ~CReadOnlyHandler() override = default;

 protected:
  // Yes clears every attribute and returns; No, a box that did not appear, or
  // a clearing that failed throws the case's text naming the path.
  void HandleReadOnly(const std::string& path, bool isFolder) override;
};

}  // namespace mendkit
