#include "CCoordSystem.h"

#include <new>

CCoordinateSystem* CCoordSystem::Clone() const { return new (std::nothrow) CCoordSystem(k, scale); }
