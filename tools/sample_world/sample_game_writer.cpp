/*
 * Loads a sample game's manifest together with its tables and saves, builds the bytes of its files
 * in memory and writes them out as archives, folders and saves. LoadSampleGame comes first: it
 * expands and checks the entries and gathers the table and save sources, each tagged with its
 * container and entry index. WriteSampleGame takes that result, works out the mesh cuts once, has
 * BuildFiles turn each container into a list of named byte blocks and then puts them on disk.
 * Because the tags are positions, containers and entries must keep their order between the two
 * calls.
 */
#include "sample_world/sample_game_writer.h"

#include <charconv>
#include <map>
#include <set>

#include "formats/crfs_writer.h"
#include "formats/file_bytes.h"
#include "formats/msh_writer.h"
#include "formats/pe_resource_writer.h"
#include "formats/ptx_writer.h"
#include "sample_world/labyrinth_entries.h"
#include "sample_world/sample_characters.h"
#include "sample_world/sample_content.h"
#include "sample_world/sample_draw_cells.h"
#include "sample_world/place_form_entries.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace fs = std::filesystem;

namespace {

// UTF-8 text as Shift_JIS with CR LF line ends.
Bytes TextFile(const Manifest& manifest, const ManifestEntry& entry) {
  const Bytes bytes = ReadSource(manifest, entry);
  std::string text(bytes.begin(), bytes.end()), lines;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR goes in only where the LF has none, so sources with either line end come out alike:
    // "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return ToBytes(ToCp932(lines, entry.place));
}

// Matches by position in the manifest, not by name, and gives null for an entry without a table.
// BuildFiles uses the result unchecked for table and pev entries, which relies on LoadSampleGame
// adding one source for each of them.
const SampleTable* FindTable(const SampleGameSources& sources, size_t container, size_t entry) {
  for (const SampleTable& table : sources.tables) {
    if (table.container == container && table.entry == entry) return &table;
  }
  return nullptr;
}

// strings="1=11001;2=..." as the string table of a resource-only program.
std::map<uint32_t, std::string> ProgramStrings(const ManifestEntry& entry) {
  entry.AllowOnly({"strings"});
  std::map<uint32_t, std::string> strings;
  const std::string list = entry.Option("strings", "");
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(';', at);
    // The last item needs no ';' after it, and a single trailing ';' is accepted because the loop
    // then ends. An empty item between two ';' has no '=' and is refused below.
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(at, end - at);
    const size_t eq = item.find('=');
    uint32_t id = 0;
    // Only the part before the first '=' is read as the id, so "3=a=b" gives id 3 and the text
    // "a=b". Without a '=' the range is empty.
    const auto [last, error] = std::from_chars(item.data(), item.data() + (eq == std::string::npos ? 0 : eq), id);
    // The order of these tests matters: a missing '=' is caught before eq is used as an offset,
    // and emplace runs last, so only a valid id is stored. Comparing last with the '=' position
    // refuses "1x=5", where parsing stops early; emplace reports a repeated id by returning false.
    if (eq == std::string::npos || eq == 0 || error != std::errc() || last != item.data() + eq || id > 65535 ||
        !strings.emplace(id, ToCp932(item.substr(eq + 1), entry.place)).second) {
      throw ManifestError(entry.place, "program " + entry.name + ": strings= takes <id>=<text> items separated by ';' "
                                       "(ids 0 to 65535, each once), not " + item);
    }
    at = end + 1;
  }
  if (strings.empty()) throw ManifestError(entry.place, "program " + entry.name + ": strings= names no string");
  return strings;
}

// Monster id -> its number in the monster book, from the monsters' table.
std::map<uint32_t, uint32_t> MonsterBookNumbers(const SampleGameSources& sources) {
  std::map<uint32_t, uint32_t> numbers;
  for (const SampleTable& table : sources.tables) {
    if (table.source.tableName != "EnemyStatus.tbl") continue;
    const std::optional<size_t> column = FindColumn(table.source, "BookNumber");
    if (!column) continue;
    for (const TableRow& row : table.source.rows) {
      // The id stands in the table's first column. Base 0 lets both cells be decimal or 0x
      // hexadecimal, but it also reads a leading 0 as octal, so "010" is 8. If an id comes twice,
      // the later row wins.
      numbers[static_cast<uint32_t>(std::stoul(row.cells[0].front(), nullptr, 0))] =
          static_cast<uint32_t>(std::stoul(row.cells[*column].front(), nullptr, 0));
    }
  }
  return numbers;
}

// A finished file waiting to be written. The name stays UTF-8 here; WriteSampleGame converts it
// for an archive and uses it as it is for a folder.
struct OutputFile {
  std::string name;  // UTF-8
  Bytes bytes;
  bool executable = false;
};

// Every file of one container, in manifest order (a pack where its first
// image stands).
std::vector<OutputFile> BuildFiles(const SampleGameSources& sources, size_t index, const DrawCellCuts& cuts) {
  const Manifest& manifest = sources.manifest;
  const ManifestContainer& container = manifest.containers[index];
  std::vector<OutputFile> files;
  // Both position maps hold indexes rather than pointers, because files grows during the loop and
  // may move its elements.
  std::map<std::string, size_t> packs;  // pack name to its file
  std::map<std::string, std::vector<PtxImage>> images;
  std::map<std::string, size_t> effectFiles;  // effect file name to its file
  std::map<std::string, std::vector<EffectTable>> effects;
  for (size_t e = 0; e < container.entries.size(); ++e) {
    const ManifestEntry& entry = container.entries[e];
    if (entry.kind == "texture") {
      // CheckNames has made sure that there is exactly one slash with text on both sides, so
      // "a.ptx/b" splits into the pack "a.ptx" and the image "b".
      const size_t slash = entry.name.find('/');
      const std::string pack = entry.name.substr(0, slash);
      const std::string image = ToCp932(entry.name.substr(slash + 1), entry.place);
      if (!packs.count(pack)) {
        packs[pack] = files.size();
        // An empty placeholder keeps the pack's position; its bytes are filled in after the loop.
        files.push_back({pack, {}, false});
      }
      images[pack].push_back(entry.Option("fill", "") == "plan" ? MakePlanTexture(manifest, entry, image)
                                                                 : MakeTextureImage(entry, image));
      continue;
    }
    if (entry.kind == "effect") {
      const std::string effectFile = entry.name.substr(0, entry.name.find('/'));
      if (!effectFiles.count(effectFile)) {
        effectFiles[effectFile] = files.size();
        files.push_back({effectFile, {}, false});
      }
      // Definitions of one file are collected in manifest order, even when other entries stand
      // between them.
      effects[effectFile].push_back(MakeEffectDefinition(entry));
      continue;
    }
    OutputFile file{entry.name, {}, false};
    if (entry.kind == "table") {
      const SampleTable* table = FindTable(sources, index, e);
      file.bytes = BuildTable(table->source, entry.Option("header", "scrambled") == "scrambled");
    } else if (entry.kind == "mesh") {
      file.bytes = WriteMsh(MakeCutMesh(entry, cuts));
    } else if (entry.kind == "map") {
      file.bytes = MakeMapFile(entry);
    } else if (entry.kind == "pev") {
      file.bytes = MakePevFile(FindTable(sources, index, e)->source);
    } else if (entry.kind == "model") {
      file.bytes = MakeModelEntry(entry);
    } else if (entry.kind == "motions") {
      file.bytes = MakeMotionsEntry(entry);
    } else if (entry.kind == "cloth") {
      file.bytes = MakeClothEntry(entry);
    } else if (entry.kind == "sound") {
      file.bytes = MakeSoundFile(entry);
    } else if (entry.kind == "music") {
      file.bytes = MakeMusicFile(entry);
    } else if (entry.kind == "raw") {
      entry.AllowOnly({"source", "mode"});
      file.bytes = ReadSource(manifest, entry);
      file.executable = entry.Option("mode", "") == "exec";
    } else if (entry.kind == "text") {
      entry.AllowOnly({"source"});
      file.bytes = TextFile(manifest, entry);
    } else if (entry.kind == "save" || entry.kind == "chaptersave") {
      // The save source is found by the same index pair as the tables. Both kinds share one source
      // type and differ just in the function that turns it into bytes.
      for (const SampleSaveSource& save : sources.saves) {
        if (save.container != index || save.entry != e) continue;
        file.bytes = entry.kind == "save" ? SampleSaveFile(save.save) : SampleChapterSaveFile(save.save);
      }
    } else if (entry.kind == "book") {
      for (const SampleSaveSource& save : sources.saves) {
        if (save.container == index && save.entry == e) file.bytes = SampleBookFile(save.save, MonsterBookNumbers(sources));
      }
    } else if (entry.kind == "program") {
      file.bytes = ResourceOnlyPe(ProgramStrings(entry));
    }
    files.push_back(std::move(file));
  }
  // Packs and effect files can be encoded only now, since any later entry of the container might
  // have added to them.
  for (const auto& [pack, at] : packs) files[at].bytes = MakePtxPack(images[pack]);
  for (const auto& [effectFile, at] : effectFiles) files[at].bytes = WriteEffectMta(effects[effectFile]).bytes;
  return files;
}

// Checks the names within one container in two passes: the first refuses malformed and repeated
// names and fills seen, the second needs seen complete to compare pack names with plain files
// given before or after them.
void CheckNames(const ManifestContainer& container) {
  std::map<std::string, ManifestPlace> seen;
  for (const ManifestEntry& entry : container.entries) {
    std::string file = entry.name;
    if (entry.kind == "texture") {
      const size_t slash = entry.name.find('/');
      if (slash == std::string::npos || slash == 0 || slash + 1 == entry.name.size() ||
          entry.name.find('/', slash + 1) != std::string::npos || !entry.name.substr(0, slash).ends_with(".ptx")) {
        throw ManifestError(entry.place, "a texture is named <pack>.ptx/<image>, not " + entry.name);
      }
      file = entry.name;  // images are unique by pack and name
    } else if (entry.kind == "effect") {
      file = entry.name;  // definitions are unique by file and id (the id is checked at load)
    } else if (entry.name.find_first_of("/\\:") != std::string::npos || entry.name == "." || entry.name == "..") {
      throw ManifestError(entry.place, "a file name without a folder part, not " + entry.name);
    }
    // The result is dropped. The conversion runs again when images are built and archives are
    // written, so trying it here does so at load, before any building.
    ToCp932(entry.name, entry.place);
    const auto [it, fresh] = seen.emplace(file, entry.place);
    if (!fresh) throw ManifestError(entry.place, entry.name + " is already given at " + Describe(it->second));
  }
  // A pack's or an effect file's name and a plain file of the same name
  // would collide.
  for (const ManifestEntry& entry : container.entries) {
    if (entry.kind != "texture" && entry.kind != "effect") continue;
    const std::string pack = entry.name.substr(0, entry.name.find('/'));
    // Texture keys in seen contain a slash and a pack name does not, so a texture never clashes
    // with its own pack. A plain file "a.ptx" beside the texture "a.ptx/b" does, and the error is
    // placed at the plain file.
    const auto clash = seen.find(pack);
    if (clash != seen.end()) throw ManifestError(clash->second, pack + " is also the pack of the texture at " + Describe(entry.place));
  }
}

// A save the player made since the last build is theirs: only a missing file
// or the one the last build wrote is replaced.
void WriteSampleSave(const fs::path& file, const Bytes& bytes) {
  const fs::path copy = SampleSaveCopy(file);
  // This must be decided before the copy is renewed, or an untouched save from the last build
  // would be compared with the new bytes and taken for the player's. A file with no copy beside it
  // counts as the player's too. The copy is written in either case.
  const bool ours = !fs::exists(file) || (fs::exists(copy) && ReadFileBytes(file) == ReadFileBytes(copy));
  if (ours) WriteFileBytes(file, bytes);
  WriteFileBytes(copy, bytes);
}

}  // namespace

// For an archive the result is the path of the archive file itself; for the other kinds it is a
// folder that the files go into.
fs::path ContainerPath(const ManifestContainer& container, const fs::path& gameFolder) {
  switch (container.kind) {
    case ContainerKind::Game: return gameFolder;
    case ContainerKind::Main: return gameFolder / "main";
    case ContainerKind::Archive: return gameFolder / "main" / "cr" / container.name;
    case ContainerKind::Folder: return gameFolder / "main" / container.name;
    case ContainerKind::Save: return gameFolder / "main" / "save";
  }
  return gameFolder;
}

// Appends to the whole name and keeps the extension: "a.dat" gives "a.dat.sample".
fs::path SampleSaveCopy(const fs::path& saveFile) { return fs::path(saveFile) += ".sample"; }

SampleGameSources LoadSampleGame(const fs::path& manifestFile) {
  SampleGameSources sources;
  sources.manifest = LoadManifest(manifestFile);
  // The labyrinth's one line gives all its floors, and a place's one line its
  // collision forms as well.
  sources.labyrinths = AddLabyrinthFloors(sources.manifest);
  AddPlaceForms(sources.manifest);
  // Entries are added only above this point. The loop below records entry indexes in the tables
  // and saves, and a later insertion could make them point at the wrong entries.
  const Manifest& manifest = sources.manifest;
  for (size_t c = 0; c < manifest.containers.size(); ++c) {
    const ManifestContainer& container = manifest.containers[c];
    CheckNames(container);
    for (size_t e = 0; e < container.entries.size(); ++e) {
      const ManifestEntry& entry = container.entries[e];
      CheckContentOptions(entry);
      CheckCharacterOptions(entry);
      if (entry.kind == "raw") entry.AllowOnly({"source", "mode"});
      if (entry.kind == "text") entry.AllowOnly({"source"});
      if (entry.kind == "map") CheckMapOptions(entry);
      const bool saveKind = entry.kind == "save" || entry.kind == "chaptersave" || entry.kind == "book";
      // One comparison catches both mistakes, a save kind outside the save section and another
      // kind inside it. WriteSampleGame picks the treatment that spares a player's save by the
      // container, not by the entry.
      if (saveKind != (container.kind == ContainerKind::Save)) {
        throw ManifestError(entry.place, "save, chaptersave and book entries, and only they, go into the [save] section");
      }
      // Parsed here just for its errors; BuildFiles parses the option again for the strings.
      if (entry.kind == "program") ProgramStrings(entry);
      if (saveKind) {
        entry.AllowOnly({"source"});
        const fs::path path = SourcePath(manifest, entry, "");
        sources.saves.push_back({c, e, LoadSaveSource(path, DisplayName(manifest, path))});
        continue;
      }
      if (entry.kind != "table" && entry.kind != "pev") continue;
      // For "EnemyStatus.tbl" the stem is "EnemyStatus" and the path passed on below is
      // "tables/EnemyStatus.tsv". A name without a dot is kept whole.
      const std::string stem = entry.name.substr(0, entry.name.rfind('.'));
      if (entry.kind == "table") {
        entry.AllowOnly({"source", "header"});
        const std::string header = entry.Option("header", "scrambled");
        // BuildFiles tests only for "scrambled" and would take any other word as plain, so a
        // misspelling has to be stopped here.
        if (header != "scrambled" && header != "plain") throw ManifestError(entry.place, "header= is scrambled or plain");
      } else {
        entry.AllowOnly({"source"});
      }
      // Event records come from a table source as well.
      const fs::path path = SourcePath(manifest, entry, (entry.kind == "table" ? "tables/" : "events/") + stem + ".tsv");
      sources.tables.push_back({c, e, LoadTableSource(path, DisplayName(manifest, path), entry.name, entry.place)});
      if (entry.kind == "pev") CheckPevSource(sources.tables.back().source);
    }
  }
  return sources;
}

void WriteSampleGame(const SampleGameSources& sources, const fs::path& gameFolder) {
  // Build everything first: a manifest error leaves the old folder as it was.
  std::vector<std::vector<OutputFile>> built;
  // Computed once over all containers, because a mesh's cuts depend on every map that shows it,
  // and those maps may stand in another container.
  const DrawCellCuts cuts = SampleDrawCellCuts(sources);
  for (size_t c = 0; c < sources.manifest.containers.size(); ++c) built.push_back(BuildFiles(sources, c, cuts));

  fs::create_directories(gameFolder / "main");
  // Clearing the archive folder removes archives that the manifest no longer names. The game, main
  // and save folders are not cleared as a whole, so other files in them stay.
  fs::remove_all(gameFolder / "main" / "cr");
  fs::create_directories(gameFolder / "main" / "cr");
  for (const ManifestContainer& container : sources.manifest.containers) {
    // Done in a pass of its own before any file is written: if two sections named the same folder,
    // clearing it in the writing loop would delete the files of the first.
    if (container.kind == ContainerKind::Folder) fs::remove_all(ContainerPath(container, gameFolder));
  }
  for (size_t c = 0; c < built.size(); ++c) {
    const ManifestContainer& container = sources.manifest.containers[c];
    const fs::path path = ContainerPath(container, gameFolder);
    // Handled before create_directories below, which would otherwise make a folder where the
    // archive file belongs.
    if (container.kind == ContainerKind::Archive) {
      CrfsWriter archive;
      for (const OutputFile& file : built[c]) {
        archive.AddFile(ToCp932(file.name, container.place), file.bytes);
      }
      archive.WriteFile(path);
      continue;
    }
    fs::create_directories(path);
    if (container.kind == ContainerKind::Save) {
      for (const OutputFile& file : built[c]) WriteSampleSave(path / file.name, file.bytes);
      continue;
    }
    for (const OutputFile& file : built[c]) {
      WriteFileBytes(path / file.name, file.bytes);
      if (file.executable) {
        // The add option keeps the permissions that the file already has and only sets the execute
        // bits on top.
        fs::permissions(path / file.name, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
      }
    }
  }
}

}  // namespace vorn_tools
