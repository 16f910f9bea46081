// The class skill state of each class bit, for the hero status, which builds
// them and restarts the lasting effects but cannot reach the hero's states
// itself. The dungeon hero's creation installs them.
#pragma once

#include <cstdint>

class TCharacter;

// Hands the hero the skill state of the class bit (0x1 and 0x2000 share one,
// as do 0x1000 and 0x80000); nothing for 0x40, 0x200 and unknown bits.
void StartClassSkillState(TCharacter* hero, uint32_t classBit, uint8_t grade);
// Plays the lasting effect of the classes whose effect lasts; nothing for
// the others.
void StartClassLastingEffect(TCharacter* hero, uint32_t classBit);
// Gives both to the hero status.
void InstallClassSkillStates();
