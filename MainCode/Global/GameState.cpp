#include "Global/GameState.h"

uint8_t FieldStopFlag = 0;
uint8_t GameOverFlag = 0;
uint32_t FieldKind = 0;

uint32_t ThreadObserverId = 0;
