// D3DX 8 texture helpers: filter flags.
#pragma once

#include "d3d8.h"

#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)
#define D3DX_FILTER_MIRROR_U (1 << 16)
#define D3DX_FILTER_MIRROR_V (2 << 16)
#define D3DX_FILTER_MIRROR_W (4 << 16)
#define D3DX_FILTER_MIRROR (7 << 16)
#define D3DX_FILTER_DITHER (8 << 16)

// Rebuilds the levels below `srcLevel` (D3DX_DEFAULT: 0) of a texture from the
// level above each. Filters: D3DX_FILTER_POINT takes the top-left texel of
// each 2 x 2 block, the others (and D3DX_DEFAULT) average the block. Palettes
// are not used (no palette formats exist here).
HRESULT WINAPI D3DXFilterTexture(IDirect3DBaseTexture8* baseTexture, const PALETTEENTRY* palette, UINT srcLevel,
                                 DWORD filter);
