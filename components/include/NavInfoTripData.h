// The navigation-information component's name for the trip record it publishes.
#pragma once

#include "cvnTripRecord.h"

using NavInfoTripData = cvnTripRecord;
