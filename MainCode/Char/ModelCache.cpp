/*
 * Keeps the meshes in a map built on first use. Entries never move inside it, so a returned
 * pointer holds until ReleaseModelCache, and refiling a key overwrites its mesh in place.
 */
#include "Char/ModelCache.h"

#include <map>

using vornSDK::DX8::CMesh8;

namespace {

std::map<std::string, CMesh8>& Cache() {
  static std::map<std::string, CMesh8> cache;
  return cache;
}

}  // namespace

CMesh8* FindCachedPart(const std::string& key) {
  const auto found = Cache().find(key);
  return found == Cache().end() ? nullptr : &found->second;
}

CMesh8& CachePart(const std::string& key, const CMesh8& mesh) {
  return Cache().insert_or_assign(key, mesh).first->second;
}

std::size_t GetCachedPartCount() { return Cache().size(); }

void ReleaseModelCache() { Cache().clear(); }
