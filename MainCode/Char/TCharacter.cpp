#include "Char/TCharacter.h"

#include "Field/TFieldManager.h"
#include "Global/PartialNotice.h"

namespace {
uint32_t nextCharacterId = 0;
}

TCharacter::TCharacter() : id(++nextCharacterId) {
  LogPartialOnce("TCharacter", "an id and empty per-frame hooks only");
}

void TCharacter::Terminate() { GetFieldManager()->RemoveCharacter(GetId()); }
