#include "RouteStateListener.h"
