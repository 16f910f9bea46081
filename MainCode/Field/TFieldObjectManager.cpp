#include "Field/TFieldObjectManager.h"

#include "Common/vornException.h"
#include "Global/PartialNotice.h"

TFieldObjectManager::TFieldObjectManager(const std::string& mapFileName) : mapFileName(mapFileName) {
  LogPartialOnce("TFieldObjectManager", "no field objects yet; its steps are recorded");
}

uint32_t TFieldObjectManager::SetUpMap(TIMap&, vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>,
                                       vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>) {
  steps.push_back("SetUpMap");
  return 0;
}

void TFieldObjectManager::Update() { ++updateCount; }

void TFieldObjectManager::ElapsePopPoints(uint32_t frames) { steps.push_back("ElapsePopPoints " + std::to_string(frames)); }

void TFieldObjectManager::AddObject(const vornSDK::VTL::smart_ptr<TParticleObject>& object) {
  if (!object) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  LogPartialOnce("TFieldObjectManager::AddObject", "field objects are kept but not attached or updated yet");
  fieldObjects.push_back(object);
}

void TFieldObjectManager::LeaveMap() { steps.push_back("LeaveMap"); }

void TFieldObjectManager::Rest() { steps.push_back("Rest"); }

void TFieldObjectManager::EndExtraRun() { steps.push_back("EndExtraRun"); }

void LoadPopPointTable() { LogPartialOnce("LoadPopPointTable", "no pop points yet; \"PopPoint.tbl\" is not read"); }
