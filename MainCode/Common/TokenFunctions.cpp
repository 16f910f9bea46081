#include "Common/TokenFunctions.h"

bool SplitToken(std::string& token, std::string& source, const std::string& separator) {
  if (source.empty()) return false;
  // An empty separator would match at 0 on every call and never empty the
  // source: it takes the whole source instead.
  std::size_t p = separator.empty() ? std::string::npos : source.find(separator);
  if (p == std::string::npos) p = source.size();
  token.assign(source, 0, p);
  if (p + separator.size() > source.size()) {
    source.clear();
  } else {
    source.erase(0, p + separator.size());
  }
  return true;
}

std::string PopToken(std::string& token, std::string& source, const std::string& separator) {
  if (!SplitToken(token, source, separator)) return std::string();
  return token;
}
