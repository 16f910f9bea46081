/*
 * Turns a list of motions into an MTA document: one table listing the names, then one table per
 * motion.
 */
#include "lib/ani_writer.h"

namespace vorn_tools {

MtaDocument MakeAniDocument(const std::vector<AniMotion>& motions) {
  MtaDocument document;
  std::vector<std::pair<uint16_t, std::string>> names;
  for (const AniMotion& motion : motions) names.emplace_back(motion.number, motion.name);
  // The list table is pushed first and takes id 0, which is why the motion ids start at 1.
  document.tables.push_back(MtaTable{0, "AnimationList", 0, {MakeStringRow("AnimationName", names)}});
  uint32_t id = 1;
  for (const AniMotion& motion : motions) {
    MtaTable table{id++, motion.name, 0, {MakeStringRow("AnimationKey", motion.keys)}};
    table.rows.insert(table.rows.end(), motion.extraRows.begin(), motion.extraRows.end());
    document.tables.push_back(std::move(table));
  }
  return document;
}

}  // namespace vorn_tools
