/*
 * Builds the dialog template and the icon in code and registers them under the ids from the
 * header. The tables are constants, the icon's pixels are computed on first use, and a once flag
 * guards the registration.
 */
#include "InstallerResources.h"

#include <platform/resources.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace mendkit {

namespace {

constexpr DWORD ButtonStyle = WS_VISIBLE | WS_TABSTOP;

// The install button and the description have no text here; CInstallDialog fills them in at
// WM_INITDIALOG.
constexpr platform::ResourceControl InstallDialogControls[] = {
    {InstallButtonId, platform::ControlKind::kButton, "", 30, 48, 116, 24, ButtonStyle},
    {GuidePageButtonId, platform::ControlKind::kButton, "基本パックダウンロードサイトを開く", 30, 76, 116, 24,
     ButtonStyle},
    {DescriptionTextId, platform::ControlKind::kText, "", 7, 8, 164, 35, WS_VISIBLE | WS_GROUP},
};

constexpr platform::ResourceDialog Dialogs[] = {
    {InstallDialogTemplateId,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER | DS_MODALFRAME | DS_SETFONT, 0, 0,
     0, 178, 107, "tolvekScenario", "", 9, "ＭＳ Ｐゴシック", InstallDialogControls},
};

constexpr int IconSize = 32;
constexpr std::array<uint32_t, 4> IconPalette = {0x00000000u, 0xFF1E3C78u, 0xFFF0C850u, 0xFFFFFFFFu};

// A framed square with a diagonal band: the installer's mark.
const std::array<uint8_t, IconSize * IconSize>& IconPixels() {
  static const auto pixels = [] {
    std::array<uint8_t, IconSize * IconSize> p{};
    for (int y = 0; y < IconSize; ++y) {
      for (int x = 0; x < IconSize; ++x) {
        // The frame is two pixels wide and wins over the band.
        const bool edge = x < 2 || y < 2 || x >= IconSize - 2 || y >= IconSize - 2;
        // The band is nine pixels wide in a row: at y = 10 it covers x = 6 to 14.
        const bool band = x - y >= -4 && x - y <= 4;
        // Values are indexes into IconPalette, whose entry 0 is not used by any pixel.
        p[y * IconSize + x] = edge ? 3 : (band ? 2 : 1);
      }
    }
    return p;
  }();
  return pixels;
}

}  // namespace

void RegisterInstallerResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Static, so the array outlives this call.
    static const platform::ResourceIcon icons[] = {
        {InstallerIconId, IconSize, IconSize, IconPalette, IconPixels()},
    };
    platform::RegisterResources({Dialogs, icons});
  });
}

}  // namespace mendkit
