// The monster book (モンスター図鑑), pushed in front of the field loop by the
// "EnemyBook" event, which stands still beneath it. On the left, the monsters
// of one of three categories (book numbers below 100, 100 to 205, 206 and
// above), eight rows at a time, named once defeated and question marks
// before; below them the selected monster's detail panel, revealing more the
// more often it was defeated; behind the 2D layer its dressed model turning
// in the book's own scene with its own effects. Cancel slides the book out
// and removes it; the field runs again in the same pass.
//
// Every state builds its interface lists once, slides them with sprite moves
// and takes input only when no move runs and the message window is idle.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "AppFrame/vornGameLoop.h"
#include "Interface/TArrowMarker.h"
#include "Interface/TMenuWindow.h"
#include "MenuKit/TMenuText.h"
#include "MenuKit/TSpriteMove.h"
#include "Screen/EnemyBookReadings.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffectManager.h"

class TEnemyBookEntry;
class TEnemyBookManager;
class TInterfaceManager;

class TEnemyBookLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  using State = void (TEnemyBookLoop::*)();
  using WindowMove = TSpriteMove<TMenuWindow>;
  using TextMove = TSpriteMove<TMenuText>;
  using ArrowMove = TSpriteMove<TArrowMarker>;

  static constexpr uint16_t PageRows = 8;
  // A page is fetched with one entry more, which tells whether one lies below.
  static constexpr uint16_t FetchRows = PageRows + 1;
  static constexpr uint8_t CategoryCount = 3;
  // Degrees a frame while a turn button is held.
  static constexpr float TurnStep = 0.5f;
  static constexpr int32_t DetailX = 80;
  static constexpr int32_t DetailY = 336;

  TEnemyBookLoop();
  ~TEnemyBookLoop() override;

  uint32_t Update();
  void Draw();

  // The states: the slide-in, browsing, the slide-out.
  void UpdateOpen();
  void UpdateList();
  void UpdateClose();
  // Steps the three move lists; true when all three are finished.
  bool UpdateMoves();
  // A list row for the entry at the end of the named text list, tagged with
  // the monster id, at (0, 0) with alpha 0.
  void AddRow(const std::string& list, const TEnemyBookEntry& entry);

  // The detail panel of the monster id into the named list at (bx, by).
  void BuildDetail(const std::string& list, uint32_t monsterId, int32_t bx, int32_t by);
  // The panel at the detail place, shown at once or (animate) faded in or
  // out over 3 frames after the delay, sliding 6 pixels (slide 1 from or to
  // the left, another value the right; 0 in place).
  void ShowDetail(const std::string& list, uint32_t monsterId, uint8_t slide, bool fadeIn, uint16_t delay,
                  bool animate);
  // The monster's model in place of the one shown; none for a monster never
  // defeated.
  void ShowModel(uint32_t monsterId);
  // One effect in the book's effect manager, placed as the event system
  // places its effects (without their random turns).
  void PlayModelEffect(uint32_t effectNo, vornSDK::DX8::CFrame* parent, vornSDK::DX8::CFrame* positionNode,
                       vornSDK::DX8::CFrame* orientationNode, vornSDK::DX8::CFrame* followedNode,
                       const D3DXVECTOR3& offset, const D3DXVECTOR3& direction, float scale);

  // What the tests and the draw read.
  State GetState() const { return state; }
  bool IsLeaving() const { return leaving != 0; }
  // No move runs and the message window has nothing pending.
  bool IsIdle() const;
  uint16_t GetCursorRow() const { return cursorRow; }
  uint8_t GetCategory() const { return category; }
  uint32_t GetSelectedMonster() const { return selectedMonster; }
  uint32_t GetPageOffset(uint8_t which) const { return pageOffsets[which]; }
  float GetTurnAngle() const { return turnAngle; }
  const TBookModel* GetModel() const { return model.get(); }
  vornEffect::CEffectManager& GetEffectManager() const { return *effectManager; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetSceneFrame() const { return sceneFrame; }
  const vornSDK::DX8::CCamera& GetCamera() const { return camera; }

 private:
  // The browsing actions; each answers whether it acted.
  bool Turn();
  bool MoveCursor(bool down, bool up);
  bool ScrollUp(bool up);
  bool ScrollDown(bool down, uint32_t fetched);
  bool ChangeCategory();
  void RefreshRows();
  // Up to a page and one of the current category from its offset.
  uint32_t Fetch(uint32_t offset) const;
  void RebuildRows(float fromY, float toY, const float* fromAlpha, const float* toAlpha);
  void ReleaseModel();
  void PlaySe(uint32_t id) const;

  uint8_t leaving = 0;
  vornSDK::DX8::CCamera camera;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> sceneFrame;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> cameraFrame;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetFrame;
  vornSDK::VTL::smart_ptr<TBookModel> model;
  float turnAngle = 0.0f;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectManager> effectManager;
  State state = &TEnemyBookLoop::UpdateOpen;
  uint16_t cursorRow = 0;
  uint8_t category = 0;
  uint32_t selectedMonster = 0;
  uint32_t pageOffsets[CategoryCount] = {};
  TInterfaceManager* ui;
  TEnemyBookManager* book;
  std::list<WindowMove> windowMoves;
  std::list<TextMove> textMoves;
  std::list<ArrowMove> arrowMoves;
  uint8_t interfaceFirst = 0;
  // The entries of the last fetch, by book number.
  mutable std::map<uint32_t, TEnemyBookEntry*> fetched;
};
