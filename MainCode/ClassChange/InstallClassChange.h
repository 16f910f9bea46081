// Files the class change and the learned skills as the storage keeper's
// services (Storage/BarnServices.h).
#pragma once

void InstallClassChange();
