// Log lines that a part of the game's state writes once: a fault met every
// frame (a missing row, picture or model part) is told the first time only.
// The owner clears it where its own state starts over, so every game, and
// every manager made afresh, tells each fault once again.
#pragma once

#include <set>
#include <string>

class TOnceLog {
 public:
  // Writes the line (with the caption) unless it was written since the last
  // Clear; answers whether it was written now.
  bool Write(const std::string& line, const std::string& caption = std::string());
  void Clear() { written.clear(); }

 private:
  std::set<std::string> written;
};
