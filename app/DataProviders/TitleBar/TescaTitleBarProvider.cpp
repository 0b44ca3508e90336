#include "TescaTitleBarProvider.h"
