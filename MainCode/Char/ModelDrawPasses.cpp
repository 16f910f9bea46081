/*
 * Makes a new pass object on each call; part and alpha passes are built alike, with the same class
 * and pass id.
 */
#include "Char/ModelDrawPasses.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

VTL::smart_ptr<CDrawPass> CreatePartPass() { return VTL::smart_ptr<CDrawPass>(new CModulateMorphPass(ModelPassId)); }

VTL::smart_ptr<CDrawPass> CreateAlphaPass() { return VTL::smart_ptr<CDrawPass>(new CModulateMorphPass(ModelPassId)); }

VTL::smart_ptr<CDrawPass> CreateWeaponPass() { return VTL::smart_ptr<CDrawPass>(new CModulatePass); }
