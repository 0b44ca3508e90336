#include "AlarmClockManager.h"
