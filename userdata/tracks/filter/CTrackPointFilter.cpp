#include "CTrackPointFilter.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// 2872.96 = 53.6²: squared metres to squared longitude units.
constexpr double kUnitsPerMetreSquared = 2872.96;
constexpr int kNoTurn = -131072;

// Entry i = floor(65536 cos(i × 90° / 4096)), at most 65535.
const std::array<uint16_t, 4096>& CosineTable()
{
    static const std::array<uint16_t, 4096> table = [] {
        std::array<uint16_t, 4096> t{};
        for (int i = 0; i < 4096; ++i) {
            const double c = std::floor(65536.0 * std::cos(i * M_PI / 8192.0));
            t[i] = static_cast<uint16_t>(c > 65535.0 ? 65535.0 : c);
        }
        return t;
    }();
    return table;
}

uint32_t CosineOfSteps(uint32_t i)
{
    if (i == 0)
        return 65535;
    if (i >= 4096)
        return 0;
    return CosineTable()[i];
}

}  // namespace

namespace TrackPointFilter {

uint32_t LatitudeCosine(uint32_t y1, uint32_t y2)
{
    const int32_t i = static_cast<int32_t>(((static_cast<uint64_t>(y1) + y2) >> 19) & 0x1FFF);
    return CosineOfSteps(static_cast<uint32_t>(std::abs(4096 - i)));
}

int AngleCosine(int angle)
{
    if (angle < 0 || angle > 179)
        return kNoTurn;
    const int j = angle * 4096 / 90;
    if (j == 0)
        return 65535;
    if (j < 4096)
        return CosineTable()[j];
    if (j == 4096)
        return 0;
    return -static_cast<int>(CosineTable()[8192 - j]);
}

}  // namespace TrackPointFilter

uint32_t IntegerSqrt(uint64_t value)
{
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
    if (r > 0xFFFFFFFFull)
        r = 0xFFFFFFFFull;
    while (r > 0 && r * r > value)
        --r;
    while (r < 0xFFFFFFFFull && (r + 1) * (r + 1) <= value)
        ++r;
    // Nearest: up when value lies past r² + r + 1/4.
    if (value - r * r > r && r < 0xFFFFFFFFull)
        ++r;
    return static_cast<uint32_t>(r);
}

uint64_t CTrackPointFilter::Squared(float metres)
{
    const float square = metres * metres;
    const double units = static_cast<double>(square) * kUnitsPerMetreSquared;
    if (!(units > 0.0))
        return 0;
    if (units >= 1.8e19)
        return UINT64_MAX;
    return static_cast<uint64_t>(units);
}

void CTrackPointFilter::SetAngle(int angle)
{
    turnCosine_ = TrackPointFilter::AngleCosine(angle);
}

void CTrackPointFilter::Init(int angle, float minimumMetres)
{
    maximumSquared_ = 0;
    last_ = {};
    lastValue_ = 0;
    lastIndex_ = 0;
    previous_ = {};
    reference_ = {};
    state_ = 1;
    SetAngle(angle);
    minimumSquared_ = Squared(minimumMetres);
}

void CTrackPointFilter::SetThresholds(float angle, float minimumMetres, float maximumMetres)
{
    maximumSquared_ = Squared(maximumMetres);
    SetAngle(std::isfinite(angle) && std::fabs(angle) < 1e6f ? static_cast<int>(angle) : -1);
    minimumSquared_ = Squared(minimumMetres);
}

void CTrackPointFilter::Start(const Point& point, int value)
{
    last_ = point;
    lastValue_ = value;
    state_ = 1;
    previous_ = {};
    reference_ = {};
    lastIndex_ = -1;
}

bool CTrackPointFilter::FilterRecord(Record& record)
{
    Point p{record.x, record.y};
    int value = record.value;
    if (!Filter(p, nullptr, &value))
        return false;
    record = {p.x, p.y, value};
    return true;
}

bool CTrackPointFilter::Filter(Point& point, int* index, int* value)
{
    if (state_ <= 0)
        return false;
    const Point entry = point;
    const int t = index != nullptr ? *index : -1;
    const int v = value != nullptr ? *value : 0;
    const uint64_t dy = (last_.y > entry.y ? last_.y - entry.y : entry.y - last_.y) / 2;
    const uint32_t c = TrackPointFilter::LatitudeCosine(entry.y, last_.y);
    uint64_t dx = last_.x > entry.x ? last_.x - entry.x : entry.x - last_.x;
    // Going the short way round the date line turns the step's direction round too, or a
    // straight line across 180° would look like a U-turn.
    bool westward = last_.x < entry.x;
    if (dx >= 0x40000000) {
        dx = dx <= 0x7FFFFFFF ? 0x7FFFFFFF - dx : 0;
        westward = !westward;
    }
    dx = (c * dx) >> 16;
    const uint64_t d2 = dx * dx + dy * dy;
    if (d2 < minimumSquared_)
        return false;
    const int64_t r = IntegerSqrt(d2);
    // The step points from the new point back to the last one.
    const Step s{westward ? -static_cast<int64_t>(dx) : static_cast<int64_t>(dx),
                 last_.y < entry.y ? -static_cast<int64_t>(dy) : static_cast<int64_t>(dy), r};
    bool keep = false;
    if (state_ == 1) {
        state_ = 2;
        reference_ = s;
    } else {
        const int64_t a = (r * turnCosine_) >> 16;
        const bool straight = s.dx * previous_.dx + s.dy * previous_.dy >= previous_.length * a &&
                              s.dx * reference_.dx + s.dy * reference_.dy >= reference_.length * a &&
                              (maximumSquared_ == 0 || d2 <= maximumSquared_);
        if (!straight) {
            keep = true;
            if (index != nullptr)
                *index = lastIndex_;
            else
                point = last_;
            if (value != nullptr)
                *value = lastValue_;
            reference_ = previous_;
        }
    }
    previous_ = s;
    last_ = entry;
    lastIndex_ = t;
    lastValue_ = v;
    return keep;
}

void SinCosWholeDegree(double angle, double* sine, double* cosine)
{
    static const std::array<double, 91> table = [] {
        std::array<double, 91> t{};
        for (int i = 0; i <= 90; ++i)
            t[i] = std::sin(i * M_PI / 180.0);
        t[0] = 0.0;
        t[90] = 1.0;
        return t;
    }();
    const double s = angle < 0 ? -1.0 : 1.0;
    const double magnitude = std::fabs(angle * 57.29577951308232) + 0.5;
    const float narrowed = magnitude < 1e9 ? static_cast<float>(magnitude) : 0.0f;
    int e = static_cast<int>(narrowed) % 360;
    double sineSign = 1.0, cosineSign = 1.0;
    if (e >= 91) {
        cosineSign = e < 270 ? -1.0 : 1.0;
        if (e < 181) {
            e = 180 - e;
        } else {
            e = e > 270 ? 360 - e : e - 180;
            sineSign = -1.0;
        }
    }
    if (sine != nullptr)
        *sine = table[e] * s * sineSign;
    if (cosine != nullptr)
        *cosine = table[90 - e] * cosineSign;
}
