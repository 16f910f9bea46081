/*
 * Sets the stage for the hand-over tests: it describes the maps with their figures, writes the
 * other chapter's program and save to disk, and fills or counts the running game's storage. A
 * world is a plain description that a test uses for its game's options and then enters. The
 * chapter files go to relative paths, so they land in the current folder and must be there before
 * the script that imports them is called. The storage helpers work on the live item manager and
 * need a started game.
 */
#include "handover_world.h"

#include <filesystem>
#include <fstream>

#include "Item/TItemManager.h"
#include "formats/chapter_save_writer.h"
#include "formats/pe_resource_writer.h"
#include "formats/save_file_writer.h"

namespace handover_test {

namespace {

// Truncating replaces what an earlier case wrote, and binary mode keeps the bytes from being
// translated.
void Write(const std::filesystem::path& file, const vorn_tools::Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

script_kit::ScriptWorld RunawayWorld() {
  script_kit::ScriptWorld world;
  world.map = "id_60.bmap";
  world.figures = {script_kit::Figure(50001, {34, 0, -28}), script_kit::Figure(50002, {35.5f, 0, -27})};
  world.points = {{1, {30, 0, -32}, {-0.7f, 0, -0.7f}}, {2, {26, 0, -36}, {-0.7f, 0, -0.7f}}, {3, {22, 0, -38}, {-1, 0, 0}}};
  world.start = {0, {38, 0, -24}, {0, 0, -1}};
  return world;
}

script_kit::ScriptWorld HandOverWorld() {
  script_kit::ScriptWorld world;
  world.map = "id_62.bmap";
  world.figures = {script_kit::Figure(50001, {7, 0, -5})};
  world.start = {0, {5, 0, -3}, {0.5f, 0, -0.8f}};
  return world;
}

script_kit::ScriptWorld BarracksWorld() {
  script_kit::ScriptWorld world;
  world.map = "hus00f_10_00.bmap";
  // The order matters: the line after the list reaches 51005 by its index, 3.
  world.figures = {script_kit::Figure(51002, {32, 0, -26}),  script_kit::Figure(51003, {27, 0, -27}),
                   script_kit::Figure(51004, {26, 0, -32}), script_kit::Figure(51005, {37, 0, -28}),
                   script_kit::Figure(51006, {38, 0, -32}),  script_kit::Figure(51013, {29, 0, -35})};
  world.figures[3].turn = 1.2f;  // バウマ looks aside until he turns to the hero
  return world;
}

script_kit::ScriptWorld ReportWorld() {
  script_kit::ScriptWorld world;
  script_kit::WorldFigure trigger;
  trigger.number = 130;
  trigger.position = {38, 0, -38};
  trigger.triggerKind = 1;
  trigger.eventText = "LoadMsg";
  world.figures = {trigger};
  return world;
}

void WriteOtherChapter(const vorn_tools::SavedInventory& inventory, bool withProgram,
                       const std::vector<std::pair<uint32_t, uint32_t>>& flags) {
  if (withProgram) {
    Write("tk01.exe", vorn_tools::ResourceOnlyPe({{1, "11001"}}));
  } else {
    // `remove` does not fail when the file is already gone, so this can be called in any order of
    // cases.
    std::filesystem::remove("tk01.exe");
  }
  vorn_tools::ChapterSaveContents contents;
  contents.itemBlock = vorn_tools::ItemManagerBlock(inventory);
  contents.flags = flags;
  // A stream creates no folders, so `save` must exist already.
  Write(std::filesystem::path("save") / "save01.dat", vorn_tools::SaveFileBytes(vorn_tools::ChapterSavePayload(contents)));
}

vorn_tools::SavedItem Saved(uint32_t id) {
  vorn_tools::SavedItem item;
  item.id = id;
  item.maxDurability = item.durability = 30;
  return item;
}

std::vector<vorn_tools::SavedItem> SavedMany(uint32_t id, size_t count) {
  return std::vector<vorn_tools::SavedItem>(count, Saved(id));
}

void FillStorage(const std::vector<std::pair<uint32_t, size_t>>& counts) {
  TItemManager& items = *GetItemManager();
  // The serials are gathered first because deleting items while walking the storage could
  // invalidate the loop's iterator.
  std::vector<uint32_t> serials;
  for (const auto& [serial, item] : items.GetStorage()) serials.push_back(serial);
  for (const uint32_t serial : serials) items.DeleteItemBySerial(serial);
  // With no counts this adds nothing, so `FillStorage({})` simply empties the storage.
  for (const auto& [id, count] : counts) {
    for (size_t n = 0; n < count; ++n) items.AddToStorage(items.CreateItem(id));
  }
}

size_t InStorage(uint32_t itemId) {
  size_t count = 0;
  for (const auto& [serial, item] : GetItemManager()->GetStorage()) count += item->itemId == itemId ? 1 : 0;
  return count;
}

// Returns copies in the order they were filed, so the result stays valid when the given list was a
// temporary.
std::vector<script_kit::LogEntry> OfClass(const std::vector<script_kit::LogEntry>& entries, const std::string& name) {
  std::vector<script_kit::LogEntry> found;
  for (const script_kit::LogEntry& entry : entries) {
    if (entry.className == name) found.push_back(entry);
  }
  return found;
}

}  // namespace handover_test
