// What the routing configuration uses of the address and place database. The address
// database implements these; until it is built the tests supply doubles.
#pragma once

#include "INameGroupTable.h"

#include <cstdint>
