// The interface's texture packs as the screens are laid out for them: every
// picture the interface manager, its widgets, the window frames and the screen
// shatter name, at its size, flat-coloured. Header only; the including target links the
// writers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "formats/ptx_writer.h"

namespace vorn_test {

// One picture of the list. The name is a std::string because the digit pictures join theirs at run
// time; the pack stays a plain pointer, so it must be given a literal or other text that outlives
// the list.
struct InterfaceTexture {
  const char* pack;
  std::string name;
  uint32_t width, height;
};

inline std::vector<InterfaceTexture> InterfaceTextures() {
  // Every row names its own pack, so rows of one pack need not stand together: button00 goes into
  // image00.ptx though it is listed among the window frames of image01.ptx.
  std::vector<InterfaceTexture> e = {
      {"image00.ptx", "point00", 64, 64},        {"image00.ptx", "point01", 32, 32},
      {"image00.ptx", "cursor00_left", 16, 16},  {"image00.ptx", "cursor00_right", 16, 16},
      {"image00.ptx", "cursor00_up", 16, 16},    {"image00.ptx", "cursor00_down", 16, 16},
      {"image00.ptx", "gauge00", 512, 128},      {"image00.ptx", "gauge00_01", 512, 128},
      {"image00.ptx", "gauge01", 192, 48},       {"image00.ptx", "gauge02", 64, 16},
      {"image00.ptx", "crystal00_00", 64, 64},   {"image00.ptx", "crystal00_01", 64, 64},
      {"image00.ptx", "crystal00_02", 64, 64},   {"image00.ptx", "crystal00_03", 64, 64},
      {"image00.ptx", "chargeBar00", 128, 8},    {"image00.ptx", "chargeBar01", 128, 8},
      {"image00.ptx", "chargeRing00", 32, 32},   {"image00.ptx", "chargeRing01", 32, 32},
      {"image00.ptx", "hole00", 32, 32},         {"image00.ptx", "hole_void00", 32, 32},
      {"image00.ptx", "hole_relief00", 32, 32},  {"image00.ptx", "hole_relief01", 32, 32},
      {"image00.ptx", "hole_icon00_skil", 32, 32}, {"image00.ptx", "hole_icon00_mag", 32, 32},
      {"image00.ptx", "hole_icon00_by", 32, 32}, {"image00.ptx", "graphbar00", 128, 8},
      {"image00.ptx", "hash00", 256, 16},        {"image00.ptx", "string01_hit", 64, 16},
      {"image00.ptx", "string01_damage", 64, 16}, {"image00.ptx", "string01_EXP", 64, 16},
      {"image00.ptx", "string04_colon", 16, 16},
      {"image01.ptx", "window00_480x128", 480, 128}, {"image01.ptx", "window01_96x32", 96, 32},
      {"image01.ptx", "window01_160x32", 160, 32},  {"image01.ptx", "window00_256x256", 256, 256},
      {"image01.ptx", "window00_256x192", 256, 192}, {"image01.ptx", "window03_256x32", 256, 32},
      {"image01.ptx", "window00_192x96", 192, 96},  {"image01.ptx", "window00_192x192", 192, 192},
      {"image01.ptx", "window03_160x32", 160, 32},  {"image01.ptx", "window03_128x32", 128, 32},
      {"image01.ptx", "window02_256x64", 256, 64},  {"image00.ptx", "button00", 64, 32},
      {"smash.ptx", "screenLight00", 64, 64},        {"smash.ptx", "screenLight01", 64, 16},
  };
  // Four pictures for each digit, 40 in all: for 7 these are string00_7, string01_7 and string03_7
  // at 16 x 32, and string04_7 at 16 x 16.
  for (int d = 0; d <= 9; ++d) {
    for (const char* set : {"string00_", "string01_", "string03_"}) {
      e.push_back({"image00.ptx", set + std::to_string(d), 16, 32});
    }
    e.push_back({"image00.ptx", "string04_" + std::to_string(d), 16, 16});
  }
  for (const char* icon : {"i_itm0", "i_itm1", "i_itm2", "i_itm3", "i_wep0", "i_wep1", "i_wep2", "i_wep3", "i_wep4",
                           "i_wep5", "i_wep6", "i_wep7", "i_wep8", "i_rng0", "i_clh0", "i_clh1", "i_clh2", "i_clh3",
                           "i_glv0", "i_glv1", "i_sho0", "i_sho1", "i_equ0"}) {
    e.push_back({"icon.ptx", icon, 24, 24});
  }
  return e;
}

// Pack name to pack file.
inline std::map<std::string, vorn_tools::Bytes> InterfacePacks() {
  // Gathers the pictures by pack first, because a pack is written from its whole list at once.
  // Within a pack they keep the order of the table.
  std::map<std::string, std::vector<vorn_tools::PtxImage>> images;
  uint32_t shade = 0x404040;
  for (const InterfaceTexture& e : InterfaceTextures()) {
    images[e.pack].push_back(vorn_tools::MakeSolidPtxImage(e.name, 1, e.width, e.height, shade, 0xFF));
    // Gives the next picture another colour: 0x404040 is followed by 0x4B4743. The mask keeps the
    // sum within 24 bits, and as the step is odd no shade comes back before all 24-bit values are
    // used. A shade hangs on the picture's place in the table, so a row put in the middle
    // recolours those after it.
    shade = (shade + 0x0B0703) & 0xFFFFFF;
  }
  std::map<std::string, vorn_tools::Bytes> packs;
  for (const auto& [pack, list] : images) packs[pack] = vorn_tools::MakePtxPack(list);
  return packs;
}

}  // namespace vorn_test
