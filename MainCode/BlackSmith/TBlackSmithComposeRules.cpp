// Composing, the placement rules: whether a material may go into the socket
// under the socket cursor, and the smith's words when it may not.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Event/TWaitCommands.h"
#include "Interface/TInterfaceManager.h"

using vornSDK::Common::MakeString;

TBlackSmithMenu::Placement TBlackSmithMenu::CheckPlacement(uint16_t socket, const TItem& material) const {
  const uint32_t kind = GetSocketKindMask(socket);
  if (kind == TItem::KindHole) {
    // A soul item opens the upper socket of its rank, or any lower one at 5.
    const bool fits = socket < TItem::SocketCount ? material.socketLevel == socket
                                                  : material.socketLevel == TItem::SocketCount;
    return fits ? Placement::Accepted : Placement::WrongHole;
  }
  if (material.socketLevel > socket % TItem::SocketCount) return Placement::RankTooHigh;
  if (kind == TItem::KindSkill && (material.weaponKind & Item(itemSerial).weaponKind) == 0) {
    return Placement::WrongWeapon;
  }
  return Placement::Accepted;
}

void TBlackSmithMenu::RefusePlacement(Placement refusal, const TItem& material) {
  std::string text;
  uint16_t wait = 20;
  switch (refusal) {
    case Placement::WrongHole:
      text = MakeString("そこに%sで穴を開けることはできないなぁ。", material.name.c_str());
      wait = 10;
      break;
    case Placement::RankTooHigh:
      text = MakeString(material.kind == TItem::KindMagic ? "%sの魔法をその穴に嵌めることはできないな。"
                                                          : "%sのスキルをその穴に嵌めることはできないな。",
                        material.name.c_str());
      break;
    case Placement::WrongWeapon:
      text = "そのスキルは嵌めれないようだな。";
      break;
    default:
      return;
  }
  interfaceManager->GetTextList("exp")->clear();
  RestartMessage();
  Say(text);
  GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TWaitCommand(4u, wait)));
  ClearMessage();
  MakeItemDetail("exp", material.serial, 0, 0, true, 40, 0, true);
}
