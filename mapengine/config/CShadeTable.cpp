#include "CShadeTable.h"

#include "EngFileStream.h"
#include "EngFixedMath.h"
#include "IEngAllocator.h"

#include <cstring>

namespace {

// (-1, -1, 0.2) before normalising: light from the north-west, high above the horizon.
constexpr int32_t kLightX = -0x10000;
constexpr int32_t kLightY = -0x10000;
constexpr int32_t kLightZ = 13107;
constexpr int32_t kShadeScale = 0x7F0000;   // 127 in 16.16

int32_t Gradient(int32_t dz, int32_t d)
{
    const int64_t divisor = static_cast<int64_t>(d) * 16;
    if (divisor == 0) {
        return 0;
    }
    const int64_t g = static_cast<int64_t>(dz) * 256 / divisor;
    return g > INT32_MAX ? INT32_MAX : (g < -INT32_MAX ? -INT32_MAX : static_cast<int32_t>(g));
}

}  // namespace

CShadeTable::CShadeTable(bool build, IEngAllocator* allocator, const char* tablePath) : m_allocator(allocator)
{
    m_light[0] = kLightX;
    m_light[1] = kLightY;
    m_light[2] = kLightZ;
    EngFixNormalize3(m_light);
    if (!build || !AllocateRows()) {
        return;
    }
    if (tablePath != nullptr && tablePath[0] != '\0' && ReadFile(tablePath)) {
        m_fromFile = true;
        return;
    }
    for (int32_t r = 0; r < kSide; ++r) {
        for (int32_t c = 0; c < kSide; ++c) {
            m_rows[r][c] = ComputeShade(r - kHalf, c - kHalf);
        }
    }
}

CShadeTable::~CShadeTable()
{
    FreeRows();
}

bool CShadeTable::AllocateRows()
{
    if (m_allocator == nullptr) {
        return false;
    }
    m_rows = static_cast<uint8_t**>(m_allocator->Alloc(sizeof(uint8_t*) * kSide));
    if (m_rows == nullptr) {
        return false;
    }
    std::memset(m_rows, 0, sizeof(uint8_t*) * kSide);
    for (int32_t r = 0; r < kSide; ++r) {
        m_rows[r] = static_cast<uint8_t*>(m_allocator->Alloc(kSide));
        if (m_rows[r] == nullptr) {
            FreeRows();
            return false;
        }
    }
    return true;
}

void CShadeTable::FreeRows()
{
    if (m_rows == nullptr) {
        return;
    }
    for (int32_t r = 0; r < kSide; ++r) {
        if (m_rows[r] != nullptr) {
            m_allocator->Free(m_rows[r]);
        }
    }
    m_allocator->Free(m_rows);
    m_rows = nullptr;
}

// The whole table or nothing: a short file would leave rows unset.
bool CShadeTable::ReadFile(const char* path)
{
    CEngineStream stream;
    if (EngFileOpen(path, &stream) == 0 || EngFileMap(&stream) == 0) {
        return false;
    }
    bool ok = EngFileSeek(&stream, 2, 0) >= kFileSize;
    for (int32_t r = 0; ok && r < kSide; ++r) {
        ok = EngFileReadExact(&stream, 0, kFileHeader + r * kSide, kSide, m_rows[r]) == kSide;
    }
    EngFileClose(&stream);
    return ok;
}

uint8_t CShadeTable::ComputeShade(int32_t g1, int32_t g2) const
{
    const int32_t a = static_cast<int32_t>(static_cast<uint32_t>(g1) << kGradientShift);
    const int32_t b = static_cast<int32_t>(static_cast<uint32_t>(g2) << kGradientShift);
    // Steep gradients wrap as the 32-bit arithmetic does; the sums must not overflow.
    auto cut = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); };
    const int32_t norm = EngFixSqrt(cut(static_cast<int64_t>(EngFixMul(b, b)) + EngFixMul(a, a) + kFixOne));
    const int32_t f = cut(static_cast<int64_t>(EngFixMul(m_light[1], cut(-static_cast<int64_t>(b)))) +
                          EngFixMul(m_light[0], cut(-static_cast<int64_t>(a))) + EngFixMul(m_light[2], kFixOne));
    const int32_t cosine = EngFixDiv(f, norm);
    const int64_t shade = ((static_cast<int64_t>(cosine) + kFixOne) * kShadeScale) >> 16;
    return static_cast<uint8_t>((shade >> 16) & 0xFF);
}

uint8_t CShadeTable::Lookup(int32_t dz1, int32_t d1, int32_t dz2, int32_t d2)
{
    const int32_t g1 = Gradient(dz1, d1);
    const int32_t g2 = Gradient(dz2, d2);
    if (m_rows != nullptr && g1 > -kHalf && g1 < kHalf && g2 > -kHalf && g2 < kHalf) {
        return m_rows[g1 + kHalf][g2 + kHalf];
    }
    ++m_misses;
    return ComputeShade(g1, g2);
}
