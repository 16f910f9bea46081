#include "Global/SharedServices.h"

uint32_t GameFontId = 0;
