// Fixed record kinds of the engine pool: a request names a kind and a count, the kind fixes
// the record size. Kinds 3 (record decoders) and 4 (decoder operation slots) come from the
// hooked route, the others from the plain engine pool; every block is zeroed.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest block a kind request may make; larger ones are refused (null).
constexpr size_t kEngPoolKindLimit = 0xFFFF;

constexpr int kPoolKindRecordDecoder = 3;
constexpr int kPoolKindDecoderSlot = 4;

// Bytes of one record of a kind; 0 for an unknown kind.
size_t EngPoolKindSize(int kind);
// count records of the kind, zeroed. Null when memory runs out or count x size passes the
// limit (an unknown kind has records of 0 bytes and gets the pool's smallest block).
void* EngPoolAllocKind(int kind, size_t count);
void EngPoolFreeKind(int kind, void* pointer);
