// The storage keeper's "スキル" and "ｸﾗｽﾁｪﾝｼﾞ" options lead into services the
// class change library builds; it files their first states here at start-up,
// so the storage library links none of it. Each is a free function over the
// menu, run once a frame as the menu's state (TBarnMenu::EnterService hands
// over to another); a service ends by sliding the top menu's options back to
// where they rest and storing TBarnMenu::SelectTopMenu with `cursor` on its
// option (1 the skills, 2 the class change). An option whose service is not
// filed takes the decide sound and nothing else.
#pragma once

#include "Storage/TBarnMenu.h"

struct TBarnServices {
  TBarnMenu::ServiceState openSkills = nullptr;
  TBarnMenu::ServiceState openClassChange = nullptr;
};
extern TBarnServices BarnServices;
