/*
 * Sets up a recording graphics device, an empty item manager and a known hero, then turns what a
 * panel draws into rows a test can compare. Items are made by hand and filed in the manager, and
 * sockets refer to them by serial. Drawing goes into the interface manager's "exp" list, which is
 * cleared before a view and read back after it. The managers, the device and the file systems are
 * shared by the whole process, so the constructor builds them in a fixed order and the destructor
 * takes them down again.
 */
#include "panel_fixture.h"

#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Status/HeroStatusTables.h"
#include "Status/TStatusManager.h"
#include "support/d3d_builder.h"
#include "support/empty_field_tables.h"
#include "support/interface_textures.h"

#include <platform/d3d8_testing.h>

namespace panel_test {

namespace {

// Heights of the six stat lines below the panel's origin, twelve apart. Callers count stat rows
// from 1, so row 3 is StatRows[2], at 62.
constexpr int StatRows[] = {38, 50, 62, 74, 86, 98};

char ColourOf(const TMenuText& line) {
  const struct {
    float r, g, b;
    char name;
  } colours[] = {{1, 1, 1, 'w'}, {1, 1, 0, 'y'}, {1, 0, 0, 'r'}, {0, 1, 0, 'g'}, {0, 0, 1, 'b'}};
  for (const auto& c : colours) {
    // The colours are compared exactly. A shade outside the table becomes '?', which no expected
    // row uses, so the comparison fails and shows it.
    if (line.red == c.r && line.green == c.g && line.blue == c.b) return c.name;
  }
  return '?';
}

// The interface manager loads its pictures on first use: the recording
// device with the interface's packs.
void StartInterfaceDevice(const vorn_test::TempDir& dir) {
  // The backend is chosen before Initialize, so that the device made there is the recording one.
  platform::SetD3DBackend(platform::D3DBackend::Recording);
  using namespace vornSDK;
  ASSERT_TRUE(DX8::CD3D8::GetInstance().Initialize(
      VTL::smart_ptr<DX8::ID3DDeviceBuilder>(new vorn_test::WindowedDeviceBuilder(640, 480)), std::string(),
      D3D_SDK_VERSION));
  vorn_test::ArchiveFiles files;
  for (auto& [pack, bytes] : vorn_test::InterfacePacks()) files.push_back({pack, bytes});
  ASSERT_TRUE(vorn_test::MountArchive(dir, files));
}

// The device and its packs come first, then the file systems, then the manager. A manager left
// from an earlier test is released before its file systems are replaced. The reference returned
// holds until ReleaseItemManager in the destructor.
TItemManager& FreshManager(const vorn_test::TempDir& dir) {
  StartInterfaceDevice(dir);
  ReleaseItemManager();
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, vorn_test::EmptyBattleTables(), "panels.cr");
  return *InstallEmptyItemManager();
}

}  // namespace

// Prints a row in the form of its initialiser, for example {"Str", 'w', 338, 38}. GoogleTest uses
// this operator when a comparison of rows fails.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{\"" << row.text << "\", '" << row.colour << "', " << row.x << ", " << row.y << "}";
}

// The k-th text lands on the k-th stat row, so at most six texts may be given; fewer leave the
// lower rows out.
Rows Column(const Texts& texts, char colour, int x) {
  Rows rows;
  int k = 0;
  for (const char* text : texts) rows.push_back({text, colour, x, StatRows[k++]});
  return rows;
}

// The left operand is taken by value and extended, so neither argument changes. Rows compare in
// order, so the sum must follow the order in which the panel adds its lines.
Rows operator+(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Rows Zeros(int x) { return ZerosBut(x, {}); }

Rows ZerosBut(int x, std::initializer_list<Changed> changed) {
  Rows rows;
  for (int y : StatRows) rows.push_back({"      0%", 'w', x, y});
  // The change replaces the line in place, which keeps the order from top to bottom. Row 2 is
  // rows[1] at height 50; a row outside 1 to 6 would index past both arrays.
  for (const Changed& c : changed) rows[c.row - 1] = {c.text, c.colour, x, StatRows[c.row - 1]};
  return rows;
}

Rows Marks(int first, int last) {
  Rows rows;
  // Marks(2, 4) gives lines at 50, 62 and 74; a first row greater than the last gives none.
  for (int k = first; k <= last; ++k) rows.push_back({"----------------", 'w', 338, StatRows[k - 1]});
  return rows;
}

TItemRecord NewRecord(uint32_t id, const char* name) {
  TItemRecord record;
  record.itemId = id;
  record.name = name;
  return record;
}

// The header declares dir before items, so the directory exists when FreshManager writes into it.
// Changing the order of those members would hand over a directory not yet constructed.
PanelTest::PanelTest() : items(FreshManager(dir)) {
  Hero().Reset();
  Hero().GetCurrentClass().classBit = 0x1;
  Hero().GetCurrentClass().level = 1;
  Clear();
}

PanelTest::~PanelTest() {
  // Its pictures go before the device.
  TInterfaceManager::Release();
  vorn_test::UnmountArchive();
  vornSDK::DX8::CD3D8::GetInstance().Terminate();
  // The items go while the file systems still stand; these are dropped last.
  ReleaseItemManager();
  Hero().Reset();
  ResourceFileSystems.reset();
}

PanelTest::ItemPtr PanelTest::Make(uint32_t kind, const char* name) {
  ItemPtr item(new TItem);
  item->kind = kind;
  item->name = name;
  // Class mask and level equal those the constructor gives the hero, so the item counts as
  // wearable until a test changes one of them.
  item->classMask = 0x1;
  item->requiredLevel = 1;
  items.FileItem(item);
  return item;
}

PanelTest::ItemPtr PanelTest::MakeEquipment(uint32_t kind, const char* name) {
  ItemPtr item = Make(kind, name);
  item->baseValue = 10;
  item->baseLimit = 50;
  item->maxDurability = 40;
  item->durability = 30;
  return item;
}

void PanelTest::SetUpper(TItem& host, int k, const ItemPtr& held) {
  // The socket needs both values: the open flag and the serial of the held item. The held item
  // must be filed, since the serial is the only link to it.
  host.sockets[k] = 1;
  host.socketSerials[k] = held->serial;
}

void PanelTest::SetLower(TItem& host, int k, const ItemPtr& held) {
  host.lowerSockets[k] = 1;
  host.lowerSocketSerials[k] = held->serial;
}

// The host is already filed when its id changes. Each call makes its own stone with id 5001, so
// several hosts never share a material. The record of resultId is the caller's to file.
void PanelTest::MakeRefinable(TItem& host, uint32_t baseId, uint32_t resultId) {
  constexpr uint32_t MaterialId = 5001;
  host.itemId = baseId;
  ItemPtr material = Make(TItem::KindBuildup, "stone");
  material->itemId = MaterialId;
  SetLower(host, 0, material);
  items.AddRecipe({baseId, resultId, 100, {MaterialId}});
}

void PanelTest::Obtain(uint32_t classBit) {
  // The table is indexed by the class bit, and the record repeats that bit in its own field, so
  // both are set together.
  TClassRecord& record = GetClassTable()[classBit];
  record.classBit = classBit;
  record.available = 1;
}

Rows PanelTest::Draw(const ItemPtr& item, uint16_t mode) const {
  // Emptied first, so that the rows read back belong to this view alone and not to an earlier one.
  Clear();
  item->DrawDetail("exp", OriginX, OriginY, mode);
  return Lines();
}

Rows PanelTest::DrawSynthesis(const ItemPtr& host, uint16_t mode, const ItemPtr& partner, uint16_t socket) const {
  Clear();
  host->DrawSynthesisView("exp", OriginX, OriginY, mode, partner->serial, socket);
  return Lines();
}

Rows PanelTest::Lines() const {
  Rows rows;
  for (const TMenuText& line : *GetInterfaceManager()->GetTextList("exp")) {
    EXPECT_EQ(line.alpha, 0.0f) << line.text;
    EXPECT_EQ(line.width, 0.0f) << line.text;
    EXPECT_EQ(line.height, 0.0f) << line.text;
    EXPECT_EQ(line.tag, 0u) << line.text;
    // Positions become offsets from the origin: a line at (418, 374) reads as (338, 38). The
    // checks above do not stop the loop, so a line that fails one is still returned.
    rows.push_back({line.text, ColourOf(line), static_cast<int>(line.x) - OriginX, static_cast<int>(line.y) - OriginY});
  }
  return rows;
}

void PanelTest::Clear() const { GetInterfaceManager()->GetTextList("exp")->clear(); }

THeroStatus& PanelTest::Hero() const { return *GetStatusManager()->GetHeroStatus(); }

}  // namespace panel_test
