#include "LumoUtilities.h"

#include "CBarometerHistory.h"

void CreateLumoUtilities() { GetBarometerHistory(); }

void ReleaseLumoUtilities() { DestroyBarometerHistory(); }
