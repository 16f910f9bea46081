// Fonts: face names to installed fonts through fontconfig, and the scale that
// makes a face meet the cell height and average width a LOGFONTA asks for.
#include <platform/codepage.h>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>

#include "gdi_internal.h"

namespace platform::gdi {
namespace {

// The faces the system names, written as its texts hold them, and the
// installed families drawn in their place.
struct FaceAlias {
  const char8_t* face;  // UTF-8
  const char* family;
};
constexpr FaceAlias kAliases[] = {
    {u8"ＭＳ ゴシック", "IPAGothic"},
    {u8"ＭＳ Ｐゴシック", "IPAPGothic"},
};
constexpr const char* kFixedFallback = "IPAGothic";
constexpr const char* kProportionalFallback = "IPAPGothic";

// Default cell height of a LOGFONTA whose height is 0.
constexpr int kDefaultCellHeight = 16;

// Uses FcFontList, which lists only fonts that fit the pattern. FcFontMatch answers with the
// nearest substitute and could not tell whether the family is there.
bool FamilyInstalled(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The list ends at a null passed through variable arguments, hence the cast to a pointer type.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

struct Match {
  std::string file;
  int index = 0;
  std::string family;
  bool exact = false;  // the match carries the family asked for
  bool monospace = false;
};

bool FindFontFile(const std::string& family, Match& match) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Language and outline are preferences that steer a substitute, not conditions, so OpenFace
  // checks for outlines again.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    // Strings read from a pattern belong to it, so they are copied before found is destroyed.
    match.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match.index = index;
    FcChar8* name = nullptr;
    // A font can carry several family names; the first is kept for messages, and a match with any
    // of them counts as exact.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (i == 0) match.family = reinterpret_cast<const char*>(name);
      if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) match.exact = true;
    }
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(found, FC_SPACING, 0, &spacing) == FcResultMatch)
      match.monospace = spacing >= FC_DUAL;
  }
  FcPatternDestroy(found);
  return ok;
}

// Shares one FreeType face per file and index. The cache holds weak pointers, so a face closes
// with its last font and a later request opens it anew.
std::shared_ptr<Face> OpenFace(State& state, const Match& match) {
  auto key = std::make_pair(match.file, match.index);
  // operator[] adds an empty entry for a new key. lock() gives null for that as well as for a face
  // already closed, and both go on to open the file.
  if (auto face = state.faces[key].lock()) return face;
  if (!state.library && FT_Init_FreeType(&state.library) != 0) {
    state.library = nullptr;
    LogNotSupported("CreateFontIndirectA", "FreeType could not start");
    return nullptr;
  }
  auto face = std::make_shared<Face>();
  face->file = match.file;
  face->index = match.index;
  face->family = match.family;
  if (FT_New_Face(state.library, match.file.c_str(), match.index, &face->face) != 0) {
    // Left null so that ~Face has nothing to close.
    face->face = nullptr;
    LogNotSupported("CreateFontIndirectA", "font file " + match.file + " cannot be read");
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face->face)) {
    LogNotSupported("CreateFontIndirectA", "font file " + match.file + " has no outlines");
    return nullptr;
  }
  FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
  state.faces[key] = face;
  return face;
}

LONG Round(double value) { return static_cast<LONG>(std::lround(value)); }

}  // namespace

Face::~Face() {
  if (face) FT_Done_Face(face);
}

// This body runs before the face member is released. The order matters, because FT_Done_Face also
// frees the sizes of its face.
Font::~Font() {
  if (size) FT_Done_Size(size);
}

// The alias table comes before the installed families, so an aliased name never reaches the
// lookup. Only VARIABLE_PITCH selects the proportional fallback; a default pitch of 0 gets the
// fixed one.
std::string MappedFamily(const std::string& faceNameCp932, BYTE pitchAndFamily) {
  const std::string face = Utf8FromCp932(faceNameCp932);
  for (const auto& alias : kAliases)
    if (face == reinterpret_cast<const char*>(alias.face)) return alias.family;
  if (!face.empty() && FamilyInstalled(face)) return face;
  return (pitchAndFamily & 0x3) == VARIABLE_PITCH ? kProportionalFallback : kFixedFallback;
}

std::shared_ptr<Font> MakeFont(State& state, const LOGFONTA& logFont) {
  auto font = std::make_shared<Font>();
  font->logFont = logFont;
  // The caller's array need not be terminated, and the name is read as a C string next.
  font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  const std::string family = MappedFamily(font->logFont.lfFaceName, logFont.lfPitchAndFamily);
  Match match;
  if (!FindFontFile(family, match)) {
    LogNotSupported("CreateFontIndirectA", "no font installed for " + family);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (!match.exact)
    LogNotSupported("CreateFontIndirectA", family + " is not installed; drawing with " + match.family);
  font->face = OpenFace(state, match);
  if (!font->face) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  FT_Face face = font->face->face;

  // Scale: the cell (the face's Windows ascent plus descent) or the em meets
  // the height; the average character width meets the width.
  const double unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
  // FreeType gives the descender as a negative number below the baseline, while usWinDescent is
  // positive, so the sign is turned to let both add to the ascent.
  double ascentUnits = face->ascender, descentUnits = -face->descender, averageUnits = unitsPerEm / 2;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascentUnits = os2->usWinAscent;
      descentUnits = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) averageUnits = os2->xAvgCharWidth;
  }
  // The cell height is a divisor below, so a face without usable heights gets a cell of exactly
  // one em.
  if (ascentUnits + descentUnits <= 0) {
    ascentUnits = unitsPerEm * 0.88;
    descentUnits = unitsPerEm * 0.12;
  }
  const double cellUnits = ascentUnits + descentUnits;
  LONG cellHeight;
  double emY;
  // A negative height names the em, a positive one the whole cell. With 2048 units per em and a
  // cell of 2560, height 20 gives an em of 16 pixels, and height -16 gives a cell of 20.
  if (logFont.lfHeight < 0) {
    emY = -static_cast<double>(logFont.lfHeight);
    cellHeight = std::max<LONG>(1, Round(emY * cellUnits / unitsPerEm));
  } else {
    cellHeight = logFont.lfHeight > 0 ? logFont.lfHeight : kDefaultCellHeight;
    emY = cellHeight * unitsPerEm / cellUnits;
  }
  const LONG width = logFont.lfWidth < 0 ? -logFont.lfWidth : logFont.lfWidth;
  // Without a width the glyphs keep their proportions. With one they are stretched: width 8 and an
  // average of 1024 units in an em of 2048 give emX 16.
  const double emX = width > 0 ? width * unitsPerEm / averageUnits : emY;

  // FT_Set_Char_Size changes whichever size is active on the face, so this font's own must be
  // activated first, or a font sharing the face would be rescaled. At 72 dpi a point is a pixel,
  // and the factor 64 makes 26.6 fixed point.
  if (FT_New_Size(face, &font->size) != 0 || FT_Activate_Size(font->size) != 0 ||
      FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                       static_cast<FT_F26Dot6>(std::lround(emY * 64)), 72, 72) != 0) {
    LogNotSupported("CreateFontIndirectA", "font " + match.family + " cannot be scaled");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  // Bold and slant are added only when the face does not have them already, or they would apply
  // twice.
  font->bold = logFont.lfWeight >= FW_SEMIBOLD && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  font->italic = logFont.lfItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

  TEXTMETRICA& tm = font->metrics;
  tm.tmHeight = cellHeight;
  tm.tmAscent = std::min(cellHeight, Round(ascentUnits * emY / unitsPerEm));
  // Taken as the rest of the cell and not rounded by itself, so ascent and descent add up to the
  // height exactly.
  tm.tmDescent = cellHeight - tm.tmAscent;
  tm.tmInternalLeading = std::max<LONG>(0, cellHeight - Round(emY));
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = width > 0 ? width : Round(averageUnits * emX / unitsPerEm);
  tm.tmMaxCharWidth = Round(face->max_advance_width * emX / unitsPerEm);
  tm.tmWeight = logFont.lfWeight > 0 ? logFont.lfWeight : FW_NORMAL;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFC;
  tm.tmDefaultChar = 0x20;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = logFont.lfItalic ? 1 : 0;
  tm.tmUnderlined = logFont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
  // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for fonts of variable pitch.
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (match.monospace ? 0 : TMPF_FIXED_PITCH) |
                                          (match.monospace ? FF_MODERN : FF_SWISS));
  // Glyph index 0 means the face lacks the character, so the charset follows from the font's
  // coverage and not from lfCharSet.
  tm.tmCharSet = FT_Get_Char_Index(face, 0x3042) ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  return font;
}

// Made on first use and then kept. A failure stores nothing, so the next call tries again.
HGDIOBJ SystemFont(State& state) {
  if (state.systemFont) return state.systemFont;
  LOGFONTA logFont{};
  logFont.lfHeight = kDefaultCellHeight;
  logFont.lfWeight = FW_NORMAL;
  logFont.lfCharSet = SHIFTJIS_CHARSET;
  logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  auto font = MakeFont(state, logFont);
  if (!font) return nullptr;
  Object object;
  object.font = font;
  object.stock = true;
  state.systemFont = AddObject(state, std::move(object));
  return state.systemFont;
}

}  // namespace platform::gdi
