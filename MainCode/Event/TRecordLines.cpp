/*
 * Cuts a text at each CR LF and trims the pieces one by one.
 */
#include "Event/TRecordLines.h"

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return text;
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitRecordLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = TrimBlanks(text);
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    lines.push_back(TrimBlanks(rest.substr(0, end)));
    // The loop ends with the rest, so "a", CR LF, CR LF, "b" gives three lines, but a closing CR
    // LF adds no empty one.
    rest = end == std::string::npos ? std::string() : rest.substr(end + 2);
  }
  return lines;
}
