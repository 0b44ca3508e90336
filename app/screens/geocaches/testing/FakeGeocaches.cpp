#include "FakeGeocaches.h"

#include "CPositionInfo.h"
#include "cvnGeodesy.h"

#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace GeocacheTesting {

using UserDataObjects::PositionRecord;
using UserDataObjects::PositionRelation;

namespace {

int32_t MicroDegrees(double degrees)
{
    return static_cast<int32_t>(std::lround(degrees * 1e6));
}

const char* const kSortKeys[] = {"", "NEAREST(%1, %2)", "DATE", "TYPE", "NAME", "GC_ID", "FAV_POINTS"};

}  // namespace

PositionRelation FakePositionSource::GetCurrentPosition(const PositionRecord& to)
{
    return GetRelation(PositionRecord{latitude, longitude, -9999.0}, to);
}

PositionRelation FakePositionSource::GetRelation(const PositionRecord& from, const PositionRecord& to)
{
    ++relations;
    PositionRelation out;
    out.from = from;
    const cvnMicroDegPoint start{MicroDegrees(from.longitude), MicroDegrees(from.latitude)};
    const cvnMicroDegPoint end{MicroDegrees(to.longitude), MicroDegrees(to.latitude)};
    double bearing = 0.0;
    out.distance = cvnGeoInverseMicroDeg(start, end, &bearing, nullptr, 1);
    out.bearing = bearing;
    out.flag = moving ? 1 : 0;
    return out;
}

FakeGeocache::FakeGeocache(const GeocacheFields& f, FakePositionSource* source) : fields(f), m_source(source) {}

QPixmap FakeGeocache::GetIcon(int width, int height)
{
    ++iconRequests;
    if (m_icon.isNull() || m_icon.width() != width || m_icon.height() != height) {
        m_icon = QPixmap(width, height);
        m_icon.fill(Qt::transparent);
        QPainter painter(&m_icon);
        painter.setBrush(fields.iconColour);
        painter.setPen(Qt::black);
        painter.drawRoundedRect(1, 1, width - 3, height - 3, 6, 6);
    }
    return m_icon;
}

QSharedPointer<UserDataObjects::CPositionInfo> FakeGeocache::GetPositionInfo()
{
    ++positionRequests;
    if (m_position.isNull()) {
        m_position = QSharedPointer<UserDataObjects::CPositionInfo>::create(
            m_source, m_source, dynamic_cast<UnitFormatter*>(GetUnitFormatter()));
        m_position->SetObjectPosition(PositionRecord{fields.latitude, fields.longitude, fields.altitude});
        m_position->SetFollow(true);
        m_position->Update();
    } else if (m_stale) {
        m_position->Update();
    }
    m_stale = false;
    return m_position;
}

UserDataObjects::UdoPosition FakeGeocache::GetPosition()
{
    return UserDataObjects::UdoPosition{fields.longitude, fields.latitude, fields.altitude};
}

void FakeGeocache::SetPosition(double latitude, double longitude, double altitude)
{
    fields.latitude = latitude;
    fields.longitude = longitude;
    fields.altitude = altitude;
    if (m_position) {
        m_position->SetObjectPosition(PositionRecord{latitude, longitude, altitude});
        m_position->Update();
    }
}

FakeGeocacheList::FakeGeocacheList(int count, Maker maker, FakePositionSource* source, int cacheSize)
    : m_count(count), m_maker(std::move(maker)), m_source(source)
{
    m_cache.setMaxCost(cacheSize);
}

FakeGeocachePtr FakeGeocacheList::Make(int index)
{
    ++created;
    GeocacheFields fields = m_maker ? m_maker(index) : DefaultFields(index);
    auto object = FakeGeocachePtr::create(fields, m_source);
    m_living.append(object.toWeakRef());
    if (m_living.size() > 64)
        m_living.removeIf([](const QWeakPointer<FakeGeocache>& p) { return p.isNull(); });
    return object;
}

IGeocacheInfoPtr FakeGeocacheList::GetItem(int index)
{
    ++requests;
    if (index < 0 || index >= m_count)
        return {};
    if (auto pinned = m_pinned.find(index); pinned != m_pinned.end())
        return pinned->second;
    if (FakeGeocachePtr* kept = m_cache.object(index))
        return *kept;
    FakeGeocachePtr object = Make(index);
    if (m_cache.maxCost() > 0)
        m_cache.insert(index, new FakeGeocachePtr(object));
    return object;
}

bool FakeGeocacheList::SetQuery(const QString& queryText)
{
    query = queryText;
    m_cache.clear();
    emit ListChangeNotify();
    return true;
}

UserDataObjects::UdoID_t FakeGeocacheList::GetID(int index)
{
    return index >= 0 && index < m_count ? DefaultFields(index).id : 0;
}

bool FakeGeocacheList::GetIDs(std::vector<UserDataObjects::UdoID_t>& ids)
{
    ids.clear();
    for (int i = 0; i < m_count; ++i)
        ids.push_back(GetID(i));
    return true;
}

bool FakeGeocacheList::ConnectListChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && static_cast<bool>(connect(this, SIGNAL(ListChangeNotify()), receiver, member));
}

bool FakeGeocacheList::DisconnectListChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && disconnect(this, SIGNAL(ListChangeNotify()), receiver, member);
}

void FakeGeocacheList::SetCountSilently(int count)
{
    m_count = count < 0 ? 0 : count;
    m_cache.clear();
    for (auto it = m_pinned.begin(); it != m_pinned.end();)
        it = it->first >= m_count ? m_pinned.erase(it) : std::next(it);
}

void FakeGeocacheList::SetCount(int count)
{
    SetCountSilently(count);
    emit ListChangeNotify();
}

FakeGeocachePtr FakeGeocacheList::Pin(int index)
{
    if (index < 0 || index >= m_count)
        return {};
    if (auto pinned = m_pinned.find(index); pinned != m_pinned.end())
        return pinned->second;
    FakeGeocachePtr object;
    if (FakeGeocachePtr* kept = m_cache.object(index))
        object = *kept;
    else
        object = Make(index);
    m_pinned[index] = object;
    return object;
}

void FakeGeocacheList::MarkPositionsStale()
{
    for (const QWeakPointer<FakeGeocache>& weak : std::as_const(m_living))
        if (FakeGeocachePtr object = weak.toStrongRef())
            object->MarkPositionStale();
}

void FakeGeocachesDataManager::MoveTo(double latitude, double longitude)
{
    m_source->latitude = latitude;
    m_source->longitude = longitude;
    NotifyPositionChanged();
}

void FakeGeocachesDataManager::NotifyPositionChanged()
{
    if (list)
        list->MarkPositionsStale();
    emit PointInfoChanged();
}

Geocaches::IGeocacheInfoListPtr FakeGeocachesDataManager::CreateList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    if (!list)
        list = QSharedPointer<FakeGeocacheList>::create(0, FakeGeocacheList::Maker(), m_source);
    list->query = queryText;
    return list;
}

Geocaches::IGeocachePtr FakeGeocachesDataManager::CreateObject()
{
    GeocacheFields fields;
    fields.id = 0;
    fields.code = QStringLiteral("CV1");
    fields.name = QStringLiteral("NewGC1");
    fields.latitude = m_source->latitude;
    fields.longitude = m_source->longitude;
    return FakeGeocachePtr::create(fields, m_source);
}

bool FakeGeocachesDataManager::ConnectPointInfoChanged(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || !connect(this, SIGNAL(PointInfoChanged()), receiver, member))
        return false;
    ++positionConnections;
    return true;
}

bool FakeGeocachesDataManager::DisconnectPointInfoChanged(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || !disconnect(this, SIGNAL(PointInfoChanged()), receiver, member))
        return false;
    --positionConnections;
    return true;
}

void FakeGeocachesSSManager::Reset()
{
    ++resets;
    sort = Geocaches::SortNearest;
    favoritesOnly = false;
    types = Geocaches::kAllTypes;
    sizes = Geocaches::kAllSizes;
    statuses = Geocaches::kAllStatuses;
    difficulty = Geocaches::kAllRatings;
    terrain = Geocaches::kAllRatings;
}

QString FakeGeocachesSSManager::GetChildWaypointsQuery(const QString& code)
{
    return QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"%1\")").arg(code);
}

bool FakeGeocachesSSManager::BuildQuery(QString& out)
{
    out.clear();
    if (failBuild || sort < Geocaches::SortNearest || sort > Geocaches::SortFavPoints)
        return false;
    out = QStringLiteral("SEARCH(GEOCACHES),SORT_BY(%1)").arg(QLatin1String(kSortKeys[sort]));
    if (!name.isEmpty()) {
        QString escaped = name;
        escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QStringLiteral(",NAME(\"%1\")").arg(escaped);
        return true;
    }
    if (favoritesOnly)
        out += QStringLiteral(",FROM_FAVORITES_LIST");
    const auto term = [&out](const char* key, uint32_t mask, uint32_t all, bool rating) {
        if (mask == 0 || mask == all || (rating && mask == 1))
            return;
        out += QStringLiteral(",%1(0x%2)").arg(QLatin1String(key)).arg(mask, 0, 16);
    };
    term("TYPE", types, Geocaches::kAllTypes, false);
    term("STATUS", statuses, Geocaches::kAllStatuses, false);
    term("SIZE", sizes, Geocaches::kAllSizes, false);
    term("DIFFICULTY", difficulty, Geocaches::kAllRatings, true);
    term("TERRAIN", terrain, Geocaches::kAllRatings, true);
    return true;
}

QString FakeGeocachesSSManager::BuildQueryWithPosition()
{
    QString text;
    if (!BuildQuery(text))
        return QString();
    return text.replace(QStringLiteral("%1, %2"), QStringLiteral("47.000000, 8.000000"));
}

bool FakeGeocachesSSManager::Parse(const QString& text)
{
    const int before = resets;
    Reset();
    resets = before;
    if (text.isEmpty())
        return true;
    static const QRegularExpression head(QStringLiteral("^SEARCH\\(GEOCACHES\\),SORT_BY\\((NEAREST\\([^)]*\\)|[A-Z_]+)\\)"));
    const QRegularExpressionMatch match = head.match(text);
    if (!match.hasMatch())
        return false;
    const QString key = match.captured(1);
    sort = 0;
    for (int i = 1; i <= Geocaches::SortFavPoints; ++i)
        if (key == QLatin1String(kSortKeys[i]) || (i == 1 && key.startsWith(QLatin1String("NEAREST("))))
            sort = i;
    if (sort == 0)
        return false;
    const QString rest = text.mid(match.capturedLength());
    static const QRegularExpression nameTerm(QStringLiteral("^,NAME\\(\"(.*)\"\\)$"));
    if (const QRegularExpressionMatch n = nameTerm.match(rest); n.hasMatch()) {
        name = n.captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
        return true;
    }
    static const QRegularExpression maskTerm(QStringLiteral(",([A-Z_]+)(?:\\(0x([0-9a-f]+)\\))?"));
    for (auto it = maskTerm.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString k = m.captured(1);
        const uint32_t v = m.captured(2).toUInt(nullptr, 16);
        if (k == QLatin1String("FROM_FAVORITES_LIST"))
            favoritesOnly = true;
        else if (k == QLatin1String("TYPE"))
            types = static_cast<uint16_t>(v);
        else if (k == QLatin1String("STATUS"))
            statuses = static_cast<uint8_t>(v);
        else if (k == QLatin1String("SIZE"))
            sizes = static_cast<uint8_t>(v);
        else if (k == QLatin1String("DIFFICULTY"))
            difficulty = static_cast<uint16_t>(v);
        else if (k == QLatin1String("TERRAIN"))
            terrain = static_cast<uint16_t>(v);
        else
            return false;
    }
    return true;
}

GeocacheFields DefaultFields(int index)
{
    GeocacheFields f;
    f.id = (static_cast<UserDataObjects::UdoID_t>(index + 1) << 4) | 1u;
    f.name = QStringLiteral("Cache %1").arg(index);
    f.code = QStringLiteral("GC%1").arg(1000 + index);
    f.latitude = 47.0 + 0.009 * (index % 50 + 1);
    f.longitude = 8.0 + 0.0005 * (index % 7);
    f.type = 1u << (index % Geocaches::kTypeCount);
    f.container = 1u << (index % Geocaches::kSizeCount);
    static const Geocaches::GeocacheStatus statuses[] = {Geocaches::NotAttempted, Geocaches::Found,
                                                         Geocaches::NotFound, Geocaches::NeedsMaintenance};
    f.status = statuses[index % 4];
    f.terrain = 1u << (index % Geocaches::kRatingCount);
    f.difficulty = 1u << ((index + 3) % Geocaches::kRatingCount);
    f.trackables = index % 3 == 0;
    f.media = index % 5 == 0;
    f.favoritePoints = index % 4 == 1 ? index : 0;
    f.childWaypoints = index % 2 == 0;
    static const QColor colours[] = {Qt::darkGreen, Qt::darkBlue, Qt::darkRed, Qt::darkYellow, Qt::darkCyan};
    f.iconColour = colours[index % 5];
    return f;
}

}  // namespace GeocacheTesting
