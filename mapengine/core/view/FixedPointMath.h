// Integer helpers of the fixed-point grid path.
#pragma once

#include <cstdint>

#include "FixedPoint.h"

// Leading zero bits of the 32-bit unsigned truncation of |v|: 32 for 0, 0 for magnitudes
// that need more than 32 bits.
int LeadingZeroBits(double v);

// 0 when n times the fixed-point value fits below 0x7FFFFFFF in the fixed form, else 1.
int FixedMulOverflows(const FixedPoint& value, uint32_t n);
