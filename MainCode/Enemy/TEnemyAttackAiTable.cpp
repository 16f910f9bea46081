/*
 * Loads attack choices and picks one for a monster by its target's distance band and angle.
 * ReadEnemyAttackAiTable files the rows under their attack AI id in file order, and that order is
 * the priority in which Select tries them. Both SelectEnemyAttack overloads share one template, so
 * enemies and allies choose by the same rules. The table is process-wide and reading appends to
 * it, so it must be cleared before being read again.
 */
#include "Enemy/TEnemyAttackAiTable.h"

#include "Common/TScrambledRow.h"
#include "Common/TTableReader.h"
#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "Status/TAllyStatus.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

TEnemyAttackAiTable attackAiTable;

constexpr double TenthsPerUnit = 10.0;
constexpr double TwoPow32 = 4294967296.0;

// An id without a list is reported like a list in which nothing fitted: noMatch 1 and false, with
// out left untouched.
template <class Status>
bool SelectFromTable(uint32_t attackAiId, EnemyAttackAiChoice& out, uint8_t& noMatch, const Status& status) {
  const TEnemyAttackAiList* list = FindEnemyAttackAiList(attackAiId);
  if (list != nullptr) return list->Select(out, noMatch, status);
  noMatch = 1;
  GetStatusManager()->GetNotes().Write(
      Common::MakeString("EnemyAttackAi.tbl: no choices for attack AI %lu; the monster does not attack from it",
                         static_cast<unsigned long>(attackAiId)),
      "SelectEnemyAttack");
  return false;
}

}  // namespace

void TEnemyAttackAiList::Add(const EnemyAttackAiChoice& choice) {
  choices.push_back(vornSDK::VTL::smart_ptr<EnemyAttackAiChoice>(new EnemyAttackAiChoice(choice)));
}

// Every fitting choice gets a roll of its own. Two fitting choices of chance 5.0 are taken about
// 50 and 25 percent of the time, and in the remaining quarter the result is false with noMatch 0.
// The caller can thus tell bad luck from a target out of reach of all choices.
bool TEnemyAttackAiList::Select(EnemyAttackAiChoice& out, uint8_t& noMatch, uint16_t band, float angle) const {
  noMatch = 1;
  for (const vornSDK::VTL::smart_ptr<EnemyAttackAiChoice>& held : choices) {
    const EnemyAttackAiChoice& choice = *held;
    // Both bounds are strict: an angle of 30 fits a target at 29.9 or -29.9 but not at 30, and a
    // choice with angle 0 never fits.
    if (choice.band != band || !(-choice.angle < angle && angle < choice.angle)) continue;
    noMatch = 0;
    // The product is formed in floating point, so a large draw cannot overflow. Chance 2.5 passes
    // about one roll in four.
    const double roll = TenthsPerUnit * Common::GetRandom().Next() / TwoPow32;
    if (roll <= choice.chance) {
      out = choice;
      return true;
    }
  }
  return false;
}

bool TEnemyAttackAiList::Select(EnemyAttackAiChoice& out, uint8_t& noMatch, const TEnemyStatus& status) const {
  return Select(out, noMatch, status.DistanceBand, status.TargetAngle);
}

bool TEnemyAttackAiList::Select(EnemyAttackAiChoice& out, uint8_t& noMatch, const TAllyStatus& status) const {
  return Select(out, noMatch, status.DistanceBand, status.TargetAngle);
}

bool EnemyAttackAiRow::ReadRow(Common::IByteStream& stream) {
  TScrambledRow in(stream);
  // Reads the fields in file order, straight into the choice that is filed later.
  in.U32(attackAiId).U32(choice.band).F32(choice.angle).F32(choice.chance).U32(choice.motion).U8(choice.turn);
  return in.ok;
}

TEnemyAttackAiTable& GetEnemyAttackAiTable() { return attackAiTable; }

void ClearEnemyAttackAiTable() { attackAiTable.clear(); }

bool ReadEnemyAttackAiTable(Common::IByteStream& stream) {
  TTableReader<EnemyAttackAiRow> reader;
  const bool whole = reader.Parse(stream);
  for (const EnemyAttackAiRow& row : reader.GetRows()) {
    // The first row of an id creates an empty slot here, which the next line fills.
    vornSDK::VTL::smart_ptr<TEnemyAttackAiList>& list = attackAiTable[row.attackAiId];
    if (!list) list = vornSDK::VTL::smart_ptr<TEnemyAttackAiList>(new TEnemyAttackAiList);
    list->Add(row.choice);
  }
  return whole;
}

const TEnemyAttackAiList* FindEnemyAttackAiList(uint32_t attackAiId) {
  const auto found = attackAiTable.find(attackAiId);
  return found == attackAiTable.end() ? nullptr : found->second.get();
}

bool SelectEnemyAttack(uint32_t attackAiId, EnemyAttackAiChoice& out, uint8_t& noMatch, const TEnemyStatus& status) {
  return SelectFromTable(attackAiId, out, noMatch, status);
}

bool SelectEnemyAttack(uint32_t attackAiId, EnemyAttackAiChoice& out, uint8_t& noMatch, const TAllyStatus& status) {
  return SelectFromTable(attackAiId, out, noMatch, status);
}
