// The maps the hand-over's scripts expect, as the tests build them in the
// world fixture, the other chapter's files the import reads, and what the
// tests count of a filing log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/item_table_writer.h"
#include "support/script/script_kit.h"

namespace handover_test {

// The girl (50001) beside the young man (50002) and her points 1 to 3.
script_kit::ScriptWorld RunawayWorld();
// The knight (50001) of the hand-over map beside the hero.
script_kit::ScriptWorld HandOverWorld();
// The barracks' six people: 51002 to 51006 and the knight 51013.
script_kit::ScriptWorld BarracksWorld();
// A night street with the report's trigger object 130.
script_kit::ScriptWorld ReportWorld();

// The other chapter's program (version 11001) and its save holding the
// inventory and the flags, written into the running game's folder (its
// current directory); the program left out when `withProgram` is false.
void WriteOtherChapter(const vorn_tools::SavedInventory& inventory, bool withProgram = true,
                       const std::vector<std::pair<uint32_t, uint32_t>>& flags = {{11999, 1}});
// An item of the id as the other chapter saves it.
vorn_tools::SavedItem Saved(uint32_t id);
// `count` items of the id.
std::vector<vorn_tools::SavedItem> SavedMany(uint32_t id, size_t count);

// Storage emptied, then `count` new items of each id put in.
void FillStorage(const std::vector<std::pair<uint32_t, size_t>>& counts);
// How many items of the id storage holds.
size_t InStorage(uint32_t itemId);

// The entries of the class, in filing order.
std::vector<script_kit::LogEntry> OfClass(const std::vector<script_kit::LogEntry>& entries, const std::string& name);

}  // namespace handover_test
