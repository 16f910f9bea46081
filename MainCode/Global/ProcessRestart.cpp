/*
 * Resets globals by assignment: SetOptionAndStateStartValues covers its share, the lines after it
 * set values which that function leaves alone, and the shared services are replaced or dropped
 * last.
 */
#include "Global/ProcessRestart.h"

#include "Global/BarnHelp.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"

void RestoreGlobalStartValues() {
  SetOptionAndStateStartValues();
  FieldKind = 0;
  ReturnItemFlag = 1;
  BarnHelpPending = 1;
  DayCounter = 0;
  PlayTime = 0;
  PlayTimeStart = 0;
  ThreadObserverId = 0;
  RealShadow = 0;
  View = 0;
  BgmVolume = 0;
  SeVolume = 0;
  VoiceVolume = 0;
  ResetFieldClock();
  // A new empty list rather than a null pointer, so ResourceFileSystems still points to an object
  // afterwards.
  ResourceFileSystems = vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager>(
      new vornSDK::Utility::CFileSystemManager);
  SharedInput.reset();
  GameFont.reset();
  GameFontId = 0;
}
