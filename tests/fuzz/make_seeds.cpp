// Writes the seed corpus of every fuzz target with the project's own writers:
// fuzz_seeds <corpus folder> <fault folder> makes <folder>/<target>/<name>.
// Seeds are small, well-formed files of each reader; the fault folder gets the
// hand-made files that once broke a reader.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_table_kinds.h"
#include "formats/ani_writer.h"
#include "formats/battle_table_writer.h"
#include "formats/bmap_writer.h"
#include "formats/collision_effect_table_writer.h"
#include "formats/enemy_ai_table_writer.h"
#include "formats/field_table_writer.h"
#include "formats/pe_resource_writer.h"
#include "formats/pev_writer.h"
#include "formats/pop_point_table_writer.h"
#include "sample_world/sample_save.h"
#include "formats/save_file_writer.h"
#include "formats/sound_mapping_table_writer.h"
#include "formats/crfs_writer.h"
#include "formats/effect_key_rows_transform.h"
#include "formats/effect_mta_writer.h"
#include "formats/exm_writer.h"
#include "formats/file_bytes.h"
#include "formats/hostile_files.h"
#include "formats/ini_writer.h"
#include "formats/item_table_writer.h"
#include "formats/mendkit_archive_writer.h"
#include "formats/msh_writer.h"
#include "formats/mta_writer.h"
#include "formats/ogg_vorbis_writer.h"
#include "formats/prefixed_string.h"
#include "formats/ptx_writer.h"
#include "formats/save_block_writer.h"
#include "formats/scrambled_values.h"
#include "formats/tbl_writer.h"
#include "formats/wav_writer.h"

namespace {

using namespace vorn_tools;
namespace fs = std::filesystem;

// Zeros past the fuzz targets' memory bound (512 MB), about 0.55 MB stored.
constexpr uint64_t BombBytes = 576ull << 20;

// Called like a function: seed("ani", "x.ani", bytes) writes <root>/ani/x.ani. The first argument
// has to be the name of a fuzz target, since it becomes the folder of that target's corpus. The
// folder is made when needed, and one that already exists is no error, so the program can run
// again over an old corpus.
struct Writer {
  fs::path root;
  void operator()(const std::string& target, const std::string& name, const Bytes& bytes) const {
    fs::create_directories(root / target);
    WriteFileBytes(root / target / name, bytes);
  }
};

// A sawtooth that repeats every 64 samples, from -16384 at i = 0 up to 63 * 512 - 16384 = 15872.
// Both ends fit in 16 bits, so the cast loses nothing.
std::vector<int16_t> Tone(int frames) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) samples.push_back(static_cast<int16_t>((i % 64) * 512 - 16384));
  return samples;
}

// Packs two files into one input: a 32-bit length, the mesh of that many bytes, then the animation
// list. The list has no length of its own and simply runs to the end of the input, so an empty one
// leaves nothing after the mesh.
Bytes MeshInput(const Bytes& mesh, const Bytes& ani) {
  Bytes input;
  PutU32(input, static_cast<uint32_t>(mesh.size()));
  PutBytes(input, mesh);
  PutBytes(input, ani);
  return input;
}

MshMesh AnimatedQuad() {
  MshMesh mesh = MakeQuadMsh("quad", "body", "p.ptx/a");
  mesh.animated = true;
  // These names are the poses that TwoMotions refers to; the two are put into one mesh input, so a
  // name changed here must change there too.
  mesh.frameNames = {"P0", "P1", "P2"};
  // The braced list copies frame 0 three times before the assignment replaces the old frames. All
  // three therefore have the same number of vertices, and the loops below only move them: frame 1
  // up by one, frame 2 sideways by one.
  mesh.frames = {mesh.frames[0], mesh.frames[0], mesh.frames[0]};
  for (auto& vertex : mesh.frames[1]) vertex.y += 1;
  for (auto& vertex : mesh.frames[2]) vertex.x += 1;
  return mesh;
}

// Serves both the mesh and the ani seeds. The pose names must stay within "P0" to "P2" for
// AnimatedQuad, which also keeps them inside the "P0" to "P63" known to the ani target. Run goes
// back from P1 to P0, so poses are not met in rising order only.
std::vector<AniMotion> TwoMotions() {
  return {AniMotion{0, "Walk", {{0, "P0"}, {10, "P1"}, {20, "P2"}}, {}},
          AniMotion{1, "Run", {{0, "P1"}, {6, "P0"}}, {}}};
}

// Two definitions that share the object name row but otherwise use different row kinds, so
// together they reach more of the effect reader than one would. Their last keys are at 29 and 11,
// one below the 30 and 12 given to the tables. Both lie within the first four tables, which are
// the ones the effect target plays.
std::vector<EffectTable> SmallEffects() {
  EffectTable moving{1, "fx1", 30, {MakeObjectNameRow({{0, "null"}, {1, "1.0"}})}};
  moving.rows.push_back(MakeVectorRow("MoveVector", {{0, {0.1f, 0, 0}}}));
  moving.rows.push_back(MakeVectorRow("AddMoveVector", {{0, {0, 0.01f, 0}}, {15, {0, 0, 0}}, {29, {0, -0.01f, 0}}}));
  moving.rows.push_back(MakeSetRotationAngleRow({{0, {0}}, {15, {90}}, {29, {360}}}));
  moving.rows.push_back(MakeTurnRow("Rotation"));
  moving.rows.push_back(MakeMoveRow());
  EffectTable scaled{2, "fx2", 12, {MakeObjectNameRow({{0, "null"}})}};
  scaled.rows.push_back(MakeVectorRow("Scale", {{0, {1, 1, 1}}, {11, {2, 2, 2}}}));
  scaled.rows.push_back(MakeVectorRow("Translation", {{0, {0, 0, 0}}, {11, {0, 4, 0}}}));
  scaled.rows.push_back(MakeVector4Row("AddMovePoint", {{0, {0, 10, 0, 0.01f}}, {11, {0, 10, 0, 0.02f}}}));
  return {moving, scaled};
}

// The table with its record kind's byte in front, as game_tables reads it.
Bytes TableInput(vorn_fuzz::GameTableKind kind, const Bytes& table) {
  // The braces make one byte holding the kind; parentheses would ask for that many zero bytes. The
  // target takes the byte modulo GameTableKindCount, and each kind is below that count, so it
  // picks its own reader.
  Bytes input{static_cast<uint8_t>(kind)};
  PutBytes(input, table);
  return input;
}

// Each of the 33 kinds gets one well-formed table, so the fuzzer need not find a record layout by
// chance. A new kind needs a call here as well as its reader in game_tables_fuzz.cpp. Several
// tables pair a filled row with a default one, which gives the reader both set and untouched
// fields.
void WriteTableSeeds(const Writer& seed) {
  using namespace vorn_fuzz;
  const auto table = [&](GameTableKind kind, const std::string& name, const Bytes& bytes) {
    seed("game_tables", name, TableInput(kind, bytes));
  };
  ClassTableRow hero;
  hero.name = "剣士";
  table(ClassTable, "class.tbl", MakeClassTable({hero, ClassTableRow{}}));
  table(ExpTable, "exp.tbl", MakeExpTable({ExpTableRow{}, ExpTableRow{}}));
  table(PassiveTable, "passive.tbl", MakePassiveTable({PassiveTableRow{}}));
  MonsterTableRow slime;
  slime.monsterId = 1;
  slime.bookNumber = 1;
  slime.name = "スライム";
  table(MonsterTable, "monster.tbl", MakeMonsterTable({slime, MonsterTableRow{}}));
  table(HeroWeponHitTable, "hero_hit.tbl", MakeHeroWeponHitTable({HeroWeponHitRow{}}));
  table(EffectHitTable, "effect_hit.tbl", MakeEffectHitTable({EffectHitRow{}}));
  table(EnemyHitTable, "enemy_hit.tbl", MakeEnemyHitTable({EnemyHitRow{}}));
  table(AniSeTable, "ani_se.tbl", MakeAniSeTable({AniSeRow{}}));
  table(MtaSeTable, "mta_se.tbl", MakeMtaSeTable({MtaSeRow{}}, false));
  table(AddEffectTable, "add_effect.tbl", MakeAddEffectTable({AddEffectTableRow{}}));
  table(MagicEffectTable, "magic_effect.tbl", MakeMagicEffectTable({MagicEffectTableRow{}}));
  table(CollisionEffectTable, "collision_effect.tbl", WriteCollisionEffectTable({CollisionEffectRow{}}));
  EnemyAiTableRow walk;
  walk.aiId = 1;
  walk.weight = 10;
  walk.action = "Walk";
  walk.max = 5;
  table(EnemyAiTable, "enemy_ai.tbl", MakeEnemyAiTable({walk, EnemyAiTableRow{}}));
  table(EnemyAttackAiTable, "enemy_attack_ai.tbl", MakeEnemyAttackAiTable({EnemyAttackAiTableRow{}}));
  table(TreasureTable, "treasure.tbl", MakeTreasureTable({TreasureTableRow{}}));
  table(TreasureBoxTable, "treasure_box.tbl", MakeTreasureBoxTable({TreasureBoxTableRow{}}));
  table(PopPointTable, "pop_point.tbl", MakePopPointTable({PopPointTableRow{}}));
  table(ExtraBossTable, "extra_boss.tbl", MakeExtraBossTable({ExtraBossTableRow{}}));
  table(ExtraFieldTable, "extra_field.tbl", MakeExtraFieldTable({ExtraFieldTableRow{}}));
  FieldTableRow town;
  town.mapFile = "town_00.bmap";
  town.areaName = "町";
  town.mapPage = 0;
  table(FieldTable, "field.tbl", MakeFieldTable({town, FieldTableRow{}}));
  ItemTableRow item;
  item.id = 4100;
  item.name = "剣";
  item.weaponKindName = "剣";
  // Must follow the order of GameTableKind from PlainItemTable on, because the loop below pairs
  // the two by position. For i = 3, PlainItemTable + 3 is 20 + 3 = 23, which is WeponItemTable,
  // and items[3] is ItemTable::Wepon. A swapped pair would put one table's rows behind another
  // reader's byte.
  const ItemTable items[] = {ItemTable::Plain, ItemTable::Important, ItemTable::Buildup, ItemTable::Wepon,
                             ItemTable::Ring,  ItemTable::Guard,     ItemTable::Skill,   ItemTable::Magic,
                             ItemTable::Hole,  ItemTable::FixWepon,  ItemTable::FixRing, ItemTable::FixGuard};
  for (int i = 0; i < 12; ++i) {
    table(static_cast<GameTableKind>(PlainItemTable + i), ItemTableFileName(items[i]),
          MakeItemTable(items[i], {item, ItemTableRow{}}));
  }
  table(RecipeTable, "recipe.tbl", MakeRecipeTable({RecipeRow{4100, 4101, 300, {5001, 5002, 0, 0, 0}}}));
}

// A chip map and a single-mesh map whose event entries name the map target's
// "fuzz.pev" (records 0 to 3).
void WriteMapSeeds(const Writer& seed) {
  // Three by two cells, so the list holds six, one of them a plain 0.
  BmapMap dungeon = MakeChipBmap("dun00", 3, 2,
                                 {BmapCell(1, 0), BmapCell(5, 1), 0, BmapCell(25, 0), BmapCell(29, 2), BmapCell(9, 0)});
  dungeon.text1 = "dungeon";
  dungeon.fog = BmapFog{10, 40, {20, 30, 40}};
  dungeon.events = {{1, "fuzz.pev", 0, {1, 0, 2}, {0, 90, 0}, {1, 1, 1}},
                    {2, "fuzz.pev", 3, {4, 0, 1}, {0, 0, 0}, {2, 2, 2}}};
  dungeon.placements = {{1, {0, 0, 0}, {0, 0, 1}}, {2, {3, 0, 3}, {1, 0, 0}}};
  dungeon.body = MakeBmapBodyBlock(2, 2);
  dungeon.hit = MakeBmapPresentBlock();
  seed("map", "chips.bmap", WriteBmap(dungeon));
  // Fills parts that the dungeon leaves at their defaults: the minimap texture, the extra block,
  // the mesh name and the camera. The dungeon in turn has the fog, body and hit blocks, so both
  // maps are needed to cover the format.
  BmapMap town;
  town.kind = 0;
  town.text1 = "town";
  town.minimapTexture = "map.ptx/town";
  town.extra = BmapExtra{{1, 2, 3, 4, 5, 6, 7, 8, 9}, "extra"};
  town.meshName = "town.msh";
  town.events = {{7, "fuzz.pev", 1, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
  town.placements = {{1, {0, 0, 0}, {0, 0, 1}}};
  town.camera = MakeBmapPresentBlock();
  seed("map", "single_mesh.bmap", WriteBmap(town));

  PevFile pev;
  PevRecord door;
  door.name = "door";
  door.meshName = "door.msh";
  door.settingsText = "Trigger:Check\nMapChange:town_00.bmap:1";
  door.eventText = "if Globa 3 == 1\nend";
  door.triggerRadius = 1.5f;
  PevRecord plain;
  plain.name = "plain";
  plain.meshName = "triangle.msh";
  // The leading numbers 5 and 9 differ from the positions 0 and 1 of the entries, so the two
  // cannot be taken for each other.
  pev.entries = {{5, door, std::nullopt}, {9, plain, std::nullopt}};
  seed("pev", "two_records.pev", WritePev(pev));
}

void WriteGameFileSeeds(const Writer& seed) {
  seed("save_file", "new_game.bin", SaveGamePayload(SaveGameContents{}));
  {
    // Fills the event, quest, map window and field blocks, which the new game above leaves as they
    // are by default.
    SaveGameContents played;
    played.eventBlock = EventFlagBlock({{1, 1}, {3, 7}, {9006, 2}});
    played.questBlock = QuestBlock(8, 3, {2, 5}, 100);
    played.mapWindowBlock = MapWindowBlock({{"dun00_00.bmap", Bytes{0, 1, 1, 0}}});
    played.fieldBlock = FieldBlock({{1, 1}, {2, 0}});
    played.dayCounter = 4;
    seed("save_file", "played.bin", SaveGamePayload(played));
  }
  // The folder is compiled in but the file is read when this program runs, so the sample data must
  // still be at that path then.
  const std::filesystem::path sampleSave = std::filesystem::path(VORN_SAMPLE_DIR) / "saves" / "save00.txt";
  seed("save_file", "sample.bin", SampleSavePayload(LoadSaveSource(sampleSave, "save00.txt")));

  // Plain contents, neither deflated nor wrapped: the enemy_book target does both through
  // WriteSaveContents before the book reads them. The save_block seeds, in contrast, are stored
  // complete with their wrapping.
  seed("enemy_book", "three.bin", EnemyBookPayload({{1, 3, 1, 0, 1}, {2, 9999, 1, 1, 1}, {900, 2, 0, 0, 0}}));
  seed("enemy_book", "empty.bin", EnemyBookPayload({}));
  // A PE string table keeps its strings in blocks of 16, numbered id / 16 + 1, so the ids 1, 17
  // and 40 fall into blocks 1, 2 and 3.
  seed("program_strings", "version.exe", ResourceOnlyPe({{1, "1"}, {17, "ふたつめ"}, {40, "x"}}));
}

void WriteSeeds(const Writer& seed) {
  WriteTableSeeds(seed);
  WriteMapSeeds(seed);
  WriteGameFileSeeds(seed);
  {
    CrfsWriter archive;
    archive.AddFile("plain.tbl", ToBytes("plain bytes"), kCrfsStored);
    archive.AddFile("wrapped.ini", ToBytes("[a]\r\nb=c\r\n"), kCrfsSaveBlock);
    archive.AddFile("packed.txt", Bytes(300, 'z'), kCrfsZlib);
    // Has no extension to group it by; the crfs target opens the entries of the group "." by their
    // bare name.
    archive.AddFile("noextension", ToBytes("x"), kCrfsStored);
    seed("crfs", "three_kinds.cr", archive.Build());
  }
  seed("save_block", "payload.sav", WrapSaveBlock(ZlibCompress(ToBytes("save data: level 3, 120 gold")), 7));
  // Compressing no bytes still gives a short, valid zlib stream, so this block has a body that
  // inflates to nothing.
  seed("save_block", "empty_payload.sav", WrapSaveBlock(ZlibCompress(Bytes{}), 0));
  {
    // A worn weapon with a skill and a stone in its sockets, a worn ring and
    // body armour, a potion in the bag, a ring in storage, a learned magic.
    SavedItem stone{5001, 0, 0, 5};
    SavedItem weapon{4100, 40, 30, 20};
    // Two upper sockets are open but only the first is filled below, so an open, empty socket is
    // covered along with a filled one and the closed ones.
    weapon.upperOpen = {1, 1, 0, 0, 0};
    weapon.upper[0] = {SavedItem{6101}};
    weapon.lowerOpen = {1, 0, 0, 0, 0};
    weapon.lower[0] = {stone};
    weapon.params[0] = 3;
    SavedInventory inventory;
    inventory.worn[0] = {weapon};
    inventory.worn[1] = {SavedItem{4103, 30, 30, 10}};
    inventory.worn[2] = {SavedItem{15050}};
    inventory.bag = {SavedItem{3050}};
    // The same id as the worn ring with other numbers: two separate items that share one record.
    inventory.storage = {SavedItem{4103, 30, 12, 8}};
    inventory.learned = {SavedItem{7001}};
    seed("item_block", "inventory.bin", ItemManagerBlock(inventory));
    seed("item_block", "empty.bin", ItemManagerBlock(SavedInventory{}));
  }
  {
    TblWriter table({{"small", kTblU8}, {"middle", kTblU16}, {"large", kTblU32}, {"text", kTblText}});
    // Values go in column order, and each needs the width of its column: 300 does not fit in 8
    // bits, nor 70000 in 16. A column read too narrow would give a wrong value and shift what
    // follows.
    table.U8(1).U16(300).U32(70000).Text("ひとつ").EndRow();
    table.U8(2).U16(4).U32(5).Text("b").EndRow();
    seed("table", "mixed.tbl", table.Build());
    TblWriter plain({{"id", kTblU32}, {"value", kTblU32}}, false);
    plain.U32(1).U32(10).EndRow().U32(2).U32(20).EndRow();
    seed("table", "plain_header.tbl", plain.Build());
    // Not a table but a bare run of scrambled values. In hex the numbers are 0x0201 and
    // 0x00010001, which change if their bytes are read in reverse.
    seed("table", "values.bin", ScrambledWriter().U8(9).U16(513).U32(65537).String("text").Take());
  }
  {
    Bytes strings;
    PutString8(strings, "eight");
    PutString16(strings, "sixteen");
    PutString32(strings, "thirty-two");
    PutString8(strings, "", true);
    seed("prefixed_string", "three_widths.bin", strings);
  }
  // Mode has no value at all. The ini target traps when a key the document lists cannot be looked
  // up, so such a key is worth a seed.
  seed("ini", "settings.ini",
       ToBytes(WriteIni({{"Display", {{"Width", "640"}, {"Height", "480"}, {"Mode", std::nullopt}}},
                         {"Sound", {{"Volume", "80"}}}})));
  {
    PtxImage image = MakeSolidPtxImage("b", 0, 8, 8, 0);
    // Gives each of the 8 * 8 pixels an index of its own, 0 to 63; the bound has to follow the
    // image size.
    for (size_t i = 0; i < 64; ++i) image.indices[i] = static_cast<uint8_t>(i);
    seed("texture_pack", "four_types.ptx",
         MakePtxPack({MakeSolidPtxImage("a", 1, 4, 4, 0x00FF0000, 0x80), image,
                      MakeSolidPtxImage("c", 2, 2, 2, 0x0000FF00, 0x40), MakeSolidPtxImage("d", 3, 4, 2, 0xFF)}));
  }
  seed("mesh", "plain_quad.bin", MeshInput(WriteMsh(MakeQuadMsh("quad", "body", "p.ptx/a")), {}));
  seed("mesh", "animated_quad.bin", MeshInput(WriteMsh(AnimatedQuad()), WriteAni(TwoMotions())));
  {
    // The ids 1 and 7 are not the indexes 0 and 1, so looking up by id and by index give different
    // answers. The last row ends the document with an empty string.
    MtaDocument document{3, {MtaTable{1, "names", 0, {MakeStringRow("first", {{0, "a"}, {5, "b"}})}},
                             MtaTable{7, "more", 2, {MakeStringRow("x", {{1, "y"}}), MakeStringRow("z", {{2, ""}})}}}};
    seed("mta", "two_tables.mta", WriteMta(document).bytes);
  }
  seed("ani", "two_motions.ani", WriteAni(TwoMotions()));
  {
    ExmFile file{1, {"P0", "P1"}, 2, {}};
    // The second pose is the quaternion (0, sin 45°, 0, cos 45°), a quarter turn about y. The exm
    // target blends the first and last pose of each frame, so here it has a real rotation to work
    // on. Each frame carries two poses, one for each name in the header.
    file.frames.push_back(ExmFrame{0, {ExmPose{}, ExmPose{{0, 1, 0}, {0, 0.7071f, 0, 0.7071f}}}});
    file.frames.push_back(ExmFrame{3, {ExmPose{{1, 0, 0}, {0, 0, 0, 1}}, ExmPose{}}});
    seed("exm", "two_frames.exm", WriteExm(file));
  }
  seed("effect", "two_definitions.mta", WriteEffectMta(SmallEffects()).bytes);
  seed("sound", "tone.wav", MakePcmWave(1, 22050, 16, Pcm16Bytes(Tone(2000))));
  // 0x80 is the middle of unsigned 8-bit samples, hence silence; 1200 bytes over two channels make
  // 600 frames.
  seed("sound", "tone_stereo8.wav", MakePcmWave(2, 11025, 8, Bytes(1200, 0x80)));
  seed("sound", "tone.ogg", EncodeOggVorbis(1, 22050, Tone(4000)));
  {
    MendkitArchiveWriter archive;
    archive.AddFolder("main/");
    archive.AddFolder("help/");
    archive.AddFile("main/data.bin", Bytes(500, 3));
    archive.AddFile("help/readme.txt", ToBytes("readme"));
    archive.AddFile("empty.txt", Bytes{});
    seed("installer_archive", "two_folders.bin", archive.Body());
  }
}

void WriteFaults(const Writer& fault) {
  fault("effect", "long_track.mta", LongTrackEffectFile());
  fault("ani", "shared_motion.ani", SharedMotionAni(4000));
  fault("ani", "past_frame_bound.ani", LongMotionsAni(17));
  {
    CrfsWriter archive;
    archive.AddRaw("zeros.tbl", ZerosZlibStream(BombBytes), kCrfsZlib);
    // Changed after AddRaw has filed the entry and before Build writes the index: the record then
    // says 100 while the stream inflates to 576 MiB.
    archive.Groups().back().entries.back().field2 = 100;
    fault("crfs", "zeros_recorded_small.cr", archive.Build());
  }
  fault("save_block", "zeros.sav", WrapSaveBlock(ZerosZlibStream(BombBytes), 0));
  {
    MendkitArchiveWriter archive;
    // Takes the stream as already packed, where AddFile is given plain contents. Its 576 MiB are
    // nine times the 64 MiB file limit set by the installer_archive target.
    archive.AddPackedFile("zeros.bin", ZerosZlibStream(BombBytes));
    fault("installer_archive", "zeros.bin", archive.Body());
  }
  // Four ways for a name to leave the target folder: up with a slash, up with a backslash, from
  // the root, and from a drive. The installer_archive target traps if anything appears beside its
  // folder.
  const char* const escaping[] = {"../escape.txt", "..\\escape.txt", "/escape.txt", "C:\\escape.txt"};
  for (int i = 0; i < 4; ++i) {
    const char* name = escaping[i];
    MendkitArchiveWriter archive;
    // An ordinary file comes first, so extraction is already under way when the escaping name is
    // met.
    archive.AddFile("inside.txt", ToBytes("in"));
    archive.AddFile(name, ToBytes("out"));
    // Numbered, because the escaping names hold separators and cannot serve as the seed's own file
    // name.
    fault("installer_archive", "escaping_name_" + std::to_string(i) + ".bin",
          archive.Body());
  }
  fault("sound", "cut.wav", CutWaveFile(20000));
  fault("texture_pack", "oversized_entry.ptx", OversizedTexturePack());
}

}  // namespace

// Both folders get the same <target>/<name> layout. A wrong number of arguments ends with 2 before
// anything is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder> <fault folder>\n");
    return 2;
  }
  WriteSeeds(Writer{argv[1]});
  WriteFaults(Writer{argv[2]});
  return 0;
}
