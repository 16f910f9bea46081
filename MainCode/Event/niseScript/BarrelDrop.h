// What a broken barrel yields: one time in a hundred item 8006; otherwise a
// roll over the field's barrel weights picks the drop kind (or nothing), and
// the treasure rows of that kind for the hero's level, capped at the floor,
// are drawn by weight.
#pragma once

#include <cstdint>

class TFieldObjectManager;
class TFieldRecord;
namespace vornSDK::DX8 {
class CFrame;
}  // namespace vornSDK::DX8

// The item id drawn, 0 for nothing.
uint32_t DrawBarrelItem(const TFieldRecord& field);
// A new item of the id lying on the ground under the barrel's node.
void DropBarrelItem(TFieldObjectManager& objects, const vornSDK::DX8::CFrame& barrel, uint32_t itemId);
