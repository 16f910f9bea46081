/*
 * Turns one table row into a monster record. Plain columns go straight into their fields, while
 * the sphere and list columns are held as text until the whole row has been read. The parsers then
 * split that text at each ":" by calling TakeToken until nothing is left. Scaling comes last,
 * because the scale is itself one of the columns.
 */
#include "Status/TMonsterData.h"

#include <cstdlib>

#include "Common/TScrambledRow.h"

using namespace vornSDK::Common;

namespace {

// Takes the text up to the next ":" (or the rest) off the front of `rest`.
std::string TakeToken(std::string& rest) {
  // Without a ":" the position is npos, and substr then returns the whole text as the last token.
  const size_t at = rest.find(':');
  std::string token = rest.substr(0, at);
  // The npos case needs its own branch: npos + 1 wraps to 0, which would leave the text as it was
  // and keep the parsers' loops running forever.
  rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
  return token;
}

// Text that does not start with a number gives 0, and so does an empty token.
uint32_t Number(const std::string& token) { return static_cast<uint32_t>(std::strtoul(token.c_str(), nullptr, 10)); }
float Decimal(const std::string& token) { return std::strtof(token.c_str(), nullptr); }

void ParseSpheres(TMonsterData& r, std::string rest) {
  while (!rest.empty()) {
    const std::string part = TakeToken(rest);
    const std::string radius = TakeToken(rest);
    TMonsterData::TSphere sphere;
    // Numbers move up by one so that model part 0 stays distinct from "*".
    sphere.part = part == "*" ? 0 : static_cast<uint16_t>(Number(part) + 1);
    sphere.radius = Decimal(radius) * r.Scale;
    r.CollisionSpheres.push_back(sphere);
  }
  r.SphereCount = static_cast<uint16_t>(r.CollisionSpheres.size());
}

// Takes tokens in threes. A text that ends early still adds an entry, with its remaining fields
// empty, while a closing ":" adds none.
void ParseEntries3(std::list<TMonsterData::TEntry3>& list, std::string rest) {
  while (!rest.empty()) {
    TMonsterData::TEntry3 entry;
    // Each token is taken in its own statement because the calls shorten the text and must run in
    // column order.
    entry.number = Number(TakeToken(rest));
    entry.first = TakeToken(rest);
    entry.second = TakeToken(rest);
    list.push_back(entry);
  }
}

void ParseEntries4(std::list<TMonsterData::TEntry4>& list, std::string rest) {
  while (!rest.empty()) {
    TMonsterData::TEntry4 entry;
    entry.number = Number(TakeToken(rest));
    entry.first = TakeToken(rest);
    entry.second = TakeToken(rest);
    entry.third = TakeToken(rest);
    list.push_back(entry);
  }
}

void ParseEntries360(std::list<TMonsterData::TEntry360>& list, std::string rest, float scale) {
  while (!rest.empty()) {
    TMonsterData::TEntry360 entry;
    entry.first = static_cast<uint16_t>(Number(TakeToken(rest)));
    entry.second = Number(TakeToken(rest));
    // Only this third token is a scaled measure; the two before it are kept as read.
    entry.value = Decimal(TakeToken(rest)) * scale;
    list.push_back(entry);
  }
}

}  // namespace

bool ReadMonsterRow(TMonsterData& r, IByteStream& stream) {
  TScrambledRow in(stream);
  in.U32(r.MonsterId).U32(r.BookNumber).U32(r.RequiredFlag).Text(r.Name).U8(r.ReactionOpen34).U8(r.ReactionOpen56);
  for (uint8_t& open : r.AddedEffectOpen) in.U8(open);
  in.F32(r.ControlChance).U8(r.LongRecoveryGuard).U8(r.Family).U8(r.NoFlinch).U8(r.NoAllyEffect);
  for (float& defence : r.ElementDefense) in.F32(defence);
  // The file's order of the fighting values differs from the record's.
  in.U32(r.PhysicalAttack).U32(r.Dex).U32(r.PhysicalDefense).U32(r.MagicAttack).U32(r.Con).U32(r.MagicDefense);
  in.U32(r.MaxHp).U32(r.Value100);
  for (uint32_t& item : r.DropItem) in.U32(item);
  for (float& chance : r.DropChance) in.F32(chance);
  in.U8(r.SpecialDrop).U8(r.DetectionType).F32(r.SightRange).F32(r.HearingRange).U8(r.FindKind).U8(r.RespawnRule);
  in.U32(r.AiDefault).U32(r.AiTargetAttacking).U32(r.AiFirstChaserPartnerDown).U32(r.AiFirstChaserPartnerHurt);
  in.U32(r.AiOtherChaserPartnerDown).U32(r.AiOtherChaserPartnerHurt).U32(r.AiPartnerAttacking).U32(r.AiPartnerIdle);
  in.U32(r.AiViewBlocked).U32(r.AiAfterDamage);
  in.U32(r.AttackAi1).U32(r.AttackAi2).U32(r.AttackAi3).U32(r.AttackAiFirst).U32(r.AttackAiDash);
  in.Text(r.BattleMusic).Text(r.VoiceBank).Text(r.MeshFile).Text(r.TextureName).Text(r.StoneTexture);
  in.Text(r.AnimationFile).Text(r.ExtensionFrameFile).U16(r.MarkerPart).F32(r.BodyRadius).F32(r.Scale);
  std::string spheres;
  std::string list324;
  std::string list336;
  std::string list348;
  std::string list360;
  in.Text(spheres).U8(r.ShownOnMap).Text(list324).Text(list336).Text(list348).Text(list360).U8(r.MonsterClass);
  // The lists are left alone until every column is in, but the plain fields may already be
  // overwritten when this returns false.
  if (!in.ok) return false;
  // The parsers append, so a record used for a second row would otherwise keep the first row's
  // entries.
  r.CollisionSpheres.clear();
  r.List324.clear();
  r.List336.clear();
  r.List348.clear();
  r.List360.clear();
  ParseSpheres(r, spheres);
  ParseEntries3(r.List324, list324);
  ParseEntries3(r.List336, list336);
  ParseEntries4(r.List348, list348);
  ParseEntries360(r.List360, list360, r.Scale);
  // BodyRadius comes before Scale in the row, so it can only be multiplied now: 0.5 at scale 2.0
  // becomes 1.0.
  r.BodyRadius *= r.Scale;
  r.RankFlag = r.NoFlinch != 0 ? 1 : 0;
  return true;
}
