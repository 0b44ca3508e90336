#include "CPlayTrackProvider.h"

#include "CSunMoonCalculator.h"
#include "CoordinateConversions.h"
#include "ExecMessageBoxFlow.h"
#include "ProductConfig.h"
#include "UgdsApi.h"
#include "cvnHost.h"

#include <QVariant>

#include <cmath>
#include <cstring>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint8_t kMediaFlag = 0x01;
constexpr size_t kStoredPointBytes = 16;
// Segments slower than this, in metres per second, are passed over.
constexpr double kSlowestSpeed = 0.5;
// The marker takes the next point this close to it, metres.
constexpr double kArrivalMetres = 0.5;

// The index of a media item's point; -1 when its text is no index.
int PointIndexOf(const PlayTrackMedia& media)
{
    bool ok = false;
    const int index = media.pointIndex.trimmed().toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

}  // namespace

std::function<bool(double& longitude, double& latitude)> ReplayPositionSourceOf(IPlayTrackManager* manager)
{
    return [manager](double& longitude, double& latitude) {
        return manager != nullptr && manager->GetCurrentPosition(latitude, longitude);
    };
}

CPlayTrackProvider::CPlayTrackProvider(UgdsApi* store, const PlayTrackObject& track) : m_store(store)
{
    Start(track, 0);
}

CPlayTrackProvider::~CPlayTrackProvider() = default;

void CPlayTrackProvider::SetMessageBoxCallForTest(MessageBoxCall call) { m_messageBox = std::move(call); }

bool CPlayTrackProvider::LoadPoint(int index, Point& point)
{
    if (m_store == nullptr || index < 0 || index > m_lastIndex)
        return false;
    // The store's 16-byte point: x, y, time, then flags (bits 0-7) and elevation (8-31).
    alignas(8) unsigned char raw[kStoredPointBytes] = {};
    if (m_store->TRK_ReadTrackPoints(m_trackId, index, 1, reinterpret_cast<TrackPoint*>(raw)) != 1)
        return false;
    uint32_t words[3] = {};
    int32_t word = 0;
    std::memcpy(words, raw, sizeof words);
    std::memcpy(&word, raw + sizeof words, sizeof word);
    const UgdsStorePoint_t position{words[0], words[1]};
    point.longitude = RawLongitudeToDegrees(position) * kRadiansPerDegree;
    point.latitude = RawLatitudeToDegrees(position) * kRadiansPerDegree;
    // The elevation in 1/256 m, signed.
    point.elevation = static_cast<double>(word >> 8) / 256.0;
    point.time = words[2];
    point.flags = static_cast<uint8_t>(word & 0xFF);
    return true;
}

bool CPlayTrackProvider::Start(const PlayTrackObject& track, int startIndex)
{
    m_trackId = track.id;
    m_media = track.media;
    const int count = m_store != nullptr ? m_store->TRK_ReadTrackPoints(m_trackId, 0, 0, nullptr) : 0;
    m_lastIndex = count - 1;

    m_lowestMediaIndex = -1;
    m_highestMediaIndex = -1;
    if (m_media != nullptr) {
        // Items whose text is no index belong to no point.
        for (const PlayTrackMedia& media : *m_media) {
            const int index = PointIndexOf(media);
            if (index < 0)
                continue;
            m_lowestMediaIndex = m_lowestMediaIndex < 0 ? index : std::min(m_lowestMediaIndex, index);
            m_highestMediaIndex = std::max(m_highestMediaIndex, index);
        }
    }

    m_paused = false;
    m_travelled = 0.0;
    m_current = Point{};
    m_next = Point{};
    m_currentIndex = m_nextIndex = 0;
    m_lastUpdateTick = m_segmentStartTick = 0;
    m_shownMediaIndex = -1;
    if (startIndex < 0 || startIndex >= m_lastIndex || m_store == nullptr) {
        // Nothing to play: the first position request reports the end.
        m_currentIndex = m_nextIndex = std::max(m_lastIndex, 0);
        return false;
    }
    m_currentIndex = m_nextIndex = startIndex;
    if (!LoadPoint(m_nextIndex, m_next)) {
        m_lastIndex = m_currentIndex;
        return false;
    }
    return Advance();
}

bool CPlayTrackProvider::HasUnshownMedia() const
{
    return m_shownMediaIndex != m_currentIndex && (m_current.flags & kMediaFlag) != 0;
}

bool CPlayTrackProvider::Advance()
{
    for (;;) {
        if (m_currentIndex >= m_lastIndex)
            return false;
        // The media of the point reached are shown before the marker moves on.
        if (ProductConfig::HasMedia() && HasUnshownMedia())
            return false;
        m_current = m_next;
        m_currentIndex = m_nextIndex;
        ++m_nextIndex;
        Point next;
        if (!LoadPoint(m_nextIndex, next)) {
            // The replay ends at the last point that could be read.
            m_lastIndex = m_currentIndex;
            return false;
        }
        m_next = next;
        m_segmentLength = SphereDistance(m_current.latitude, m_current.longitude, m_next.latitude, m_next.longitude);
        const int64_t seconds = static_cast<int64_t>(m_next.time) - static_cast<int64_t>(m_current.time);
        m_segmentSpeed = seconds > 0 ? m_segmentLength / static_cast<double>(seconds) : 0.0;
        const bool passOver = (m_next.flags & kMediaFlag) == 0 &&
                              (m_segmentSpeed < kSlowestSpeed || m_segmentLength <= 0.0 ||
                               m_segmentLength < m_segmentSpeed);
        if (!passOver)
            break;
    }
    m_travelled = 0.0;
    m_deltaLongitude = m_next.longitude - m_current.longitude;
    m_deltaLatitude = m_next.latitude - m_current.latitude;
    m_segmentStartTick = m_lastUpdateTick = cvnHost::TickCount();
    return true;
}

bool CPlayTrackProvider::GetCurrentPosition(double& latitude, double& longitude)
{
    if (m_store == nullptr)
        return false;
    if (ProductConfig::HasMedia() && HasUnshownMedia()) {
        QStringList files;
        if (m_media != nullptr) {
            for (const PlayTrackMedia& media : *m_media) {
                if (PointIndexOf(media) == m_currentIndex)
                    files << media.path;
            }
        }
        // A point marked for media that the list does not hold has nothing to show; were it
        // left unshown the marker could never leave it.
        m_shownMediaIndex = m_currentIndex;
        if (!files.isEmpty()) {
            emit SrartPlayTrackMediaSignal(files);
            latitude = m_current.latitude * kDegreesPerRadian;
            longitude = m_current.longitude * kDegreesPerRadian;
            m_paused = true;
            return true;
        }
    }
    if (m_paused)
        return false;
    if (m_currentIndex >= m_lastIndex) {
        ShowEndOfTrack();
        m_paused = true;
        return false;
    }
    const uint32_t now = cvnHost::TickCount();
    if (m_lastUpdateTick > 0)
        m_travelled += static_cast<double>(now - m_lastUpdateTick) * 0.001 * m_speedFactor * m_segmentSpeed;
    double lat = 0.0;
    double lon = 0.0;
    if (m_current.time == m_next.time || m_travelled >= m_segmentLength - kArrivalMetres) {
        lat = m_next.latitude;
        lon = m_next.longitude;
        Advance();
    } else {
        // The length is above the distance travelled here, so above 0.
        const double r = m_travelled / m_segmentLength;
        lat = m_current.latitude + r * m_deltaLatitude;
        lon = m_current.longitude + r * m_deltaLongitude;
    }
    m_lastUpdateTick = now;
    latitude = lat * kDegreesPerRadian;
    longitude = lon * kDegreesPerRadian;
    return true;
}

void CPlayTrackProvider::ShowEndOfTrack()
{
    const QString text = tr("End of Track");
    const QString title = QStringLiteral("Info");
    const char* slot = "1OnEndOfPlayTrack(int)";
    if (m_messageBox)
        m_messageBox(text, title, kEndOfTrackButtons, this, slot);
    else
        ExecMessageBoxFlow(text, title, kEndOfTrackButtons, QString(), this, slot, QVariant(), 0);
}

void CPlayTrackProvider::OnEndOfPlayTrack(int) { emit EndOfTrackSignal(); }

void CPlayTrackProvider::SetSpeedFactor(double factor)
{
    // A factor that is no positive number would stop or spoil the travel.
    if (std::isfinite(factor) && factor > 0.0)
        m_speedFactor = factor;
}

void CPlayTrackProvider::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_lastUpdateTick = cvnHost::TickCount();
}

bool CPlayTrackProvider::JumpToMediaPoint(bool forward)
{
    const int c = m_currentIndex;
    int i = c + 1;
    if (!forward) {
        i = c > 0 ? c - 1 : 0;
        // "Previous" first goes back to the start of the point the marker left.
        if (m_travelled != 0.0 && c > 0)
            i += 1;
    }
    const int step = forward ? 1 : -1;
    Point point;
    for (; i >= 0 && i <= m_lastIndex; i += step) {
        if (LoadPoint(i, point) && (point.flags & kMediaFlag) != 0)
            break;
    }
    if (i < 0 || i > m_lastIndex)
        return false;
    m_currentIndex = m_nextIndex = i;
    m_current = m_next = point;
    m_segmentSpeed = 0.0;
    m_travelled = 0.0;
    m_deltaLongitude = m_deltaLatitude = 0.0;
    m_segmentStartTick = m_lastUpdateTick = cvnHost::TickCount();
    m_shownMediaIndex = -1;
    return true;
}

bool CPlayTrackProvider::HasNextMediaPoint()
{
    return m_media != nullptr && !m_media->empty() && m_currentIndex < m_highestMediaIndex;
}

bool CPlayTrackProvider::HasPrevMediaPoint()
{
    if (m_media == nullptr || m_media->empty())
        return false;
    if (m_travelled == 0.0 && m_shownMediaIndex != m_currentIndex)
        return m_lowestMediaIndex < m_currentIndex;
    return m_currentIndex >= m_lowestMediaIndex;
}

void CPlayTrackProvider::ConnectPlayTrackMedia(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return;
    disconnect(this, SIGNAL(SrartPlayTrackMediaSignal(QStringList&)), receiver, slot);
    connect(this, SIGNAL(SrartPlayTrackMediaSignal(QStringList&)), receiver, slot);
}

void CPlayTrackProvider::ConnectEndOfTrack(QObject* receiver, const char* slot)
{
    if (receiver == nullptr || slot == nullptr)
        return;
    disconnect(this, SIGNAL(EndOfTrackSignal()), receiver, slot);
    connect(this, SIGNAL(EndOfTrackSignal()), receiver, slot);
}
