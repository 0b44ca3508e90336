#include "ObjectCreationWarnings.h"
