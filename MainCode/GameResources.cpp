/*
 * Hands a fixed table of numbered strings to the platform layer.
 */
#include "GameResources.h"

#include <platform/string_resources.h>

namespace {

constexpr platform::ResourceString Strings[] = {
    {1, "1"},
    {2, "～ 砂塵に眠る剣 ～"},
    {3, "1"},
};

}  // namespace

void RegisterGameResources() { platform::RegisterStringTable(Strings); }
