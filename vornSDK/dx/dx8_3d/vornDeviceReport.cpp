// The plain-text report of the enumeration: adapters, then every device
// record's formats, capabilities and modes.
#include <iomanip>
#include <ostream>

#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3DNames.h"
#include "dx/dx8_3d/vornDGEnumMode.h"

namespace vornSDK::DX8 {

namespace {

// These tables pair a capability bit with the text printed for it. AppendFlags prints names in
// table order, and a bit that has no row here leaves no trace in the report.
constexpr FlagName CapsFlags[] = {
    {D3DCAPS_READ_SCANLINE, "D3DCAPS_READ_SCANLINE"},
};
// D3DCAPS2_NO2DDURING3DSCENE is a restriction, so seeing it in the report means less freedom, not
// more.
constexpr FlagName Caps2Flags[] = {
    {D3DCAPS2_CANCALIBRATEGAMMA, "D3DCAPS2_CANCALIBRATEGAMMA"},
    {D3DCAPS2_CANRENDERWINDOWED, "D3DCAPS2_CANRENDERWINDOWED"},
    {D3DCAPS2_FULLSCREENGAMMA, "D3DCAPS2_FULLSCREENGAMMA"},
    {D3DCAPS2_NO2DDURING3DSCENE, "D3DCAPS2_NO2DDURING3DSCENE"},
    {D3DCAPS2_RESERVED, "D3DCAPS2_RESERVED"},
};
// This constant covers several bits, and its name is printed only when all of them are set.
constexpr FlagName Caps3Flags[] = {
    {D3DCAPS3_RESERVED, "D3DCAPS3_RESERVED"},
};
// D3DPRESENT_INTERVAL_DEFAULT has the value 0 and must stay out of this table: AppendFlags would
// find a zero flag present in every value and print it each time.
constexpr FlagName PresentationIntervalsFlags[] = {
    {D3DPRESENT_INTERVAL_IMMEDIATE, "D3DPRESENT_INTERVAL_IMMEDIATE"},
    {D3DPRESENT_INTERVAL_ONE, "D3DPRESENT_INTERVAL_ONE"},
    {D3DPRESENT_INTERVAL_TWO, "D3DPRESENT_INTERVAL_TWO"},
    {D3DPRESENT_INTERVAL_THREE, "D3DPRESENT_INTERVAL_THREE"},
    {D3DPRESENT_INTERVAL_FOUR, "D3DPRESENT_INTERVAL_FOUR"},
};
constexpr FlagName CursorCapsFlags[] = {
    {D3DCURSORCAPS_COLOR, "D3DCURSORCAPS_COLOR"},
    {D3DCURSORCAPS_LOWRES, "D3DCURSORCAPS_LOWRES"},
};
// The hardware transform and pure device rows tell whether the device can process vertices itself,
// which limits the behaviour flags a device can be created with.
constexpr FlagName DevCapsFlags[] = {
    {D3DDEVCAPS_CANBLTSYSTONONLOCAL, "D3DDEVCAPS_CANBLTSYSTONONLOCAL"},
    {D3DDEVCAPS_CANRENDERAFTERFLIP, "D3DDEVCAPS_CANRENDERAFTERFLIP"},
    {D3DDEVCAPS_DRAWPRIMTLVERTEX, "D3DDEVCAPS_DRAWPRIMTLVERTEX"},
    {D3DDEVCAPS_EXECUTESYSTEMMEMORY, "D3DDEVCAPS_EXECUTESYSTEMMEMORY"},
    {D3DDEVCAPS_EXECUTEVIDEOMEMORY, "D3DDEVCAPS_EXECUTEVIDEOMEMORY"},
    {D3DDEVCAPS_HWRASTERIZATION, "D3DDEVCAPS_HWRASTERIZATION"},
    {D3DDEVCAPS_HWTRANSFORMANDLIGHT, "D3DDEVCAPS_HWTRANSFORMANDLIGHT"},
    {D3DDEVCAPS_NPATCHES, "D3DDEVCAPS_NPATCHES"},
    {D3DDEVCAPS_PUREDEVICE, "D3DDEVCAPS_PUREDEVICE"},
    {D3DDEVCAPS_QUINTICRTPATCHES, "D3DDEVCAPS_QUINTICRTPATCHES"},
    {D3DDEVCAPS_RTPATCHES, "D3DDEVCAPS_RTPATCHES"},
    {D3DDEVCAPS_RTPATCHHANDLEZERO, "D3DDEVCAPS_RTPATCHHANDLEZERO"},
    {D3DDEVCAPS_SEPARATETEXTUREMEMORIES, "D3DDEVCAPS_SEPARATETEXTUREMEMORIES"},
    {D3DDEVCAPS_TEXTURENONLOCALVIDMEM, "D3DDEVCAPS_TEXTURENONLOCALVIDMEM"},
    {D3DDEVCAPS_TEXTURESYSTEMMEMORY, "D3DDEVCAPS_TEXTURESYSTEMMEMORY"},
    {D3DDEVCAPS_TEXTUREVIDEOMEMORY, "D3DDEVCAPS_TEXTUREVIDEOMEMORY"},
    {D3DDEVCAPS_TLVERTEXSYSTEMMEMORY, "D3DDEVCAPS_TLVERTEXSYSTEMMEMORY"},
    {D3DDEVCAPS_TLVERTEXVIDEOMEMORY, "D3DDEVCAPS_TLVERTEXVIDEOMEMORY"},
};
constexpr FlagName PrimitiveMiscCapsFlags[] = {
    {D3DPMISCCAPS_BLENDOP, "D3DPMISCCAPS_BLENDOP"},
    {D3DPMISCCAPS_CLIPPLANESCALEDPOINTS, "D3DPMISCCAPS_CLIPPLANESCALEDPOINTS"},
    {D3DPMISCCAPS_CLIPTLVERTS, "D3DPMISCCAPS_CLIPTLVERTS"},
    {D3DPMISCCAPS_COLORWRITEENABLE, "D3DPMISCCAPS_COLORWRITEENABLE"},
    {D3DPMISCCAPS_CULLCCW, "D3DPMISCCAPS_CULLCCW"},
    {D3DPMISCCAPS_CULLCW, "D3DPMISCCAPS_CULLCW"},
    {D3DPMISCCAPS_CULLNONE, "D3DPMISCCAPS_CULLNONE"},
    {D3DPMISCCAPS_LINEPATTERNREP, "D3DPMISCCAPS_LINEPATTERNREP"},
    {D3DPMISCCAPS_MASKZ, "D3DPMISCCAPS_MASKZ"},
    {D3DPMISCCAPS_TSSARGTEMP, "D3DPMISCCAPS_TSSARGTEMP"},
};
constexpr FlagName RasterCapsFlags[] = {
    {D3DPRASTERCAPS_ANISOTROPY, "D3DPRASTERCAPS_ANISOTROPY"},
    {D3DPRASTERCAPS_ANTIALIASEDGES, "D3DPRASTERCAPS_ANTIALIASEDGES"},
    {D3DPRASTERCAPS_COLORPERSPECTIVE, "D3DPRASTERCAPS_COLORPERSPECTIVE"},
    {D3DPRASTERCAPS_DITHER, "D3DPRASTERCAPS_DITHER"},
    {D3DPRASTERCAPS_FOGRANGE, "D3DPRASTERCAPS_FOGRANGE"},
    {D3DPRASTERCAPS_FOGTABLE, "D3DPRASTERCAPS_FOGTABLE"},
    {D3DPRASTERCAPS_FOGVERTEX, "D3DPRASTERCAPS_FOGVERTEX"},
    {D3DPRASTERCAPS_MIPMAPLODBIAS, "D3DPRASTERCAPS_MIPMAPLODBIAS"},
    {D3DPRASTERCAPS_PAT, "D3DPRASTERCAPS_PAT"},
    {D3DPRASTERCAPS_STRETCHBLTMULTISAMPLE, "D3DPRASTERCAPS_STRETCHBLTMULTISAMPLE"},
    {D3DPRASTERCAPS_WBUFFER, "D3DPRASTERCAPS_WBUFFER"},
    {D3DPRASTERCAPS_WFOG, "D3DPRASTERCAPS_WFOG"},
    {D3DPRASTERCAPS_ZBIAS, "D3DPRASTERCAPS_ZBIAS"},
    {D3DPRASTERCAPS_ZBUFFERLESSHSR, "D3DPRASTERCAPS_ZBUFFERLESSHSR"},
    {D3DPRASTERCAPS_ZFOG, "D3DPRASTERCAPS_ZFOG"},
    {D3DPRASTERCAPS_ZTEST, "D3DPRASTERCAPS_ZTEST"},
};
// Shared by the depth and the alpha comparison fields, which use the same bits. A row added here
// shows up in both blocks.
constexpr FlagName CmpFlags[] = {
    {D3DPCMPCAPS_ALWAYS, "D3DPCMPCAPS_ALWAYS"},
    {D3DPCMPCAPS_EQUAL, "D3DPCMPCAPS_EQUAL"},
    {D3DPCMPCAPS_GREATER, "D3DPCMPCAPS_GREATER"},
    {D3DPCMPCAPS_GREATEREQUAL, "D3DPCMPCAPS_GREATEREQUAL"},
    {D3DPCMPCAPS_LESS, "D3DPCMPCAPS_LESS"},
    {D3DPCMPCAPS_LESSEQUAL, "D3DPCMPCAPS_LESSEQUAL"},
    {D3DPCMPCAPS_NEVER, "D3DPCMPCAPS_NEVER"},
    {D3DPCMPCAPS_NOTEQUAL, "D3DPCMPCAPS_NOTEQUAL"},
};
// Shared by the source and destination blend fields, so the field name printed above the block is
// what tells them apart.
constexpr FlagName BlendFlags[] = {
    {D3DPBLENDCAPS_BOTHINVSRCALPHA, "D3DPBLENDCAPS_BOTHINVSRCALPHA"},
    {D3DPBLENDCAPS_BOTHSRCALPHA, "D3DPBLENDCAPS_BOTHSRCALPHA"},
    {D3DPBLENDCAPS_DESTALPHA, "D3DPBLENDCAPS_DESTALPHA"},
    {D3DPBLENDCAPS_DESTCOLOR, "D3DPBLENDCAPS_DESTCOLOR"},
    {D3DPBLENDCAPS_INVDESTALPHA, "D3DPBLENDCAPS_INVDESTALPHA"},
    {D3DPBLENDCAPS_INVDESTCOLOR, "D3DPBLENDCAPS_INVDESTCOLOR"},
    {D3DPBLENDCAPS_INVSRCALPHA, "D3DPBLENDCAPS_INVSRCALPHA"},
    {D3DPBLENDCAPS_INVSRCCOLOR, "D3DPBLENDCAPS_INVSRCCOLOR"},
    {D3DPBLENDCAPS_ONE, "D3DPBLENDCAPS_ONE"},
    {D3DPBLENDCAPS_SRCALPHA, "D3DPBLENDCAPS_SRCALPHA"},
    {D3DPBLENDCAPS_SRCALPHASAT, "D3DPBLENDCAPS_SRCALPHASAT"},
    {D3DPBLENDCAPS_SRCCOLOR, "D3DPBLENDCAPS_SRCCOLOR"},
    {D3DPBLENDCAPS_ZERO, "D3DPBLENDCAPS_ZERO"},
};
constexpr FlagName ShadeCapsFlags[] = {
    {D3DPSHADECAPS_ALPHAGOURAUDBLEND, "D3DPSHADECAPS_ALPHAGOURAUDBLEND"},
    {D3DPSHADECAPS_COLORGOURAUDRGB, "D3DPSHADECAPS_COLORGOURAUDRGB"},
    {D3DPSHADECAPS_FOGGOURAUD, "D3DPSHADECAPS_FOGGOURAUD"},
    {D3DPSHADECAPS_SPECULARGOURAUDRGB, "D3DPSHADECAPS_SPECULARGOURAUDRGB"},
};
// Several rows are limits rather than abilities. The POW2 rows mean that sizes must be powers of
// two, and SQUAREONLY that width and height must match; NONPOW2CONDITIONAL loosens the first limit
// under certain conditions.
constexpr FlagName TextureCapsFlags[] = {
    {D3DPTEXTURECAPS_ALPHA, "D3DPTEXTURECAPS_ALPHA"},
    {D3DPTEXTURECAPS_ALPHAPALETTE, "D3DPTEXTURECAPS_ALPHAPALETTE"},
    {D3DPTEXTURECAPS_CUBEMAP, "D3DPTEXTURECAPS_CUBEMAP"},
    {D3DPTEXTURECAPS_CUBEMAP_POW2, "D3DPTEXTURECAPS_CUBEMAP_POW2"},
    {D3DPTEXTURECAPS_MIPCUBEMAP, "D3DPTEXTURECAPS_MIPCUBEMAP"},
    {D3DPTEXTURECAPS_MIPMAP, "D3DPTEXTURECAPS_MIPMAP"},
    {D3DPTEXTURECAPS_MIPVOLUMEMAP, "D3DPTEXTURECAPS_MIPVOLUMEMAP"},
    {D3DPTEXTURECAPS_NONPOW2CONDITIONAL, "D3DPTEXTURECAPS_NONPOW2CONDITIONAL"},
    {D3DPTEXTURECAPS_PERSPECTIVE, "D3DPTEXTURECAPS_PERSPECTIVE"},
    {D3DPTEXTURECAPS_POW2, "D3DPTEXTURECAPS_POW2"},
    {D3DPTEXTURECAPS_PROJECTED, "D3DPTEXTURECAPS_PROJECTED"},
    {D3DPTEXTURECAPS_SQUAREONLY, "D3DPTEXTURECAPS_SQUAREONLY"},
    {D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE, "D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE"},
    {D3DPTEXTURECAPS_VOLUMEMAP, "D3DPTEXTURECAPS_VOLUMEMAP"},
    {D3DPTEXTURECAPS_VOLUMEMAP_POW2, "D3DPTEXTURECAPS_VOLUMEMAP_POW2"},
};
// Serves plain, cube and volume textures alike. Minifying, magnifying and mip filters have
// separate bits in one field, so the same filter can appear up to three times, as with the three
// LINEAR rows.
constexpr FlagName FilterFlags[] = {
    {D3DPTFILTERCAPS_MAGFAFLATCUBIC, "D3DPTFILTERCAPS_MAGFAFLATCUBIC"},
    {D3DPTFILTERCAPS_MAGFANISOTROPIC, "D3DPTFILTERCAPS_MAGFANISOTROPIC"},
    {D3DPTFILTERCAPS_MAGFGAUSSIANCUBIC, "D3DPTFILTERCAPS_MAGFGAUSSIANCUBIC"},
    {D3DPTFILTERCAPS_MAGFLINEAR, "D3DPTFILTERCAPS_MAGFLINEAR"},
    {D3DPTFILTERCAPS_MAGFPOINT, "D3DPTFILTERCAPS_MAGFPOINT"},
    {D3DPTFILTERCAPS_MINFANISOTROPIC, "D3DPTFILTERCAPS_MINFANISOTROPIC"},
    {D3DPTFILTERCAPS_MINFLINEAR, "D3DPTFILTERCAPS_MINFLINEAR"},
    {D3DPTFILTERCAPS_MINFPOINT, "D3DPTFILTERCAPS_MINFPOINT"},
    {D3DPTFILTERCAPS_MIPFLINEAR, "D3DPTFILTERCAPS_MIPFLINEAR"},
    {D3DPTFILTERCAPS_MIPFPOINT, "D3DPTFILTERCAPS_MIPFPOINT"},
};
// Serves both the plain and the volume texture addressing fields.
constexpr FlagName AddressFlags[] = {
    {D3DPTADDRESSCAPS_BORDER, "D3DPTADDRESSCAPS_BORDER"},
    {D3DPTADDRESSCAPS_CLAMP, "D3DPTADDRESSCAPS_CLAMP"},
    {D3DPTADDRESSCAPS_INDEPENDENTUV, "D3DPTADDRESSCAPS_INDEPENDENTUV"},
    {D3DPTADDRESSCAPS_MIRROR, "D3DPTADDRESSCAPS_MIRROR"},
    {D3DPTADDRESSCAPS_MIRRORONCE, "D3DPTADDRESSCAPS_MIRRORONCE"},
    {D3DPTADDRESSCAPS_WRAP, "D3DPTADDRESSCAPS_WRAP"},
};
constexpr FlagName LineCapsFlags[] = {
    {D3DLINECAPS_ALPHACMP, "D3DLINECAPS_ALPHACMP"},
    {D3DLINECAPS_BLEND, "D3DLINECAPS_BLEND"},
    {D3DLINECAPS_FOG, "D3DLINECAPS_FOG"},
    {D3DLINECAPS_TEXTURE, "D3DLINECAPS_TEXTURE"},
    {D3DLINECAPS_ZTEST, "D3DLINECAPS_ZTEST"},
};
// The SAT rows stop at the ends of the stencil range, while plain INCR and DECR wrap around.
constexpr FlagName StencilCapsFlags[] = {
    {D3DSTENCILCAPS_DECR, "D3DSTENCILCAPS_DECR"},
    {D3DSTENCILCAPS_DECRSAT, "D3DSTENCILCAPS_DECRSAT"},
    {D3DSTENCILCAPS_INCR, "D3DSTENCILCAPS_INCR"},
    {D3DSTENCILCAPS_INCRSAT, "D3DSTENCILCAPS_INCRSAT"},
    {D3DSTENCILCAPS_INVERT, "D3DSTENCILCAPS_INVERT"},
    {D3DSTENCILCAPS_KEEP, "D3DSTENCILCAPS_KEEP"},
    {D3DSTENCILCAPS_REPLACE, "D3DSTENCILCAPS_REPLACE"},
    {D3DSTENCILCAPS_ZERO, "D3DSTENCILCAPS_ZERO"},
};
// D3DFVFCAPS_TEXCOORDCOUNTMASK is a 16-bit mask over a number, not a single flag. AppendFlags asks
// for all of its bits, so a field whose low half is 8 prints no line for it.
constexpr FlagName FVFCapsFlags[] = {
    {D3DFVFCAPS_DONOTSTRIPELEMENTS, "D3DFVFCAPS_DONOTSTRIPELEMENTS"},
    {D3DFVFCAPS_PSIZE, "D3DFVFCAPS_PSIZE"},
    {D3DFVFCAPS_TEXCOORDCOUNTMASK, "D3DFVFCAPS_TEXCOORDCOUNTMASK"},
};
// Each bit is 1 shifted left by the texture operation's number less one: D3DTOP_DISABLE is 1 and
// gives 0x1, D3DTOP_MODULATE is 4 and gives 0x8.
constexpr FlagName TextureOpCapsFlags[] = {
    {D3DTEXOPCAPS_ADD, "D3DTEXOPCAPS_ADD"},
    {D3DTEXOPCAPS_ADDSIGNED, "D3DTEXOPCAPS_ADDSIGNED"},
    {D3DTEXOPCAPS_ADDSIGNED2X, "D3DTEXOPCAPS_ADDSIGNED2X"},
    {D3DTEXOPCAPS_ADDSMOOTH, "D3DTEXOPCAPS_ADDSMOOTH"},
    {D3DTEXOPCAPS_BLENDCURRENTALPHA, "D3DTEXOPCAPS_BLENDCURRENTALPHA"},
    {D3DTEXOPCAPS_BLENDDIFFUSEALPHA, "D3DTEXOPCAPS_BLENDDIFFUSEALPHA"},
    {D3DTEXOPCAPS_BLENDFACTORALPHA, "D3DTEXOPCAPS_BLENDFACTORALPHA"},
    {D3DTEXOPCAPS_BLENDTEXTUREALPHA, "D3DTEXOPCAPS_BLENDTEXTUREALPHA"},
    {D3DTEXOPCAPS_BLENDTEXTUREALPHAPM, "D3DTEXOPCAPS_BLENDTEXTUREALPHAPM"},
    {D3DTEXOPCAPS_BUMPENVMAP, "D3DTEXOPCAPS_BUMPENVMAP"},
    {D3DTEXOPCAPS_BUMPENVMAPLUMINANCE, "D3DTEXOPCAPS_BUMPENVMAPLUMINANCE"},
    {D3DTEXOPCAPS_DISABLE, "D3DTEXOPCAPS_DISABLE"},
    {D3DTEXOPCAPS_DOTPRODUCT3, "D3DTEXOPCAPS_DOTPRODUCT3"},
    {D3DTEXOPCAPS_LERP, "D3DTEXOPCAPS_LERP"},
    {D3DTEXOPCAPS_MODULATE, "D3DTEXOPCAPS_MODULATE"},
    {D3DTEXOPCAPS_MODULATE2X, "D3DTEXOPCAPS_MODULATE2X"},
    {D3DTEXOPCAPS_MODULATE4X, "D3DTEXOPCAPS_MODULATE4X"},
    {D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR, "D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR"},
    {D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA, "D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA"},
    {D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR, "D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR"},
    {D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA, "D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA"},
    {D3DTEXOPCAPS_MULTIPLYADD, "D3DTEXOPCAPS_MULTIPLYADD"},
    {D3DTEXOPCAPS_PREMODULATE, "D3DTEXOPCAPS_PREMODULATE"},
    {D3DTEXOPCAPS_SELECTARG1, "D3DTEXOPCAPS_SELECTARG1"},
    {D3DTEXOPCAPS_SELECTARG2, "D3DTEXOPCAPS_SELECTARG2"},
    {D3DTEXOPCAPS_SUBTRACT, "D3DTEXOPCAPS_SUBTRACT"},
};
// D3DVTXPCAPS_NO_VSDT_UBYTE4 is negative: when it is printed, the device lacks that vertex data
// type.
constexpr FlagName VertexProcessingCapsFlags[] = {
    {D3DVTXPCAPS_DIRECTIONALLIGHTS, "D3DVTXPCAPS_DIRECTIONALLIGHTS"},
    {D3DVTXPCAPS_LOCALVIEWER, "D3DVTXPCAPS_LOCALVIEWER"},
    {D3DVTXPCAPS_MATERIALSOURCE7, "D3DVTXPCAPS_MATERIALSOURCE7"},
    {D3DVTXPCAPS_POSITIONALLIGHTS, "D3DVTXPCAPS_POSITIONALLIGHTS"},
    {D3DVTXPCAPS_TEXGEN, "D3DVTXPCAPS_TEXGEN"},
    {D3DVTXPCAPS_TWEENING, "D3DVTXPCAPS_TWEENING"},
    {D3DVTXPCAPS_NO_VSDT_UBYTE4, "D3DVTXPCAPS_NO_VSDT_UBYTE4"},
};

// The array length is deduced from the table, so adding or removing a row needs no change at the
// calls and the count cannot disagree with the table.
template <size_t N>
void Flags(std::ostream& out, uint32_t value, const char* name, const FlagName (&table)[N]) {
  AppendFlags(out, value, name, table, N);
}

// The value is written in whatever number base the stream has at that moment, so callers must
// leave the stream in decimal.
void Number(std::ostream& out, const char* name, unsigned long value) { out << name << ": " << value << "\n"; }
// With the stream's default precision this gives six significant digits, and large values switch
// to exponent form.
void Float(std::ostream& out, const char* name, float value) { out << name << ": " << value << "\n"; }

const char* FormatName(D3DFORMAT format) { return FormatToName(format); }
// The maps store formats as int32_t keys while the lists hold D3DFORMAT; this overload does the
// cast so that both can be written the same way.
const char* FormatName(int32_t format) { return FormatToName(static_cast<D3DFORMAT>(format)); }

// Writes one resource-format map. The map is ordered by key, so display formats appear by rising
// enum value, X8R8G8B8 (22) before R5G6B5 (23). A format with an empty list still gets its Mode
// line, and an empty map leaves only the title.
void WriteFormatMap(std::ostream& out, const char* title, const std::map<int32_t, CDGEnumDevice::FormatList>& map) {
  out << "< " << title << " >" << "\n";
  for (const auto& [adapterFormat, list] : map) {
    out << "Mode: " << FormatName(adapterFormat) << "\n";
    for (D3DFORMAT format : list) out << " " << FormatName(format) << "\n";
    out << std::endl;
  }
}

// Indexed by FormatListKind, like the map array it is printed with. A kind added to the enum
// without a title here would leave a null pointer, which must not be streamed as text.
constexpr const char* FormatListTitles[CDGEnumDevice::FormatListKinds] = {
    "RenderTargetFormats",         "TextureFormats",
    "CubeTextureFormats",          "VolumeTextureFormats",
    "RenderTarget TextureFormats", "RenderTarget CubeTextureFormats",
    "RenderTarget VolumeTextureFormats"};

}  // namespace

// Writes the field name and, between braces, one tabbed line per flag found; with none set the
// braces stay empty. Bits are matched against the table row by row: 0x0A against the comparison
// table finds LESS (0x2) and LESSEQUAL (0x8) and prints just those two.
void AppendFlags(std::ostream& out, uint32_t value, const char* fieldName, const FlagName* table, size_t count) {
  out << fieldName << " {" << "\n";
  for (size_t i = 0; i < count; ++i) {
    // Comparing with the whole flag rather than with zero matters for rows of more than one bit: a
    // partial overlap does not count as a match.
    if ((value & table[i].flag) == table[i].flag) out << "\t" << table[i].name << "\n";
  }
  out << "}" << "\n";
}

// The upper 16 bits, which mark the shader kind, are dropped. A vertex shader version of
// 0xFFFE0101 gives "1.1", a pixel shader version of 0xFFFF0104 gives "1.4", and 0 gives "0.0".
std::string MakeShaderVersionString(uint32_t version) {
  // The casts make the arguments match %lu, since a variable argument list does not convert them.
  return Common::MakeString("%lu.%lu", static_cast<unsigned long>((version >> 8) & 0xFF),
                            static_cast<unsigned long>(version & 0xFF));
}

// Fields are written in the order D3DCAPS8 declares them, which makes it easy to check the list
// against the structure. If the capabilities could not be read, they are all zero here: the flag
// blocks come out empty and the numbers as 0.
void AppendDeviceCaps(std::ostream& out, const D3DCAPS8& caps) {
  out << "< DeviceCaps >" << "\n";
  out << "DeviceType: " << DeviceTypeToName(caps.DeviceType) << "\n";
  Number(out, "AdapterOrdinal", caps.AdapterOrdinal);
  Flags(out, caps.Caps, "Caps", CapsFlags);
  Flags(out, caps.Caps2, "Caps2", Caps2Flags);
  Flags(out, caps.Caps3, "Caps3", Caps3Flags);
  Flags(out, caps.PresentationIntervals, "PresentationIntervals", PresentationIntervalsFlags);
  Flags(out, caps.CursorCaps, "CursorCaps", CursorCapsFlags);
  Flags(out, caps.DevCaps, "DevCaps", DevCapsFlags);
  Flags(out, caps.PrimitiveMiscCaps, "PrimitiveMiscCaps", PrimitiveMiscCapsFlags);
  Flags(out, caps.RasterCaps, "RasterCaps", RasterCapsFlags);
  // The comparison table is used here and again for AlphaCmpCaps below.
  Flags(out, caps.ZCmpCaps, "ZCmpCaps", CmpFlags);
  Flags(out, caps.SrcBlendCaps, "SrcBlendCaps", BlendFlags);
  Flags(out, caps.DestBlendCaps, "DestBlendCaps", BlendFlags);
  Flags(out, caps.AlphaCmpCaps, "AlphaCmpCaps", CmpFlags);
  Flags(out, caps.ShadeCaps, "ShadeCaps", ShadeCapsFlags);
  Flags(out, caps.TextureCaps, "TextureCaps", TextureCapsFlags);
  Flags(out, caps.TextureFilterCaps, "TextureFilterCaps", FilterFlags);
  Flags(out, caps.CubeTextureFilterCaps, "CubeTextureFilterCaps", FilterFlags);
  Flags(out, caps.VolumeTextureFilterCaps, "VolumeTextureFilterCaps", FilterFlags);
  Flags(out, caps.TextureAddressCaps, "TextureAddressCaps", AddressFlags);
  Flags(out, caps.VolumeTextureAddressCaps, "VolumeTextureAddressCaps", AddressFlags);
  Flags(out, caps.LineCaps, "LineCaps", LineCapsFlags);
  Number(out, "MaxTextureWidth", caps.MaxTextureWidth);
  Number(out, "MaxTextureHeight", caps.MaxTextureHeight);
  Number(out, "MaxVolumeExtent", caps.MaxVolumeExtent);
  Number(out, "MaxTextureRepeat", caps.MaxTextureRepeat);
  Number(out, "MaxTextureAspectRatio", caps.MaxTextureAspectRatio);
  Number(out, "MaxAnisotropy", caps.MaxAnisotropy);
  // The next six fields are floats in the structure. Passing them to Number would compile but cut
  // off the fraction.
  Float(out, "MaxVertexW", caps.MaxVertexW);
  Float(out, "GuardBandLeft", caps.GuardBandLeft);
  Float(out, "GuardBandTop", caps.GuardBandTop);
  Float(out, "GuardBandRight", caps.GuardBandRight);
  Float(out, "GuardBandBottom", caps.GuardBandBottom);
  Float(out, "ExtentsAdjust", caps.ExtentsAdjust);
  Flags(out, caps.StencilCaps, "StencilCaps", StencilCapsFlags);
  Flags(out, caps.FVFCaps, "FVFCaps", FVFCapsFlags);
  Flags(out, caps.TextureOpCaps, "TextureOpCaps", TextureOpCapsFlags);
  Number(out, "MaxTextureBlendStages", caps.MaxTextureBlendStages);
  Number(out, "MaxSimultaneousTextures", caps.MaxSimultaneousTextures);
  Flags(out, caps.VertexProcessingCaps, "VertexProcessingCaps", VertexProcessingCapsFlags);
  Number(out, "MaxActiveLights", caps.MaxActiveLights);
  Number(out, "MaxUserClipPlanes", caps.MaxUserClipPlanes);
  Number(out, "MaxVertexBlendMatrices", caps.MaxVertexBlendMatrices);
  Number(out, "MaxVertexBlendMatrixIndex", caps.MaxVertexBlendMatrixIndex);
  Float(out, "MaxPointSize", caps.MaxPointSize);
  Number(out, "MaxPrimitiveCount", caps.MaxPrimitiveCount);
  Number(out, "MaxVertexIndex", caps.MaxVertexIndex);
  Number(out, "MaxStreams", caps.MaxStreams);
  Number(out, "MaxStreamStride", caps.MaxStreamStride);
  // The version fields pack two numbers with a marker, so they are split into text instead of
  // being printed as one large number.
  out << "VertexShaderVersion: " << MakeShaderVersionString(caps.VertexShaderVersion) << "\n";
  Number(out, "MaxVertexShaderConst", caps.MaxVertexShaderConst);
  out << "PixelShaderVersion: " << MakeShaderVersionString(caps.PixelShaderVersion) << "\n";
  Float(out, "MaxPixelShaderValue", caps.MaxPixelShaderValue);
  // Ends the block with an empty line and flushes, so the section has reached the stream's target
  // before the next one starts.
  out << std::endl;
}

// The display format comes first and the back-buffer format second, the same order as in the pair
// headings of the device report.
void CDGDisplayMode::Write(std::ostream& out) const {
  out << " " << width << " x " << height << " (" << FormatName(adapterFormat) << " - " << FormatName(backBufferFormat)
      << ") (" << refreshRate << "Hz)" << std::endl;
}

// Writes one record from what its constructor gathered, without asking Direct3D again. The
// sections run from multisample types, depth-stencil formats and resource formats to capabilities
// and modes. Numbers need a decimal stream on entry, since no base is set here.
void CDGEnumDevice::BuildDeviceInfoText(std::ostream& out) const {
  const auto type = static_cast<D3DDEVTYPE>(deviceType);
  out << "***** " << DeviceTypeToName(type) << " " << (windowed ? "Window" : "FullScreen") << " Mode Info *****"
      << "\n" << "\n";
  out << "< MultiSampleType Info >" << "\n";
  // Pairs come out ordered by display format, then by back-buffer format. Only pairs accepted by
  // at least one mode are in the map.
  for (const auto& [pair, list] : multiSampleTypes) {
    out << "Mode: " << FormatName(pair.first) << " - " << FormatName(pair.second) << "\n";
    for (D3DMULTISAMPLE_TYPE sampleType : list) out << " " << MultiSampleToName(sampleType) << "\n";
    out << std::endl;
  }
  out << "< DepthStencilFormat Info >" << "\n";
  // This map has the same pairs as the multisample map, because both lists are built together.
  for (const auto& [pair, list] : depthStencilFormats) {
    out << "Mode: " << FormatName(pair.first) << " - " << FormatName(pair.second) << "\n";
    for (D3DFORMAT format : list) out << " " << FormatName(format) << "\n";
    out << std::endl;
  }
  // The kind selects the title and the map together, which is why both arrays follow the enum.
  for (int kind = 0; kind < FormatListKinds; ++kind) WriteFormatMap(out, FormatListTitles[kind], formatLists[kind]);
  AppendDeviceCaps(out, caps);
  out << "< DisplayMode Info >" << "\n";
  // The constructor has already sorted the modes, so they are listed in DisplayModeLess order with
  // no sorting here.
  for (const CDGDisplayMode& mode : modes) mode.Write(out);
  out << std::endl;
}

// With no adapters identified, both vectors are empty and nothing is written. The stream's format
// settings are changed on the way and not fully restored: decimal comes back, but upper case and
// the '0' fill stay on.
void CDGEnumMode::BuildDeviceInfoText(std::ostream& out) const {
  for (const D3DADAPTER_IDENTIFIER8& id : identifiers) {
    out << "< Device Info >" << "\n";
    out << "Device: " << id.Description << "\n";
    out << "Driver: " << id.Driver << "\n";
    // HighPart is signed, so it is made unsigned before shifting; otherwise a set top bit would be
    // carried down into the first number.
    const auto high = static_cast<uint32_t>(id.DriverVersion.HighPart);
    const auto low = static_cast<uint32_t>(id.DriverVersion.LowPart);
    // Each half holds two 16-bit numbers. High 0x0006000E gives 6 and 14, low 0x000A1B58 gives 10
    // and 7000, so the line reads "6.14.10.7000".
    out << "Version: " << (high >> 16) << "." << (high & 0xFFFF) << "." << (low >> 16) << "." << (low & 0xFFFF)
        << "\n";
    // These three settings last until changed, while setw holds for the next output only and is
    // therefore repeated for each number. An id of 0x1234 is written as "0x00001234".
    out << std::hex << std::uppercase << std::setfill('0');
    out << "VendorId: 0x" << std::setw(8) << id.VendorId << "\n";
    out << "DeviceId: 0x" << std::setw(8) << id.DeviceId << "\n";
    out << "SubSysId: 0x" << std::setw(8) << id.SubSysId << "\n";
    // Revision is printed as a plain decimal number, so the base is switched here and has to be
    // set to hex again for the identifier below.
    out << std::dec << "Revision: " << id.Revision << "\n";
    const GUID& guid = id.DeviceIdentifier;
    // The widths give the usual GUID grouping of 8-4-4-4-12 hex digits, without braces.
    out << "DeviceIdentifier: " << std::hex << std::setw(8) << guid.Data1 << "-" << std::setw(4) << guid.Data2 << "-"
        << std::setw(4) << guid.Data3 << "-";
    for (int i = 0; i < 8; ++i) {
      // The first two bytes of Data4 form the fourth group and the other six the last one.
      if (i == 2) out << "-";
      // Without the cast the byte would be written as a character instead of as two hex digits.
      out << std::setw(2) << static_cast<unsigned>(guid.Data4[i]);
    }
    // Decimal must be back before the device records follow, or their sizes, limits and refresh
    // rates would appear in hex: a width of 640 would read 280.
    out << std::dec << "\nWHQLLevel: " << id.WHQLLevel << "\n" << std::endl;
    // The '0' fill has no effect on the records, as they set no widths. Upper case does reach
    // their floats: a value of 1e10 is written as "1E+10".
    for (const CDGEnumDevice& device : devices) device.BuildDeviceInfoText(out);
  }
}

}  // namespace vornSDK::DX8
