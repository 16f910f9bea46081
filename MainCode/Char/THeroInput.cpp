#include "Char/THeroInput.h"

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"

THeroInput::THeroInput(TCharacter* owner) : owner(owner), bodyNode(owner->GetBodyNode()) {}

THeroInput::~THeroInput() { bodyNode.reset(); }

D3DXVECTOR3 THeroInput::GetMoveDirection() const {
  LogPartialOnce("THeroInput::GetMoveDirection", "the pad is not read yet: no direction");
  return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}
