/*
 * Brings the game's globals up in a fixed order: input, settings, font, start values, services and
 * seams, button tracker, managers and tables, movement tuning, play clock. Later steps use what
 * earlier ones leave in shared globals, so moving a call can break one further down. FirstManagers
 * holds the part of that order that builds managers and loads tables.
 */
#include "StartupSettings.h"

#include "Animation/TSceneKeyFactory.h"
#include "Common/vornCurrentDirectoryGuard.h"
#include "Common/vornIniFile.h"
#include "Common/vornModule.h"
#include "Enemy/EnemyAiTables.h"
#include "Event/TEventManager.h"
#include "Event/TScriptManager.h"
#include "Field/TFieldManager.h"
#include "GameSeams.h"
#include "Global/GameServices.h"
#include "Global/GameState.h"
#include "Global/PlayClock.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Hit/THitManager.h"
#include "HitEffect/EffectTables.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "ManagerSteps.h"
#include "NightRest.h"
#include "GameData/SaveFile.h"
#include "Shop/TShopManager.h"
#include "dx/dx8_3d/vornTextCache8.h"

using namespace vornSDK;

namespace {

// Assignment i is the button word's bit 1 << i: the arrows, then Z X C V B A
// S Q W E R T; pad codes 10000-10003 are the pad's directions, 10004 on its
// buttons.
constexpr int DefaultKeyCodes[AppFrame::CInput::ButtonCount] = {
    0x26, 0x28, 0x25, 0x27, 0x5A, 0x58, 0x43, 0x56, 0x42, 0x41, 0x53, 0x51, 0x57, 0x45, 0x52, 0x54};
constexpr int DefaultPadCodes[AppFrame::CInput::ButtonCount] = {
    10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007,
    10008, 10009, 10010, 10011, 10012, 10013, 10014, 10015};
constexpr int InputHistoryLength = 10;

// A key that is missing from the file leaves its setting at the value it had. For RealShadow, a
// present value that is not a true string gives 0.
void ReadGameKeys(const Common::CIniFile& ini) {
  std::string value;
  if (ini.GetString("GameSetting", "RealShadow", value)) RealShadow = Common::IsTrueString(value) ? 1 : 0;
  if (ini.GetString("CurrentSetting", "View", value)) ParseWordSetting(value, View);
  if (ini.GetString("CurrentSetting", "BgmVolume", value)) ParseWordSetting(value, BgmVolume);
  if (ini.GetString("CurrentSetting", "SeVolume", value)) ParseWordSetting(value, SeVolume);
  if (ini.GetString("CurrentSetting", "VoiceVolume", value)) ParseWordSetting(value, VoiceVolume);
}

void MakeGameFont(const Common::CIniFile& ini) {
  // The default goes in first, so it stands when the file has no Font key.
  std::string face = DefaultFontFace;
  ini.GetString("CurrentSetting", "Font", face);
  GameFont = VTL::smart_ptr<DX8::CFont8>(new DX8::CFont8(6, 12, face, FW_NORMAL, 1, 0, 0, 0));
  // The text cache is made from the font object, so the font has to exist by now.
  GameFontId = DX8::CreateTextCache(*GameFont, 512, 512);
}

// The step listed as GetShopManager also fills the shops. Stock items are filed in the item
// manager, which is why GetItemManager stands earlier in the list.
void MakeShopStock() { GetShopManager()->RebuildAllStock(); }

// The game's scene keys first, the library's for the rest.
void LoadEventEffects() { GetEventManager()->LoadEffectSet(*ResourceFileSystems, new TSceneKeyFactory); }

// Created or loaded here for the first time, in this order.
const ManagerStep FirstManagers[] = {
    {"TScriptManager::RegisterScripts", &TScriptManager::RegisterScripts},
    {"GetItemManager", [] { GetItemManager(); }},
    {"GetFieldManager", [] { GetFieldManager(); }},
    {"GetHitManager", [] { GetHitManager(); }},
    {"LoadEffectTables", &LoadEffectTables},
    {"GetInterfaceManager", [] { GetInterfaceManager(); }},
    {"LoadCollisionEffectTable", &LoadCollisionEffectTable},
    {"LoadEventEffects", &LoadEventEffects},
    {"GetShopManager", &MakeShopStock},
    {"LoadEnemyAiTable", &LoadEnemyAiTable},
    {"LoadEnemyAttackAiTable", &LoadEnemyAttackAiTable},
};

void SetMovementTuning() {
  MoveUnit = 0.007f;
  FallAcceleration = 0.0002f;
  JumpDivisor = 4.0f;
  JumpFrameDivisor = 3.0f;
  MotionFrameFactor = 1.0f;
  MotionFrameMargin = 10;
}

}  // namespace

void LoadSettings() {
  {
    // input.ini is looked up through the guard on the program folder. The inner block ends that
    // guard before setting.ini is opened by its bare name.
    Common::CCurrentDirectoryGuard programFolder(Common::GetModuleDirectory());
    SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput(
        programFolder.GetPath("input.ini"), InputHistoryLength, DefaultKeyCodes, DefaultPadCodes));
  }
  Common::CIniFile ini("setting.ini");
  ini.Load();
  // Has to come before anything builds the sound manager, whose constructor caps the effects at
  // the SeVolume it finds.
  ReadGameKeys(ini);
  MakeGameFont(ini);
  SetOptionAndStateStartValues();
  GameServices = {&RestOvernight, &SaveGame, &LoadGame};
  InstallGameSeams();
  // The tracker is given the raw pointer of SharedInput, so the input device must be made first.
  SharedButtonTracker = VTL::smart_ptr<TButtonTracker>(new TButtonTracker(SharedInput.get()));
  RunManagerSteps(FirstManagers);
  // Set after the manager steps, so these values replace whatever a step left in the same globals.
  SetMovementTuning();
  // Taken last, so the loading above does not count as play time.
  PlayTimeStart = GetPlayClock();
}
