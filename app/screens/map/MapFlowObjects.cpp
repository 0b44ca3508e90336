// The map flow's picking, pop-ups and object commands.
#include "MapFlowMngr.h"
