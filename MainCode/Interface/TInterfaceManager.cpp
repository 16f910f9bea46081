/*
 * Builds, hands out and advances what the 2D interface draws. One manager sits in a static holder
 * and is constructed on first request; its constructor loads fixed tables of sprites and digits,
 * and a later lookup by name either finds an entry or loads one. Named lists are created on demand
 * and filled through the pointers returned, while popups queue up as they are added. A field loop
 * calls Setup before its first Update, since Update needs the minimap marker; Draw then reads the
 * same members.
 */
#include "Interface/TInterfaceManager.h"

#include <utility>

#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceDrawing.h"

using vornSDK::DX8::CSprite;
using vornSDK::VTL::smart_ptr;

namespace {

// A function-local static is constructed at the first call, so the holder is ready even if another
// global's initialiser asks for the manager.
smart_ptr<TInterfaceManager>& Holder() {
  static smart_ptr<TInterfaceManager> holder;
  return holder;
}

struct SpriteEntry {
  const char* name;
  const char* texture;
};

// Frames, sockets and bars (batch key 0), in the order the table is filled.
constexpr SpriteEntry Frames[] = {
    {"MessageWindow", "image01.ptx/window00_480x128"},
    {"m96x32", "image01.ptx/window01_96x32"},
    {"m160x32", "image01.ptx/window01_160x32"},
    {"0relief_left", "image00.ptx/hole_relief00"},
    {"0relief_right", "image00.ptx/hole_relief01"},
    {"hole", "image00.ptx/hole00"},
    {"hole_void00", "image00.ptx/hole_void00"},
    {"hole_icon00_skil", "image00.ptx/hole_icon00_skil"},
    {"hole_icon00_mag", "image00.ptx/hole_icon00_mag"},
    {"hole_icon00_by", "image00.ptx/hole_icon00_by"},
    {"256x256", "image01.ptx/window00_256x256"},
    {"256x192", "image01.ptx/window00_256x192"},
    {"256x32", "image01.ptx/window03_256x32"},
    {"192x96", "image01.ptx/window00_192x96"},
    {"192x192", "image01.ptx/window00_192x192"},
    {"160x32", "image01.ptx/window03_160x32"},
    {"128x32", "image01.ptx/window03_128x32"},
    {"gauge01", "image00.ptx/gauge01"},
    {"gauge02", "image00.ptx/gauge02"},
    {"chargeBar00", "image00.ptx/chargeBar00"},
};

// Item and equipment icons: drawn in the batch after the frames.
constexpr SpriteEntry Icons[] = {
    {"item", "icon.ptx/i_itm0"},      {"important", "icon.ptx/i_itm1"}, {"skill", "icon.ptx/i_itm2"},
    {"magic", "icon.ptx/i_itm3"},     {"buildup", "icon.ptx/i_itm1"},   {"wepon1", "icon.ptx/i_wep0"},
    {"wepon2", "icon.ptx/i_wep1"},    {"wepon4", "icon.ptx/i_wep2"},    {"wepon8", "icon.ptx/i_wep3"},
    {"wepon16", "icon.ptx/i_wep4"},   {"wepon32", "icon.ptx/i_wep5"},   {"wepon64", "icon.ptx/i_wep6"},
    {"wepon128", "icon.ptx/i_wep7"},  {"wepon256", "icon.ptx/i_wep8"},  {"ring", "icon.ptx/i_rng0"},
    {"guard1", "icon.ptx/i_clh0"},    {"guard2", "icon.ptx/i_clh1"},    {"guard3", "icon.ptx/i_clh2"},
    {"guard4", "icon.ptx/i_clh3"},    {"guard5", "icon.ptx/i_glv0"},    {"guard6", "icon.ptx/i_glv1"},
    {"guard7", "icon.ptx/i_sho0"},    {"guard8", "icon.ptx/i_sho1"},    {"equ", "icon.ptx/i_equ0"},
};
constexpr int32_t IconBatchKey = 1;

constexpr SpriteEntry Pointers[] = {
    {"cursorleft", "image00.ptx/cursor00_left"},
    {"cursorright", "image00.ptx/cursor00_right"},
    {"graphbar", "image00.ptx/graphbar00"},
};

// Colours are alpha, red, green, blue from the top byte down: 0xFFFF0000 is opaque red.
struct ColourEntry {
  const char* name;
  uint32_t colour;
};
constexpr ColourEntry Colours[] = {
    {"green", 0xFF00FF00u}, {"blue", 0xFF0000FFu}, {"red", 0xFFFF0000u}, {"black", 0xFF000000u}};

struct ArrowEntry {
  const char* texture;
  bool vertical, headStart, spinning;
};
// Indexed by the Arrow enum, so rows must keep its order: row 4 is PointArrow, the only spinning
// one, and rows 5 and 6 repeat the left and right arrows as the second pair.
constexpr ArrowEntry ArrowTable[TInterfaceManager::ArrowCount] = {
    {"image00.ptx/cursor00_left", false, false, false},  {"image00.ptx/cursor00_right", false, true, false},
    {"image00.ptx/cursor00_up", true, true, false},      {"image00.ptx/cursor00_down", true, false, false},
    {"image00.ptx/point01", false, false, true},         {"image00.ptx/cursor00_left", false, false, false},
    {"image00.ptx/cursor00_right", false, true, false},
};

// Expands the indices 0 to 6 into one constructor call per table row, building the array in place,
// so the markers need no default constructor.
template <size_t... I>
std::array<TArrowMarker, sizeof...(I)> MakeArrows(std::index_sequence<I...>) {
  return {TArrowMarker(ArrowTable[I].texture, ArrowTable[I].vertical, ArrowTable[I].headStart,
                       ArrowTable[I].spinning)...};
}

}  // namespace

// The holder keeps ownership, so the raw pointer must not be deleted or kept across Reset or
// Release. A call after Release builds a new manager.
TInterfaceManager* GetInterfaceManager() {
  smart_ptr<TInterfaceManager>& holder = Holder();
  if (!holder) holder = smart_ptr<TInterfaceManager>(new TInterfaceManager);
  return holder.operator->();
}

void TInterfaceManager::Reset() {
  // Emptied first, because GetInterfaceManager builds only when it finds the holder empty.
  Holder().reset();
  GetInterfaceManager();
}

void TInterfaceManager::Release() { Holder().reset(); }

TInterfaceManager::TInterfaceManager()
    : font(GameFontId),
      fadeSprite(vornSDK::DX8::SpriteModeAlpha, 0),
      arrowMarkers(MakeArrows(std::make_index_sequence<ArrowCount>())),
      statusPanel(font),
      targetLabel(font),
      banner(font) {
  // Supplies only the black: Draw overwrites the alpha from fadeLevel before it queues the sprite.
  CSprite::SetColor(fadeSprite, 0);
  FillSpriteTable();
  FillDigitSet(hitDigits, "image00.ptx/string00_", "image00.ptx/string01_damage");
  FillDigitSet(followDigits, "image00.ptx/string03_", "image00.ptx/string01_damage");
  FillDigitSet(clockDigits, "image00.ptx/string04_", "image00.ptx/string04_colon");
}

TInterfaceManager::~TInterfaceManager() = default;

void TInterfaceManager::FillSpriteTable() {
  // emplace keeps an existing entry, so if a name were listed twice, in one table or across them,
  // the first would win.
  for (const SpriteEntry& e : Frames) sprites.emplace(e.name, MakeInterfaceSprite(e.texture));
  for (const SpriteEntry& e : Icons) {
    sprites.emplace(e.name, MakeInterfaceSprite(e.texture, vornSDK::DX8::SpriteModeAlpha, IconBatchKey));
  }
  for (const SpriteEntry& e : Pointers) sprites.emplace(e.name, MakeInterfaceSprite(e.texture));
  for (const ColourEntry& e : Colours) {
    // No texture is given: the bar is a plain sprite whose look comes from its colour.
    CSprite bar(vornSDK::DX8::SpriteModeAlpha, 0);
    CSprite::SetColor(bar, e.colour);
    sprites.emplace(e.name, bar);
  }
}

// The position in the set is its meaning: 0 to 9 are the digits, 10 the set's own sign, 11 the
// hash. DrawExtraClock relies on this, drawing 125 seconds as entries 2, 10, 0 and 5.
void TInterfaceManager::FillDigitSet(TDigitSet& set, const std::string& digitPrefix, const std::string& tenth) {
  set.reserve(12);
  for (int d = 0; d <= 9; ++d) set.push_back(MakeInterfaceSprite(digitPrefix + std::to_string(d)));
  set.push_back(MakeInterfaceSprite(tenth));
  set.push_back(MakeInterfaceSprite("image00.ptx/hash00"));
}

CSprite* TInterfaceManager::GetSprite(const std::string& name) {
  // Map entries stay in place when others are added, so a pointer returned earlier survives later
  // loads; DrawAllyGauges holds two at once.
  auto found = sprites.find(name);
  if (found == sprites.end()) {
    // Loaded before the entry exists: a texture no pack holds adds nothing.
    CSprite loaded = MakeInterfaceSprite("image00.ptx/" + name);
    found = sprites.emplace(name, std::move(loaded)).first;
  }
  return &found->second;
}

// ---- named lists -----------------------------------------------------------------

namespace {

template <class List>
List* ListOf(std::map<std::string, smart_ptr<List>>& lists, const std::string& name) {
  // Indexing inserts an empty pointer for a new name. It is filled at once because the draw loops
  // dereference every slot without a test.
  smart_ptr<List>& slot = lists[name];
  if (!slot) slot = smart_ptr<List>(new List);
  return slot.operator->();
}

template <class List>
void RenameList(std::map<std::string, smart_ptr<List>>& lists, const std::string& oldName, const std::string& newName) {
  const auto found = lists.find(oldName);
  // Renaming a list onto its own name would drop it.
  if (found == lists.end() || oldName == newName) return;
  // Keeps the list alive while its old slot is erased, after which found is no longer valid. The
  // list itself is not rebuilt, so pointers to it obtained under the old name still work.
  const smart_ptr<List> moved = found->second;
  lists.erase(found);
  lists[newName] = moved;
}

}  // namespace

TWindowList* TInterfaceManager::GetWindowList(const std::string& name) { return ListOf(windowLists, name); }

TTextList* TInterfaceManager::GetTextList(const std::string& name) { return ListOf(textLists, name); }

void TInterfaceManager::RenameWindowList(const std::string& oldName, const std::string& newName) {
  RenameList(windowLists, oldName, newName);
}

void TInterfaceManager::RenameTextList(const std::string& oldName, const std::string& newName) {
  RenameList(textLists, oldName, newName);
}

void TInterfaceManager::ClearLists() {
  windowLists.clear();
  textLists.clear();
}

// ---- figures and popups ------------------------------------------------------------

void TInterfaceManager::AddDamagePopup(int32_t value, float x, float y, float z) {
  // The popup receives the address of a member digit set. Those sets are declared before popups,
  // so on destruction the list goes first. The cast wraps a negative value: -1 becomes 4294967295.
  popups.push_back(smart_ptr<TCharacterPopup>(
      new TCharacterPopup(static_cast<uint32_t>(value), &hitDigits, D3DXVECTOR3(x, y, z))));
}

void TInterfaceManager::AddPopup(int32_t value, const smart_ptr<vornSDK::DX8::CFrame>& frame, float offsetX,
                                 float offsetY, float offsetZ, uint32_t) {
  popups.push_back(smart_ptr<TCharacterPopup>(new TCharacterPopup(static_cast<uint32_t>(value), &followDigits, frame,
                                                                  D3DXVECTOR3(offsetX, offsetY, offsetZ))));
}

// ---- per loop ------------------------------------------------------------------------

void TInterfaceManager::Setup(const vornSDK::DX8::CCamera* loopCamera, const smart_ptr<TMinimap>& marker) {
  // Kept as a raw pointer that Draw dereferences, so the camera must live until another Setup or
  // SetCamera replaces it.
  camera = loopCamera;
  minimapMarker = marker;
  popups.clear();
  targetLabel.Reset();
  banner.Reset();
  damageDisplay.Reset();
  ClearLists();
}

void TInterfaceManager::Update() {
  // Outside the dungeon, popups and the target label neither age nor draw; they stay as they are
  // until a dungeon frame or Setup.
  const bool dungeon = FieldKind == DungeonFieldKind;
  if (dungeon) {
    // Asking ages the popup by a frame.
    for (auto it = popups.begin(); it != popups.end();) {
      // Ask exactly once per popup per frame, or it would age too fast. erase already returns the
      // following element, so the loop header does not advance.
      it = (*it)->IsFinished() ? popups.erase(it) : std::next(it);
    }
  }
  statusPanel.Update();
  if (dungeon) targetLabel.Update();
  banner.Update();
  damageDisplay.Update();
  // Stays last: an empty marker throws here, and a part updated after it would miss its frame.
  minimapMarker->Update();
}
