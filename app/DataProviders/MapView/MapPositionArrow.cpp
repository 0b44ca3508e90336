#include "MapPositionArrow.h"

#include "SettingsItems.h"
#include "cvnCManager.h"
#include "cvnOffRoadGuidanceData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free,
              "the bus callback stores single words without a lock");

namespace {

// Colours of the two halves without a route and with a route on the plain icons.
constexpr uint32_t kIdleLeft = 0x7F7FFF;
constexpr uint32_t kIdleRight = 0x3F3FFF;
constexpr uint32_t kRouteLeft = 0x4979BB;
constexpr uint32_t kRouteRight = 0x003C96;

// Size factor of the icons 0..3 (and 4..7).
constexpr float kSizeFactors[4] = {0.7f, 1.0f, 1.3f, 1.7f};
constexpr int32_t kLastIcon = 7;
constexpr int32_t kFirstPlainIcon = 4;
constexpr float kScale = 0.55f;
// Tip length, half width and base depth at scale 1, pixels.
constexpr float kLength = 91.0f;
constexpr float kHalfWidth = 32.0f;
constexpr float kDepth = 18.0f;
// The shadow's offset, pixels.
constexpr int32_t kShadowX = 1;
constexpr int32_t kShadowY = 2;

constexpr double kTwoPi = 6.283185307179586;

// Into -179..180, whatever the word held.
int32_t HalfTurn(int32_t degrees)
{
    int32_t d = degrees % 360;
    if (d < 0)
        d += 360;
    return d > 180 ? d - 360 : d;
}

uint32_t Rgb(int32_t red, int32_t green, int32_t blue)
{
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
}

// >> on a negative product shifts arithmetically (rounds down), as the colour ramp is made.
constexpr int32_t Shift8(int32_t product) { return product >> 8; }

// The corner P moved inwards onto the bisector of the angle from PQ to PR, so far that it
// lies the border width from both edges.
void InnerCorner(double px, double py, double qx, double qy, double rx, double ry, int32_t* x, int32_t* y)
{
    const double ax = qx - px, ay = qy - py;
    const double bx = rx - px, by = ry - py;
    double angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (angle < 0.0)
        angle += kTwoPi;
    const double half = angle / 2.0;
    const double length = std::hypot(ax, ay);
    const double sine = std::sin(half);
    if (length == 0.0 || std::fabs(sine) < 1e-9) {
        *x = static_cast<int32_t>(px);
        *y = static_cast<int32_t>(py);
        return;
    }
    const double ux = ax / length, uy = ay / length;
    const double cosine = std::cos(half);
    const double distance = PositionArrowUserData::kBorderWidth / sine;
    *x = static_cast<int32_t>(px + (ux * cosine - uy * sine) * distance);
    *y = static_cast<int32_t>(py + (ux * sine + uy * cosine) * distance);
}

}  // namespace

PositionArrowUserData::PositionArrowUserData() : cvnMdShapeUserData(MapDrawKindItem::kGeographic)
{
    for (uint32_t id : {kGuidanceId, kLocationIconId}) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(id))
            Subscribe(producer, id, CVN_DEFAULT_PRIORITY);
    }
}

PositionArrowUserData::~PositionArrowUserData()
{
    // Before the members go: a delivery runs under the producer's lock, which this waits for.
    UnsubscribeAll();
}

cvnDataCallback PositionArrowUserData::GetCallback(uint32_t) { return &PositionArrowUserData::OnData; }

int PositionArrowUserData::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<PositionArrowUserData*>(consumer);
    if (self == nullptr || item == nullptr)
        return 0;
    if (dataId == kGuidanceId) {
        cvnOffRoadGuidanceData_t guidance;
        if (ReadItemRecord(item, guidance))
            self->ApplyBearingToTarget(guidance.bearingToTarget);
    } else if (dataId == kLocationIconId) {
        cvnCSettingValue value;
        if (ReadSettingItem(item, value))
            self->ApplyLocationIcon(value.GetInt());
    }
    return 0;
}

void PositionArrowUserData::ApplyLocationIcon(int32_t value)
{
    if (value >= 0 && value <= kLastIcon)
        m_sizeFactor.store(kSizeFactors[value % kFirstPlainIcon]);
    m_coloured.store(value < kFirstPlainIcon);
    // After the size: a pass that sees the flag sees that size.
    m_rebuild.store(true);
}

PositionArrowUserData::Colours PositionArrowUserData::ArrowColours(bool routeActive, bool coloured,
                                                                    int32_t bearingToTarget, int32_t heading)
{
    if (!routeActive)
        return {kIdleLeft, kIdleRight};
    if (!coloured)
        return {kRouteLeft, kRouteRight};
    // Both into one half turn, then their difference: 350 against 10 is 20 degrees off.
    const int32_t m = std::abs(HalfTurn(HalfTurn(bearingToTarget) - HalfTurn(heading)));
    if (m < 90) {
        const int32_t r = m * 256 / 90;
        return {Rgb(162 + Shift8(93 * r), 214 + Shift8(-19 * r), 97 + Shift8(2 * r)),
                Rgb(111 + Shift8(144 * r), 189 + Shift8(-26 * r), 13 + Shift8(2 * r))};
    }
    const int32_t q = (m - 90) * 256 / 90;
    return {Rgb(255 + Shift8(-20 * q), 195 + Shift8(-62 * q), 99),
            Rgb(255 + Shift8(-34 * q), 163 + Shift8(-105 * q), 15 + Shift8(3 * q))};
}

uint16_t PositionArrowUserData::ToRgb565(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F));
}

void PositionArrowUserData::Build(const Colours& colours)
{
    // The inner corners only for a new size; the outline always with the size they were made for.
    const bool resized = m_rebuild.exchange(false);
    if (resized)
        m_builtFactor = m_sizeFactor.load();
    const float k = m_builtFactor * kScale;
    const auto l = static_cast<int32_t>(kLength * k);
    const auto h = static_cast<int32_t>(kHalfWidth * k);
    const auto d = static_cast<int32_t>(kDepth * k);
    if (resized) {
        Offset tip, left, right, notch;
        // Each corner's neighbours in the order that measures the angle inside the arrow; the
        // notch's are mirrored upwards, which gives the same bisector and distance.
        InnerCorner(0, -l, h, d, -h, d, &tip.x, &tip.y);
        InnerCorner(-h, d, 0, -l, 0, 0, &left.x, &left.y);
        InnerCorner(h, d, 0, 0, 0, -l, &right.x, &right.y);
        InnerCorner(0, 0, -h, -d, h, -d, &notch.x, &notch.y);
        m_inset = {tip, left, notch, tip, right, notch};
    }
    const OverlayShapePoint tip{0, -l, 0};
    const OverlayShapePoint notch{0, 0, 0};
    auto at = [](const Offset& o) { return OverlayShapePoint{o.x, o.y, 0}; };
    // A band of the border width along each half's two outer edges.
    const Outline left = {tip, at(m_inset[0]), at(m_inset[1]), at(m_inset[2]), notch, OverlayShapePoint{-h, d, 0},
                          tip};
    const Outline right = {tip, OverlayShapePoint{h, d, 0}, notch, at(m_inset[5]), at(m_inset[4]), at(m_inset[3]),
                           tip};

    const uint16_t outlineColour = ToRgb565(kOutlineColour);
    m_shapes = {Shape{left, outlineColour}, Shape{right, outlineColour}, Shape{left, ToRgb565(colours.left)},
                Shape{right, ToRgb565(colours.right)}};
    // The notch sits 2/5 of the tip length below the position.
    const int32_t drop = 2 * (l / 5);
    for (int32_t s = 0; s < kShapeCount; ++s) {
        const bool shadow = s < 2;
        for (OverlayShapePoint& p : m_shapes[static_cast<size_t>(s)].vertices) {
            p.x += shadow ? kShadowX : 0;
            p.y += (shadow ? kShadowY : 0) + drop;
        }
    }
    m_shapeCount = kShapeCount;
}

int32_t PositionArrowUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6])
{
    const cvnMdDrawPosition position = DrawPositionOf(home);
    m_anchor[0] = position.latitude;
    m_anchor[1] = position.longitude;
    m_anchor[2] = 0.0;
    if (home != nullptr)
        std::memcpy(&m_anchor[2], home + 4, sizeof(double));
    m_index = 0;

    Build(ArrowColours(m_routeActive, m_coloured.load(), m_bearingToTarget.load(), m_heading));

    // Across the date line the position may lie a turn away from the view's longitudes: a
    // view that wraps (west above east) reaches past 180, and the position goes to whichever
    // of its three readings the view holds.
    const double west = area[0];
    const double north = area[1];
    const double east = area[2] < west ? area[2] + 360.0 : area[2];
    const double south = area[3];
    auto within = [&](double longitude) { return west < longitude && longitude < east; };
    double longitude = m_anchor[1];
    if (!within(longitude)) {
        if (within(longitude + 360.0))
            longitude += 360.0;
        else if (within(longitude - 360.0))
            longitude -= 360.0;
    }
    m_anchor[1] = longitude;
    const double latitude = m_anchor[0];
    if (!(within(longitude) && south < latitude && latitude < north)) {
        m_index = -1;
        return 0;
    }
    m_zoomLevel = zoomLevel;
    return 1;
}

int32_t PositionArrowUserData::Next(OverlayPart* part)
{
    if (part == nullptr || m_index < 0 || m_index >= m_shapeCount)
        return 0;
    const Shape& shape = m_shapes[static_cast<size_t>(m_index)];
    auto& record = static_cast<OverlayPartB&>(*part);
    record.point[0] = m_anchor[1];
    record.point[1] = m_anchor[0];
    record.heading = m_heading;
    record.shape = shape.vertices.data();
    record.shapeCount = kShapeVertices;
    record.colour = shape.colour;
    record.fill = 1;
    record.lineWidth = 1;
    ++m_index;
    return 1;
}

void PositionArrowUserData::Finish() { m_index = -1; }
