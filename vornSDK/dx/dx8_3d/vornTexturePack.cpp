// Reading one entry of a texture pack: a directory of named offsets, then per
// entry its type, size, 256-colour palette, indices and (types 1 and 2) alpha.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3DNames.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "dx/dx8_3d/vornTextureDevice.h"

using namespace vornSDK::Common;
using vornSDK::VTL::smart_ptr;

namespace vornSDK::DX8 {

namespace {

constexpr uint32_t NoOffset = 0xFFFFFFFFu;
constexpr uint32_t PaletteBytes = 256 * 4;

// The image description with its whole colour table.
struct PackImage {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

bool ReadU32(IByteStream& stream, uint32_t& value) {
  uint8_t bytes[4];
  if (!stream.Read(bytes, 4)) return false;
  value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

// A read failure of the entry: its text goes to the log.
struct PackFailure {
  std::string text;
};

// A plane of `count` bytes, or the failure text when the stream cannot hold
// it; the size is checked before anything is allocated.
std::vector<uint8_t> ReadPlane(IByteStream& stream, uint64_t count, const std::string& failure) {
  if (count > stream.GetRemaining()) throw PackFailure{failure};
  std::vector<uint8_t> plane(static_cast<size_t>(count));
  if (!stream.Read(plane.data(), static_cast<uint32_t>(count))) throw PackFailure{failure};
  return plane;
}

}  // namespace

CTexture8 CTexture8::LoadFromPack(IByteStream& pack, const std::string& fullName, uint32_t levels, uint32_t pool,
                                  uint32_t usage) {
  smart_ptr<CTextureEntry> entry;
  std::string packName, entryName;
  try {
    const bool hasPack = GetPackName(fullName, packName);
    const bool hasEntry = GetPackEntryName(fullName, entryName);
    if (!hasPack || !hasEntry) throw PackFailure{MakeString("Invalid PTXInfo Format %s", fullName.c_str())};
    const char* e = entryName.c_str();
    const char* p = packName.c_str();

    uint32_t count = 0;
    if (!ReadU32(pack, count) || count == 0) {
      throw PackFailure{MakeString("Invalid TextureFormat %s", fullName.c_str())};
    }
    uint32_t offset = NoOffset;
    for (uint32_t i = 0; i < count; ++i) {
      std::string name;
      if (!pack.ReadString32(name, 255)) throw PackFailure{MakeString("Failed Read Name %s", fullName.c_str())};
      if (name == entryName) {
        if (!ReadU32(pack, offset)) throw PackFailure{MakeString("Failed Read Offset %s", fullName.c_str())};
        break;
      }
      if (!pack.Seek(4, FILE_CURRENT)) throw PackFailure{MakeString("Failed Seek Find %s", fullName.c_str())};
    }
    if (offset == NoOffset) throw PackFailure{MakeString("NotFound %s in %s", e, p)};
    // Offsets past 2 GiB cannot be reached by the stream's signed seek.
    if (offset > 0x7FFFFFFFu || !pack.Seek(static_cast<int32_t>(offset), FILE_BEGIN)) {
      throw PackFailure{MakeString("Failed Seek Offset %s in %s", e, p)};
    }
    uint32_t type = 0, width = 0, height = 0;
    if (!ReadU32(pack, type) || !ReadU32(pack, width) || !ReadU32(pack, height)) {
      throw PackFailure{MakeString("Failed Read Res %s in %s", e, p)};
    }

    // The palette and planes the entry declares must be present before a
    // texture of its size is made: a damaged entry gives the empty texture.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    const uint64_t remaining = pack.GetRemaining();
    const uint64_t planes = (type == 1 || type == 2) ? 2 : 1;
    if (remaining < PaletteBytes) throw PackFailure{MakeString("Failed Read Palette %s in %s", e, p)};
    if (remaining - PaletteBytes < pixels) throw PackFailure{MakeString("Failed Read Data %s in %s", e, p)};
    if (remaining - PaletteBytes < pixels * planes) {
      throw PackFailure{MakeString("Failed Read Alpha %s in %s", e, p)};
    }

    ITextureDevice* device = GetTextureDevice();
    const D3DFORMAT format = device ? device->GetTextureFormat(type) : D3DFMT_UNKNOWN;
    UINT textureWidth = width, textureHeight = height;
    IDirect3DTexture8* texture = nullptr;
    if (device != nullptr && format != D3DFMT_UNKNOWN) {
      texture = device->CreateTextureFitted(textureWidth, textureHeight, format, levels,
                                            static_cast<D3DPOOL>(pool), usage);
    }
    entry = smart_ptr<CTextureEntry>(new CTextureEntry(fullName, texture, width, height));
    AddToCache(fullName, entry);
    if (texture == nullptr) {
      throw PackFailure{MakeString("CreateTexture %s in %s %lu x %lu(%s)", e, p, static_cast<unsigned long>(width),
                                   static_cast<unsigned long>(height), FormatToName(format))};
    }

    PackImage image{};
    image.header.biSize = sizeof(BITMAPINFOHEADER);
    image.header.biWidth = static_cast<LONG>(width);
    image.header.biHeight = static_cast<LONG>(height);
    image.header.biPlanes = 1;
    image.header.biBitCount = 8;
    image.header.biCompression = BI_RGB;
    image.header.biSizeImage = width * height;
    if (!pack.Read(image.colours, PaletteBytes)) throw PackFailure{MakeString("Failed Read Palette %s in %s", e, p)};

    // An empty image has nothing to show: an unknown failure, as ever.
    if (pixels == 0) throw PackFailure{MakeString("Failed Unknown %s", fullName.c_str())};
    const std::vector<uint8_t> indices = ReadPlane(pack, pixels, MakeString("Failed Read Data %s in %s", e, p));
    std::vector<uint8_t> alpha;
    if (type == 1 || type == 2) alpha = ReadPlane(pack, pixels, MakeString("Failed Read Alpha %s in %s", e, p));

    WritePixels(reinterpret_cast<const BITMAPINFO*>(&image), indices.data(), alpha.empty() ? nullptr : alpha.data(),
                format, textureWidth, textureHeight, texture);
    return CTexture8(entry.get());
  } catch (const PackFailure& failure) {
    WriteLogLine(failure.text);
  } catch (...) {
    WriteLogLine(MakeString("Failed Unknown %s", fullName.c_str()));
  }
  return entry ? CTexture8(entry.get()) : CTexture8();
}

}  // namespace vornSDK::DX8
