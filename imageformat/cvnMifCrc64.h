// CRC-64 of MIF payloads: reflected, polynomial 0xAD93D23594C935A9 (0x95AC9329AC4BC9B5
// reflected), initial value all ones, no final XOR ("123456789" gives 0xCAA717168609F281).
// The writer stores it; readers don't check it.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC of n bytes; its table is built once, on the first call of any thread.
uint64_t cvnMifCrc64(const uint8_t* data, size_t n);
