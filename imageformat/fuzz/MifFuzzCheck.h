// A failed check of a fuzzer stops it with the input that caused it.
#pragma once

namespace cvnMifFuzz {

inline void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace cvnMifFuzz
