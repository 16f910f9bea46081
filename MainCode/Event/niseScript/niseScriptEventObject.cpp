// Scripts that change their own event object: meshes, motions, push
// types, its trigger and visual, pop points, treasure boxes, camera shakes.
// They act at once and queue nothing.
#include <string>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/TCharacterModel.h"
#include "Animation/TAnimationList.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptTargets.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "dx/dx8_3d/vornSprite8.h"

namespace niseScript {

namespace {

// The character of the object of the number; null (nothing to do) for an
// object without one or a number naming no object.
TCharacter* TargetCharacter(uint32_t number, const char* script) {
  TEventObject* object = FindScriptObject(number, script);
  return object == nullptr ? nullptr : object->GetCharacter();
}

// "me" is the script's own object, anything else a number.
TEventObject* VisualTarget(uint32_t number, const std::string& text, const char* script) {
  // The comparison is exact, so "Me" would be read as a number.
  return FindScriptObject(text == "me" ? number : ScriptNumber(text), script);
}

// The part number and the mesh name (the part repeated when it is alone); the
// rest stays in the argument.
uint32_t ReadPartAndMesh(std::string& argument, std::string& mesh) {
  // The mesh string first serves as scratch space for the part number, which has to be converted
  // before the second read overwrites it.
  NextScriptField(mesh, argument);
  const uint32_t part = ScriptNumber(mesh);
  NextScriptField(mesh, argument);
  return part;
}

}  // namespace

// Does nothing while the interface has no minimap marker. The sprite is built from the whole
// argument, which is not split into fields.
void AddPointSprite(uint32_t eventNumber, std::string argument) {
  const vornSDK::VTL::smart_ptr<TMinimap>& marker = GetInterfaceManager()->minimapMarker;
  if (!marker) return;
  TEventObject* object = FindScriptObject(eventNumber, "AddPointSprite");
  if (object == nullptr || object->GetFrame() == nullptr) return;
  const vornSDK::DX8::CSprite sprite(argument, vornSDK::DX8::SpriteModeAlpha, 0, 1, 1, 0);
  // The fourth row of a Direct3D matrix holds the translation. It is the local matrix, so the
  // point is relative to the parent frame, and its values are taken once: the point does not
  // follow an object that moves later.
  const D3DXMATRIX& local = object->GetFrame()->localMatrix;
  marker->AddPoint(D3DXVECTOR3(local._41, local._42, local._43), sprite);
}

void TriggerOff(uint32_t eventNumber, std::string) {
  if (TEventObject* object = FindScriptObject(eventNumber, "TriggerOff")) object->DisableTrigger();
}

// The second part has to be exactly "true"; other text passes false to the notice.
void Comment(uint32_t, std::string argument) {
  std::string text;
  NextScriptField(text, argument);
  GetInterfaceManager()->ShowNotice(text, argument == "true");
}

// The point comes from the argument alone; the event number is not used, so any object's script
// may switch any point.
void PopPointOn(uint32_t, std::string argument) {
  if (TFieldObjectManager* objects = ScriptObjectManager("PopPointOn")) objects->EnablePopPoint(ScriptNumber(argument));
}

void PopPointOff(uint32_t, std::string argument) {
  if (TFieldObjectManager* objects = ScriptObjectManager("PopPointOff")) {
    objects->DisablePopPoint(ScriptNumber(argument));
  }
}

void VisualOn(uint32_t eventNumber, std::string argument) {
  if (TEventObject* object = VisualTarget(eventNumber, argument, "VisualOn")) object->Show();
}

void VisualOff(uint32_t eventNumber, std::string argument) {
  if (TEventObject* object = VisualTarget(eventNumber, argument, "VisualOff")) object->Hide();
}

// Reads kind, frames and strength in that order. The first two are cut to 8 and 16 bits, so a kind
// of 257 arrives as 1 and 65536 frames as 0.
void ShakeCamera(uint32_t, std::string argument) {
  std::string field;
  NextScriptField(field, argument);
  const uint8_t kind = static_cast<uint8_t>(ScriptNumber(field));
  NextScriptField(field, argument);
  const uint16_t frames = static_cast<uint16_t>(ScriptNumber(field));
  NextScriptField(field, argument);
  ShakeCurrentCamera(kind, frames, ScriptFloat(field), 0);
}

void PopTreasureBox(uint32_t, std::string) {
  TFieldObjectManager* objects = ScriptObjectManager("PopTreasureBox");
  // Both the object manager and a current field are required before a box is placed.
  if (objects != nullptr && GetFieldManager()->GetCurrentField() != nullptr) objects->PlaceRandomTreasureBox();
}

// What remains after part and mesh goes to the model unsplit, together with the file name of the
// character's present animation list.
void SetTob(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetTob");
  if (character == nullptr) return;
  std::string mesh;
  const uint32_t part = ReadPartAndMesh(argument, mesh);
  character->GetModel().SetTob(part, mesh, character->GetAnimationList().fileName, argument);
}

// Unlike SetTob, this goes through the model's weapon call, and the part number is cut to 8 bits.
void SetMesh(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetMesh");
  if (character == nullptr) return;
  std::string mesh;
  const uint32_t part = ReadPartAndMesh(argument, mesh);
  character->GetModel().SetWeapon(static_cast<uint8_t>(part), mesh, argument);
}

void SetExtensionTob(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetExtensionTob");
  if (character == nullptr) return;
  std::string field;
  const uint32_t part = ReadPartAndMesh(argument, field);
  // Copied out because the next read reuses the field string.
  const std::string mesh = field;
  NextScriptField(field, argument);
  // The last two values change places: for part, mesh, A and a remainder B, the call receives
  // part, mesh, B, A.
  character->GetModel().SetPart(static_cast<uint8_t>(part), mesh, argument, field);
}

// Only the first field counts; anything after it is ignored.
void SetExt(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetExt");
  if (character == nullptr) return;
  std::string file;
  NextScriptField(file, argument);
  character->LoadExtensionFrame(file);
}

// "PUSH_NON" is the one word acted on, setting the body rank to 0. Other text leaves the rank as
// it was, so this script cannot restore an earlier rank.
void SetPushType(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetPushType");
  if (character != nullptr && argument == "PUSH_NON") character->SetBodyRank(0);
}

void SetCollisionPushType(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetCollisionPushType");
  // Folds the number to a flag: 0 stays 0, while 1 and 5 both give 1.
  if (character != nullptr) character->SetMapCollisionFlag(ScriptNumber(argument) != 0 ? 1 : 0);
}

void SetAnimationNo(uint32_t eventNumber, std::string argument) {
  TCharacter* character = TargetCharacter(eventNumber, "SetAnimationNo");
  if (character != nullptr) character->GetControl().SetMotion(ScriptNumber(argument));
}

}  // namespace niseScript
