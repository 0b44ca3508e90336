#include "MediaPointQuery.h"

#include "CoordinateConversions.h"
#include "MediaSettingsImp.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UgdsTrackFormat.h"

#include <utility>

namespace {

using UserDataObjects::UgdsManager;

constexpr qsizetype kMaxSearchChars = 16;
constexpr qsizetype kMaxSortChars = 120;
constexpr qsizetype kMaxQueryChars = 160;
constexpr int kSortByDate = 0;
constexpr int kSortByDistance = 1;
constexpr int kSortByName = 2;

void FillDefaults(MediaPointQuery::Services& s)
{
    if (!s.currentPosition)
        s.currentPosition = [](double& latitude, double& longitude) {
            UgdsManager* manager = UgdsManager::Instance();
            if (manager == nullptr)
                return false;
            TrackPoint point;
            if (!manager->GetCurrentPoint(point))
                return false;
            const UgdsStorePoint_t raw{point.lon, point.lat};
            latitude = RawLatitudeToDegrees(raw);
            longitude = RawLongitudeToDegrees(raw);
            return true;
        };
    if (!s.query)
        s.query = [](const QString& exchangeName, const QString& query) {
            UgdsManager* manager = UgdsManager::Instance();
            return manager != nullptr && manager->Store() != nullptr ? manager->QueryMediaPoints(exchangeName, query) : 0;
        };
    if (!s.release)
        s.release = [](int result) {
            UgdsManager* manager = UgdsManager::Instance();
            if (manager != nullptr && manager->Store() != nullptr)
                manager->ReleaseMediaQuery(result);
        };
}

}  // namespace

QString CurrentMediaPointName()
{
    const UserDataObjects::UgdsManager* store = UserDataObjects::UgdsManager::Instance();
    if (store == nullptr)
        return {};
    TrackPoint point;
    if (!store->GetCurrentPoint(point))
        return {};
    UgdsMediaTag tag;
    tag.lon = point.lon;
    tag.lat = point.lat;
    tag.time = point.time;
    // The elevation is the flags word's upper 24 bits; the point flags of its low byte are not
    // part of it.
    tag.elevation = static_cast<uint32_t>(point.flags) & ~uint32_t {0xFF};
    return store->BuildMediaPointName(tag);
}

void RemoveMediaPointOf(const QString& path, const std::function<void(const QString& path)>& standIn)
{
    if (standIn) {
        standIn(path);
        return;
    }
    if (UserDataObjects::UgdsManager* store = UserDataObjects::UgdsManager::Instance())
        store->DeleteMediaPointByPath(path);
}

MediaPointQuery::MediaPointQuery(Services services) : m_services(std::move(services))
{
    FillDefaults(m_services);
}

MediaPointQuery::~MediaPointQuery()
{
    Close();
}

bool MediaPointQuery::Open(int kind)
{
    QString search;
    int order = kSortByDate;
    {
        MediaSettingsImp settings;
        switch (kind) {
        case 0:
            search = QStringLiteral("PICTURES");
            order = settings.GetPhotoSortBy();
            break;
        case 1:
            search = QStringLiteral("MOVIES");
            order = settings.GetVideoSortBy();
            break;
        case 2:
            search = QStringLiteral("SOUNDS");
            order = settings.GetMemoSortBy();
            break;
        default:
            return false;
        }
    }
    Close();

    bool sorted = true;
    QString sort = QStringLiteral("DATE");
    if (order == kSortByName) {
        sort = QStringLiteral("NAME");
    } else if (order == kSortByDistance) {
        double latitude = 0.0;
        double longitude = 0.0;
        // A position of exactly 0, 0 is the receiver's "none yet".
        if (m_services.currentPosition(latitude, longitude) && (latitude != 0.0 || longitude != 0.0))
            sort = QString::asprintf("NEAREST (%.5f, %.5f)", latitude, longitude);
        else
            sorted = false;
    }
    const QString query = QStringLiteral("SEARCH (%1), SORT_BY (%2)")
                              .arg(search.left(kMaxSearchChars), sort.left(kMaxSortChars))
                              .left(kMaxQueryChars);
    m_result = m_services.query(QString::fromUtf16(kUgdsMediaExchangeName), query);
    return sorted;
}

void MediaPointQuery::Close()
{
    if (m_result == 0)
        return;
    const int result = m_result;
    m_result = 0;
    m_services.release(result);
}
