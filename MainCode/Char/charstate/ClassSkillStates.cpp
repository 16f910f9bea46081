/*
 * Turns a class bit into the skill state the hero enters, or into the lasting effect of that
 * class. Both switches compare the whole value, so a mask of two bits such as 0x3 starts nothing.
 * The hero status gets the two functions as pointers, so InstallClassSkillStates has to run before
 * it needs them.
 */
#include "Char/charstate/ClassSkillStates.h"

#include "Char/TCharacter.h"
#include "Char/charstate/THeroLastingSkillStates.h"
#include "Char/charstate/THeroSupportSkillStates.h"
#include "Char/charstate/THeroWeaponSkillStates.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;

namespace {

// State must derive from TCharState and be constructible from a hero and a grade. The new object
// goes straight into a smart_ptr, so no case has to delete it.
template <class State>
void Hand(TCharacter* hero, uint8_t grade) {
  hero->ChangeState(VTL::smart_ptr<TCharState>(new State(hero, grade)));
}

}  // namespace

void StartClassSkillState(TCharacter* hero, uint32_t classBit, uint8_t grade) {
  switch (classBit) {
    case 0x1:
    case 0x2000:
      return Hand<THeroSkillStateSOL>(hero, grade);
    case 0x2:
      return Hand<THeroSkillStateWAR>(hero, grade);
    case 0x4:
      return Hand<THeroSkillStateSCR>(hero, grade);
    case 0x8:
      return Hand<THeroSkillStateBSK>(hero, grade);
    case 0x10:
      return Hand<THeroSkillStateHLD>(hero, grade);
    case 0x20:
      return Hand<THeroSkillStateGNL>(hero, grade);
    case 0x80:
      return Hand<THeroSkillStateTHF>(hero, grade);
    case 0x100:
      return Hand<THeroSkillStateWZD>(hero, grade);
    case 0x400:
      return Hand<THeroSkillStateSNT>(hero, grade);
    case 0x800:
      return Hand<THeroSkillStateSMR>(hero, grade);
    case 0x1000:
    case 0x80000:
      return Hand<THeroSkillStateSMN>(hero, grade);
    case 0x4000:
      return Hand<THeroSkillStateSUM>(hero, grade);
    case 0x8000:
      return Hand<THeroSkillStateSGE>(hero, grade);
    case 0x10000:
      return Hand<THeroSkillStateGBR>(hero, grade);
    case 0x20000:
      return Hand<THeroSkillStateEPR>(hero, grade);
    case 0x40000:
      return Hand<THeroSkillStateDGN>(hero, grade);
    default:
      return;
  }
}

// Calls static functions, so no state object is built here and no grade is needed. Bits 0x10,
// 0x80, 0x400, 0x800, 0x1000, 0x4000 and 0x80000 have a skill state above but no case here.
void StartClassLastingEffect(TCharacter* hero, uint32_t classBit) {
  switch (classBit) {
    case 0x1:
    case 0x2000:
      return THeroSkillStateSOL::StartLastingEffect(hero);
    case 0x2:
      return THeroSkillStateWAR::StartLastingEffect(hero);
    case 0x4:
      return THeroSkillStateSCR::StartLastingEffect(hero);
    case 0x8:
      return THeroSkillStateBSK::StartLastingEffect(hero);
    case 0x20:
      return THeroSkillStateGNL::StartLastingEffect(hero);
    case 0x100:
      return THeroSkillStateWZD::StartLastingEffect(hero);
    case 0x8000:
      return THeroSkillStateSGE::StartLastingEffect(hero);
    case 0x10000:
      return THeroSkillStateGBR::StartLastingEffect(hero);
    case 0x20000:
      return THeroSkillStateEPR::StartLastingEffect(hero);
    case 0x40000:
      return THeroSkillStateDGN::StartLastingEffect(hero);
    default:
      return;
  }
}

// The hooks are set on the class, not on one status object.
void InstallClassSkillStates() { THeroStatus::SetClassSkillHooks(&StartClassSkillState, &StartClassLastingEffect); }
