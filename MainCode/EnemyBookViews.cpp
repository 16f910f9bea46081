/*
 * Supplies the monster book screen with game data and models through a table of function pointers.
 * The small functions look up the status and item managers at each call and turn their records
 * into plain facts, names or effect objects. TBookMonsterModel builds a node tree under the given
 * scene, dresses it from the monster's lists and is then stepped with Advance.
 * InstallEnemyBookReadings has to run before the screen uses the table.
 */
#include "EnemyBookViews.h"

#include <cfloat>
#include <cmath>

#include "Animation/TAnimationList.h"
#include "Animation/TSceneKeyFactory.h"
#include "Char/CharacterCreation.h"
#include "Char/ModelCache.h"
#include "Char/TCharacterModel.h"
#include "HitEffect/THitEffect.h"
#include "Item/TItemManager.h"
#include "Status/TMonsterData.h"
#include "Status/TMonsterModel.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornCollisionQuery.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

VTL::smart_ptr<CFrame> NewNode(const char* name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return CreateFrame(name, identity);
}

const TMonsterData* MonsterRecord(uint32_t monsterId) { return GetStatusManager()->GetMonsterData(monsterId); }

// Copies the record's fields into a separate structure; the keyed effects are appended in the
// order of their list.
TBookMonsterFacts Facts(const TMonsterData& m) {
  TBookMonsterFacts facts;
  facts.monsterId = m.MonsterId;
  facts.bookNumber = m.BookNumber;
  facts.name = m.Name;
  facts.family = m.Family;
  for (int k = 0; k < 6; ++k) facts.resistances[k] = m.ElementDefense[k];
  facts.physicalAttack = m.PhysicalAttack;
  facts.magicAttack = m.MagicAttack;
  facts.physicalDefence = m.PhysicalDefense;
  facts.magicDefence = m.MagicDefense;
  facts.hitPoints = static_cast<int32_t>(m.MaxHp);
  for (int k = 0; k < 3; ++k) facts.drops[k] = m.DropItem[k];
  facts.orbOrSeal = m.SpecialDrop;
  facts.sensingKind = m.DetectionType;
  facts.visionRange = m.SightRange;
  facts.hearingRange = m.HearingRange;
  for (const TMonsterData::TEntry360& keyed : m.List360) facts.keyedEffects.push_back({keyed.first, keyed.second, keyed.value});
  return facts;
}

std::string ItemName(uint32_t itemId) {
  const TItemRecord* record = GetItemManager()->GetItemRecord(itemId);
  // An unknown item id raises an exception here instead of a read through null.
  if (record == nullptr) throw Common::CNullPointerException("item record", __FILE__, __LINE__);
  return record->name;
}

// The constructor hangs the model's body into the scene, so the model is part of it as soon as
// this returns.
VTL::smart_ptr<TBookModel> BuildModel(uint32_t monsterId, CFrame& scene) {
  return VTL::smart_ptr<TBookModel>(new TBookMonsterModel(monsterId, scene));
}

VTL::smart_ptr<vornEffect::CEffect> CreateEffect(uint32_t effectNo, CFrame* parent, CFrame* followed, CFrame* camera,
                                                 const D3DXMATRIX& placement, float scale) {
  return THitEffect::Create(effectNo, parent, followed, camera, nullptr, &placement, scale, nullptr);
}

// Handed out as a raw pointer; nothing here keeps or deletes it.
vornEffect::CEffectKeyFactory* NewKeyFactory() { return new TSceneKeyFactory; }

}  // namespace

// The monster id needs both a data record and a model record, because both are dereferenced
// unchecked. The steps build on each other: nodes first, then the meshes on them, then the
// character model over both, and last the parts that are set through that model.
TBookMonsterModel::TBookMonsterModel(uint32_t monsterId, CFrame& scene) : body(NewNode("body")), shadow(NewNode("shadow")) {
  const TMonsterData& data = *GetStatusManager()->GetMonsterData(monsterId);
  const TMonsterModel& set = *GetStatusManager()->GetMonsterModel(monsterId);
  const VTL::smart_ptr<CFrame> visual = NewNode("visual");
  // The scale gets a node of its own between body and visual, so body, which TurnFrame hands out,
  // carries no scaling. With a scale of 1.5 the chain is body, scale, visual; with 1.0 it is body,
  // visual.
  if (data.Scale != 1.0f) {
    const VTL::smart_ptr<CFrame> scaleNode = NewNode("scale");
    body->AddChild(scaleNode);
    scaleNode->AddChild(visual);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, data.Scale, data.Scale, data.Scale);
    scaleNode->MultiplyMatrix(scaling, true);
  } else {
    body->AddChild(visual);
  }
  scene.AddChild(body);
  body->SetDirty();

  CMesh8& mesh = visual->AddMesh(set.mesh);
  mesh.Detach(CMesh8::DetachVertexBuffer);
  // Not owned: it points at the mesh the visual node carries, and Advance steps the animation
  // through it.
  mainMesh = &mesh;
  const VTL::smart_ptr<CExtensionFrame> cloth = CExtensionFrame::Load(set.extensionFrameFile, visual.get(), ClothFramePrefix);
  CMesh8 shadowMesh(ShadowMeshFile, "", false);
  // The name is what FindMesh looks for below. The model must get the mesh held by the shadow
  // node, as shadowMesh itself ends with this constructor.
  shadowMesh.name = ShadowMeshName;
  shadowMesh.SetEmissive(0.0f, 1.0f, 0.0f, 0.4f, AllSubsets);
  shadow->AddMesh(shadowMesh);
  model = VTL::smart_ptr<TCharacterModel>(
      new TCharacterModel(body, visual, &mesh, shadow, shadow->FindMesh(ShadowMeshName, false), cloth));

  // An animation list takes precedence over the single animation file; the choice then serves all
  // the parts of the following loop.
  const std::string& motions = set.animationList ? set.animationList->fileName : set.animationFile;
  for (const TMonsterData::TEntry3& part : data.List324) model->SetTob(part.number, part.first, motions, part.second);
  for (const TMonsterData::TEntry3& weapon : data.List336) {
    model->SetWeapon(static_cast<uint8_t>(weapon.number), weapon.first, weapon.second);
  }
  for (const TMonsterData::TEntry4& part : data.List348) {
    // The third value is passed before the second, unlike the plain order used for the weapons.
    model->SetPart(static_cast<uint8_t>(part.number), part.first, part.third, part.second);
  }
}

TBookMonsterModel::~TBookMonsterModel() = default;

void TBookMonsterModel::Advance() {
  mainMesh->NextFrame(true);
  // The update gets an emptied query, with no collision data of a field in it.
  TCollisionQuery query{};
  query.Clear();
  model->Update(query, false);
}

void TBookMonsterModel::Detach() { model->DetachFrames(); }

// Null has two causes: the model has no extension frames, or none of them has this id. A node that
// is found stays the property of the extension frame.
CFrame* TBookMonsterModel::PartNode(uint16_t id) const {
  const VTL::smart_ptr<CExtensionFrame>& cloth = model->GetExtensionFrame();
  if (!cloth) return nullptr;
  const auto& frames = cloth->GetFrames();
  const auto found = frames.find(id);
  return found == frames.end() ? nullptr : found->second.get();
}

// Stores addresses without calling any of the functions, so the managers need not exist yet at
// this point.
void InstallEnemyBookReadings() {
  EnemyBookReadings.monster = &MonsterRecord;
  EnemyBookReadings.facts = &Facts;
  EnemyBookReadings.itemName = &ItemName;
  EnemyBookReadings.buildModel = &BuildModel;
  EnemyBookReadings.releaseModelCache = &ReleaseModelCache;
  EnemyBookReadings.createEffect = &CreateEffect;
  EnemyBookReadings.newKeyFactory = &NewKeyFactory;
}
