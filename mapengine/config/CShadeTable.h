// The shade of a terrain slope under a fixed light from the north-west, looked up in a
// 200 x 200 table of the two height gradients (-100 .. 99 each) that is read from the shading
// table file or computed. Gradients outside the table are computed each time.
#pragma once

#include <cstdint>

class IEngAllocator;

class CShadeTable {
public:
    static constexpr int32_t kSide = 200;
    static constexpr int32_t kHalf = 100;
    static constexpr int32_t kFileHeader = 4;
    static constexpr int32_t kFileSize = kFileHeader + kSide * kSide;   // 40004
    static constexpr int kGradientShift = 12;

    // Without the build flag no table is kept. A table file that cannot be opened or holds
    // fewer than kFileSize bytes is not used: the table is computed.
    CShadeTable(bool build, IEngAllocator* allocator, const char* tablePath);
    virtual ~CShadeTable();
    CShadeTable(const CShadeTable&) = delete;
    CShadeTable& operator=(const CShadeTable&) = delete;

    // The shade for the gradients 16 x dz1 / d1 and 16 x dz2 / d2; a distance of 0 counts as
    // flat ground.
    virtual uint8_t Lookup(int32_t dz1, int32_t d1, int32_t dz2, int32_t d2);

    uint8_t ComputeShade(int32_t g1, int32_t g2) const;

    bool HasTable() const { return m_rows != nullptr; }
    bool IsFromFile() const { return m_fromFile; }
    const int32_t* Light() const { return m_light; }
    uint32_t Misses() const { return m_misses; }
    void ResetMisses() { m_misses = 0; }

private:
    bool AllocateRows();
    void FreeRows();
    bool ReadFile(const char* path);

    IEngAllocator* m_allocator;
    uint8_t** m_rows = nullptr;
    int32_t m_light[3] = {0, 0, 0};
    uint32_t m_misses = 0;
    bool m_fromFile = false;
};
