/*
 * Defines the one hook table, its hooks null until installed.
 */
#include "Loop/FieldLoopServices.h"

TFieldLoopServices FieldLoopServices;
