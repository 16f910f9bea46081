// The process-wide cache of the character models' part meshes, keyed by the
// .tob name followed by the animation name (parts and animated attachments)
// or by the mesh name alone (weapons). Every mesh is loaded once per cache
// lifetime and shared by every character that shows it.
#pragma once

#include <cstddef>
#include <string>

#include "dx/dx8_3d/vornMesh8.h"

// The cached mesh of the key, or null.
vornSDK::DX8::CMesh8* FindCachedPart(const std::string& key);
// Files the mesh under the key and answers the cached copy.
vornSDK::DX8::CMesh8& CachePart(const std::string& key, const vornSDK::DX8::CMesh8& mesh);
std::size_t GetCachedPartCount();
// Empties the cache (shut-down, scene changes, the monster book); models made
// afterwards load their meshes again.
void ReleaseModelCache();
