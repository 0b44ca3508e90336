#include "CMainMenuProvider.h"
