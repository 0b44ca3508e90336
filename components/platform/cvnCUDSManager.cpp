#include "cvnCUDSManager.h"

int cvnCUDSManager::Init() { return 0; }

int cvnCUDSManager::Shutdown() { return 0; }
