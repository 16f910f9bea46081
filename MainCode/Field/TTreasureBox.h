// Treasure boxes on dungeon maps, opened by the hero with the check button:
// an item box (the item goes into the bag), a money box and an enemy box (a
// trap that releases monster 5000). All share the model with its textures by
// grade, the opening test and the motions 0 closed, 1 opening, 2 vanishing.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Item/TItem.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TTreasureBox {
 public:
  static constexpr uint32_t MotionClosed = 0;
  static constexpr uint32_t MotionOpening = 1;
  static constexpr uint32_t MotionVanishing = 2;

  // At the position, turned to the direction, hung under the scene frame
  // (an empty one raises "null").
  TTreasureBox(const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
               const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, uint8_t grade, uint8_t random);
  virtual ~TTreasureBox();
  TTreasureBox(const TTreasureBox&) = delete;
  TTreasureBox& operator=(const TTreasureBox&) = delete;

  // One frame; true when the box has gone.
  virtual bool Update() = 0;
  // The box is thrown away unopened.
  virtual void Discard() {}

  bool IsRandom() const { return random != 0; }
  bool IsOpened() const { return opened != 0; }
  uint8_t GetGrade() const { return grade; }
  void Attach(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene);
  void Detach();
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetRootFrame() const { return rootNode; }
  vornSDK::DX8::CMesh8* GetBoxMesh() const { return boxMesh; }

 protected:
  // The hero presses the check button within reach; the press is taken.
  bool TakeOpeningPress();
  bool HasMotions() const;
  void StartMotion(uint32_t motion);
  // Starts the opening: motion 1 when there are motions, else the box is
  // finished at once (it could pay again); opened either way.
  void BeginOpening();
  // Steps the opening and vanishing motions; true once motion 2 (or a box
  // without motions) has ended, detached.
  bool StepOpenedMotions();
  void PlayOpenEffect();

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> rootNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> visualNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> shadowNode;
  vornSDK::DX8::CMesh8* boxMesh = nullptr;
  vornSDK::DX8::CMesh8* shadowMesh = nullptr;
  uint8_t grade;
  uint8_t random;
  uint8_t opened = 0;
  // A box without motions is done after its first opening.
  bool finished = false;
};

class TItemTreasureBox : public TTreasureBox {
 public:
  TItemTreasureBox(uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                   const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, uint8_t grade, uint8_t random);
  bool Update() override;
  // Deletes the item still held.
  void Discard() override;
  const vornSDK::VTL::smart_ptr<TItem>& GetItem() const { return item; }

 private:
  vornSDK::VTL::smart_ptr<TItem> item;
};

class TMoneyTreasureBox : public TTreasureBox {
 public:
  TMoneyTreasureBox(const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                    const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, uint8_t grade, uint32_t amount,
                    uint8_t random);
  bool Update() override;
  uint32_t GetAmount() const { return amount; }

 private:
  uint32_t amount;
};

class TEnemyTreasureBox : public TTreasureBox {
 public:
  static constexpr uint32_t TrapMonster = 5000;

  TEnemyTreasureBox(const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                    const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, uint8_t grade, uint16_t level,
                    uint8_t random);
  bool Update() override;
  uint16_t GetLevel() const { return level; }

 private:
  uint16_t level;
};
