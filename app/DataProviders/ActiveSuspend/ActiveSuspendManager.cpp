#include "ActiveSuspendManager.h"
