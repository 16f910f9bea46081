// D3DX 8 texture helpers.
#include <d3dx8.h>

#include "d3d8_internal.h"

using platform::d3d8::Surface;

// Rebuilds the mip levels after srcLevel on the CPU, halving each from the one before it. Each
// pass decodes the larger level to ARGB, picks or averages its texels, then encodes and commits
// the smaller one. Levels must go from large to small, as each result is the next pass's source. A
// locked level ends the call with an error, and levels finished by then keep their new contents.
HRESULT WINAPI D3DXFilterTexture(IDirect3DBaseTexture8* baseTexture, const PALETTEENTRY* palette, UINT srcLevel,
                                 DWORD filter) {
  (void)palette;
  platform::d3d8::Texture* texture = platform::d3d8::AsTexture(baseTexture);
  if (!texture) return D3DERR_INVALIDCALL;
  if (srcLevel == D3DX_DEFAULT) srcLevel = 0;
  if (srcLevel >= texture->Levels()) return D3DERR_INVALIDCALL;
  // The low 16 bits hold the filter kind, the flags sit above them. Kinds between point and box
  // are accepted and get the same 2x2 average as box.
  DWORD kind = filter == D3DX_DEFAULT ? D3DX_FILTER_BOX : (filter & 0xFFFF);
  if (kind < D3DX_FILTER_NONE || kind > D3DX_FILTER_BOX) return D3DERR_INVALIDCALL;
  if (filter != D3DX_DEFAULT && (filter & D3DX_FILTER_MIRROR))
    platform::d3d8::NotSupported("D3DXFilterTexture", "mirrored filtering");
  if (texture->Owner()) texture->Owner()->Backend().MakeCurrent();
  D3DFORMAT format = texture->Format();
  for (UINT level = srcLevel + 1; level < texture->Levels(); ++level) {
    Surface* from = texture->LevelSurface(level - 1);
    Surface* to = texture->LevelSurface(level);
    if (from->IsLocked() || to->IsLocked()) return D3DERR_INVALIDCALL;
    from->SyncToCpu();
    to->SyncToCpu();
    UINT fw = from->Desc().Width, fh = from->Desc().Height, tw = to->Desc().Width, th = to->Desc().Height;
    std::vector<DWORD> source(static_cast<size_t>(fw) * fh), target(static_cast<size_t>(tw) * th);
    for (UINT y = 0; y < fh; ++y)
      platform::d3d8::RowToArgb(format, from->Bits() + static_cast<size_t>(y) * from->Pitch(), fw, &source[y * fw]);
    for (UINT y = 0; y < th; ++y) {
      for (UINT x = 0; x < tw; ++x) {
        // The clamp matters once a side is down to one texel: with fw = 1 both x0 and x1 are 0,
        // and the average takes that column twice.
        UINT x0 = std::min(x * 2, fw - 1), x1 = std::min(x * 2 + 1, fw - 1);
        UINT y0 = std::min(y * 2, fh - 1), y1 = std::min(y * 2 + 1, fh - 1);
        if (kind == D3DX_FILTER_POINT || kind == D3DX_FILTER_NONE) {
          target[y * tw + x] = source[y0 * fw + x0];
          continue;
        }
        const DWORD texels[4] = {source[y0 * fw + x0], source[y0 * fw + x1], source[y1 * fw + x0],
                                 source[y1 * fw + x1]};
        DWORD out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          DWORD sum = 0;
          for (DWORD t : texels) sum += (t >> shift) & 0xFF;
          // Adding 2 rounds to nearest: 1, 2, 2 and 2 sum to 7 and give 2, where plain division
          // would give 1. Four times 255 still gives 255, so no channel spills into the next.
          out |= ((sum + 2) / 4) << shift;
        }
        target[y * tw + x] = out;
      }
    }
    for (UINT y = 0; y < th; ++y)
      platform::d3d8::RowFromArgb(format, &target[y * tw], tw, to->Bits() + static_cast<size_t>(y) * to->Pitch());
    to->CommitCpu({0, 0, static_cast<LONG>(tw), static_cast<LONG>(th)});
  }
  return D3D_OK;
}
