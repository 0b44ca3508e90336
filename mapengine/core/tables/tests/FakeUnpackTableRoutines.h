// The map configuration's unpack-table routines over table files described in the test.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

struct FakeUnpackFiles {
    // Header words of the files that exist.
    static inline std::map<std::string, std::array<uint32_t, 7>> files;
    // Loads asked for, by path.
    static inline std::map<std::string, int> loads;

    static void Reset()
    {
        files.clear();
        loads.clear();
    }
};
