#include "CGotoRoutePtListProvider.h"
