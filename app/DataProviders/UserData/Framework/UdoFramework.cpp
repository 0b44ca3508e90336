#include "UdoFramework.h"

#include "BusSettings.h"
#include "CNavFieldsProvider.h"
#include "DateTimeServices.h"
#include "IUnitFormatter.h"
#include "RouteManagerHelpers.h"
#include "UnitFormatter.h"
#include "cvnHostPaths.h"
#include "cvnSavedSettingsComponent.h"


#include <algorithm>
#include <string>

namespace UserDataObjects {

UdoKind UdoKindOf(UGDS_Object_e storeKind)
{
    switch (storeKind) {
    case UGDS_Object_e::Waypoint: return UdoKind::Waypoints;
    case UGDS_Object_e::Geocache: return UdoKind::Geocaches;
    case UGDS_Object_e::MediaPoint: return UdoKind::MediaPoints;
    case UGDS_Object_e::SpeedTrap: return UdoKind::SpeedTraps;
    case UGDS_Object_e::CustomPoi:
    case UGDS_Object_e::Polyline:
    case UGDS_Object_e::Polygon: return UdoKind::Shapes;
    case UGDS_Object_e::GeocacheChild: return UdoKind::GeocacheChildren;
    case UGDS_Object_e::AddressPoint: return UdoKind::AddressPoints;
    case UGDS_Object_e::Track: return UdoKind::Tracks;
    case UGDS_Object_e::Route: return UdoKind::Routes;
    case UGDS_Object_e::AddressEntry: return UdoKind::AddressBook;
    case UGDS_Object_e::Category: return UdoKind::Categories;
    default: return UdoKind::None;
    }
}

namespace {

UdoServices Filled(UdoServices s)
{
    if (!s.ugds)
        s.ugds = [] { return UgdsManager::Instance(); };
    if (!s.formatter)
        s.formatter = [] { return dynamic_cast<UnitFormatter*>(GetUnitFormatter()); };
    if (!s.currentPosition)
        s.currentPosition = [](UdoPosition& position) {
            cvnPositionData_t data;
            if (!GetDateTimeServices().ReadCurrentPosition(data))
                return false;
            position.longitude = data.longitude;
            position.latitude = data.latitude;
            position.altitude = data.altitude;
            return true;
        };
    if (!s.currentAltitude)
        s.currentAltitude = [](CCurrentPositionProvider* provider, const UdoPosition& current) {
            return provider != nullptr ? provider->GetElevation(true, current) : kNoAltitude;
        };
    if (!s.readIntSetting)
        s.readIntSetting = [](uint32_t id) -> std::optional<int> {
            const std::optional<cvnCSettingValue> value = ReadBusSetting(id);
            if (!value || value->GetKind() != cvnCSettingValue::kInt)
                return std::nullopt;
            return value->GetInt();
        };
    if (!s.readTextSetting)
        s.readTextSetting = [](uint32_t id) -> std::optional<QString> {
            const std::optional<cvnCSettingValue> value = ReadBusSetting(id);
            if (!value || value->GetText() == nullptr)
                return std::nullopt;
            return QString::fromUtf16(value->GetText());
        };
    if (!s.writeTextSetting)
        s.writeTextSetting = [](uint32_t id, const QString& text, bool saveNow) {
            // The store's own answer: it refuses a value before it has started, outside the
            // settings range and for a text its file cannot hold.
            cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
            const std::u16string wide = text.toStdU16String();
            if (store == nullptr || store->SetValue(id, cvnCSettingValue(wide.c_str())) != 0)
                return false;
            return !saveNow || store->Save() == 0;
        };
    if (!s.writeIntSetting)
        s.writeIntSetting = [](uint32_t id, int value, bool saveNow) {
            cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
            if (store == nullptr || store->SetValue(id, cvnCSettingValue(static_cast<int32_t>(value))) != 0)
                return false;
            return !saveNow || store->Save() == 0;
        };
    if (!s.search)
        s.search = [](const QString& query, QVector<UdoID_t>& ids) {
            UgdsManager* ugds = UgdsManager::Instance();
            return ugds != nullptr && ugds->Search(query, ids);
        };
    if (!s.fileExists)
        s.fileExists = [](const QString& path) {
            const std::optional<cvnHost::ResolvedPath> resolved = cvnHost::ResolveDevicePath(path.toStdU16String());
            return resolved && resolved->exists;
        };
    if (!s.createGotoRoute)
        s.createGotoRoute = [](const PointInfo& destination) {
            RouteManager::IGotoRoute* route = RouteManager::CreateGotoRoute();
            if (route == nullptr)
                return RoutePtr();
            RoutePtr shared(static_cast<RouteManager::IRoute*>(route));
            route->SetDestination(destination);
            return shared;
        };
    if (!s.navigation)
        // The provider the screens hold, with the user's north reference; none is made here.
        s.navigation = []() -> INavigationFieldsAccess* {
            return CNavFieldsProvider::Exists() ? ProgramNavigation() : nullptr;
        };
    return s;
}

UdoServices& Current()
{
    static UdoServices services = Filled({});
    return services;
}

}  // namespace

const UdoServices& Services()
{
    return Current();
}

void SetUdoServices(const UdoServices& services)
{
    Current() = Filled(services);
}

PointInfo MakePointInfo(const QString& name, const UdoPosition& position, int pointType, const ObjectIconRef& icon,
                        UdoID_t id)
{
    PointInfo point;
    point.longitude = position.longitude;
    point.latitude = position.latitude;
    point.altitude = position.altitude;
    point.name = name;
    point.objectType = pointType;
    point.objectId = id;
    point.storeId = static_cast<int32_t>(id);
    point.secondText = QString();
    point.icon = icon;
    point.kind = 1;
    return point;
}

double FieldNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

QString FixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString RecordTimeText(UnitFormatter* formatter, const QString& isoTime)
{
    if (formatter == nullptr)
        return isoTime;
    if (isoTime.isEmpty()) {
        QString date, clock;
        formatter->FormatNow(date, clock);
        // The same form as a stored time's text.
        return date + QStringLiteral("  ") + clock;
    }
    return formatter->FormatIsoTime(isoTime);
}

QString WithCurrentPosition(QString query)
{
    const QString placeholder = QStringLiteral("NEAREST(%1, %2)");
    const qsizetype at = query.indexOf(placeholder);
    if (at < 0)
        return query;
    UdoPosition current;
    Services().currentPosition(current);
    query.replace(at, placeholder.size(),
                  placeholder.arg(FixedText(current.latitude, 6), FixedText(current.longitude, 6)));
    return query;
}

bool IUdoQueryText::LoadFromSetting(int settingId)
{
    const std::optional<QString> text = Services().readTextSetting(static_cast<uint32_t>(settingId));
    QString query = text.value_or(QString());
    query.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Parse(query);
}

bool IUdoQueryText::SaveToSetting(int settingId)
{
    QString query;
    if (!BuildQuery(query) || query.isEmpty())
        return false;
    return Services().writeTextSetting(static_cast<uint32_t>(settingId), query, false);
}

bool BoundingBoxOf(int listCount, int start, int count, const std::function<UdoPosition(int index)>& positionOf,
                   double* minLat, double* minLon, double* maxLat, double* maxLon)
{
    if (count <= 0 || start < 0 || start >= listCount || minLat == nullptr || minLon == nullptr ||
        maxLat == nullptr || maxLon == nullptr)
        return false;
    count = std::min(count, listCount - start);
    UdoPosition current;
    Services().currentPosition(current);
    double lat0 = current.latitude, lat1 = current.latitude;
    double lon0 = current.longitude, lon1 = current.longitude;
    for (int i = start; i < start + count; ++i) {
        const UdoPosition p = positionOf(i);
        lat0 = std::min(lat0, p.latitude);
        lat1 = std::max(lat1, p.latitude);
        lon0 = std::min(lon0, p.longitude);
        lon1 = std::max(lon1, p.longitude);
    }
    *minLat = lat0;
    *minLon = lon0;
    *maxLat = lat1;
    *maxLon = lon1;
    return true;
}

}  // namespace UserDataObjects
