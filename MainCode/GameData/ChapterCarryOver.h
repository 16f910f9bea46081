// What this chapter takes over from another chapter's save: that chapter's
// program (tk<chapter>.exe, read as data only) carries its version as string
// resource 1; its save ("./save/save<chapter>.dat", only ever read) holds, in
// this chapter's wrapping, a u16 version, a u16 second word, 20 reserved
// bytes, then the item, hero status, field, shop and event flag blocks. A
// missing or other chapter is an ordinary false, never an error.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Item/TItemImage.h"
#include "Status/THeroStatusSummary.h"
#include "VTL/smart_ptr.h"

inline constexpr const char* CarryOverChapter = "01";
inline constexpr uint16_t CarryOverVersion = 11001;

// The other chapter's program is there and its resource 1 reads as the
// version (decimal, or hexadecimal after "0x", at most 65535).
bool CheckChapterVersion(const std::string& chapter, uint16_t expected);
// True when the other chapter's save was read through its event flag block;
// then the outputs are filled (the flags by id, a repeated id keeping the last
// value). On false none is to be used.
bool ImportChapterSave(const std::string& chapter, uint16_t expected, TItemImageMap& allImages,
                       TItemImageMap& topImages, std::map<uint32_t, uint32_t>& flags,
                       vornSDK::VTL::smart_ptr<THeroStatusSummary>& heroStatus);

// The end of every load: with chapter "01" carried over, flag 11999 = 1 there
// sets the global flags 10000 = 1 and 4004 = its hero's best class level;
// without it 11998 = 1. Nothing when there is nothing to carry over.
void ApplyChapterCarryOver();
