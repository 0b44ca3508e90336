#include "CPositionInfo.h"

#include "DirectionSector.h"

#include "CCurrentPositionProvider.h"
#include "CNavFieldsProvider.h"
#include "DateTimeServices.h"
#include "IUnitFormatter.h"

#include <cmath>

namespace UserDataObjects {

// Holds the navigation-fields provider for one operation.
class CPositionInfo::NavigationScope {
public:
    explicit NavigationScope(INavigationFieldsAccess* access)
        : m_access(access), m_fields(access != nullptr ? access->Acquire() : nullptr)
    {
    }
    ~NavigationScope()
    {
        if (m_fields != nullptr)
            m_access->Release(m_fields);
    }
    NavigationScope(const NavigationScope&) = delete;
    NavigationScope& operator=(const NavigationScope&) = delete;

    INavigationFields* Fields() const { return m_fields; }

private:
    INavigationFieldsAccess* m_access;
    INavigationFields* m_fields;
};

namespace {

GeoPosition ToGeo(const PositionRecord& p)
{
    return GeoPosition{p.longitude, p.latitude, p.altitude};
}

PositionRecord ToRecord(const GeoPosition& p)
{
    return PositionRecord{p.latitude, p.longitude, p.altitude};
}

PositionRelation ToRelation(const PointRelation& r)
{
    PositionRelation out;
    out.from = ToRecord(r.position);
    out.distance = r.distance;
    out.bearing = r.bearing;
    out.declination = r.declination;
    out.flag = r.moving ? 1 : 0;
    out.providerFlag = r.magneticNorth ? 1 : 0;
    return out;
}

// The position information's provider over a manager's current-position provider; the latest
// position is the bus's position item.
class CurrentPositionSource : public IPositionInfoProvider {
public:
    explicit CurrentPositionSource(CCurrentPositionProvider* provider) : m_provider(provider) {}

    double GetPosition(const PositionRecord& position, bool follow) override
    {
        return m_provider->GetElevation(follow, ToGeo(position));
    }
    PositionRelation GetCurrentPosition(const PositionRecord& to) override
    {
        GeoPosition from{-2e20, -2e20, -9999.0};
        cvnPositionData_t data;
        if (GetDateTimeServices().ReadCurrentPosition(data))
            from = GeoPosition{data.longitude, data.latitude, data.altitude};
        from.altitude = m_provider->GetElevation(true, from);
        PointRelation relation;
        return ToRelation(m_provider->GetPointRelation(relation, from, ToGeo(to)));
    }
    PositionRelation GetRelation(const PositionRecord& from, const PositionRecord& to) override
    {
        PointRelation relation;
        return ToRelation(m_provider->GetPointRelation(relation, ToGeo(from), ToGeo(to)));
    }
    void GetAscentDescent(const PositionRecord& from, const PositionRecord& to, double& ascent,
                          double& descent) override
    {
        m_provider->GetElevationGainLoss(ToGeo(from), ToGeo(to), ascent, descent);
    }

private:
    CCurrentPositionProvider* m_provider;
};

// The program's navigation-fields provider: each operation takes one counted reference and
// gives it back, so that the north reference and the course are those of the moment.
class ProgramNavigationFields : public INavigationFields {
public:
    explicit ProgramNavigationFields(CNavFieldsProvider* provider) : m_provider(provider) {}
    double ApplyNorthReference(double bearing, int mode) override { return m_provider->ApplyNorthReference(bearing, mode); }
    int32_t CourseValue() override
    {
        // The fix's course, within one turn whatever the receiver sent.
        const double course = m_provider->CourseValue();
        return std::isfinite(course) ? static_cast<int32_t>(std::lround(std::fmod(course, 360.0))) : 0;
    }
    int HardwareFlag() override { return m_provider->HasCompassSensor() ? 1 : 0; }
    CNavFieldsProvider* Provider() const { return m_provider; }

private:
    CNavFieldsProvider* m_provider;
};

class ProgramNavigationAccess : public INavigationFieldsAccess {
public:
    INavigationFields* Acquire() override { return new ProgramNavigationFields(CNavFieldsProvider::Instance()); }
    void Release(INavigationFields* fields) override
    {
        auto* held = static_cast<ProgramNavigationFields*>(fields);
        held->Provider()->Release();
        delete held;
    }
};

}  // namespace

INavigationFieldsAccess* ProgramNavigation()
{
    static ProgramNavigationAccess access;
    return &access;
}

CPositionInfo::CPositionInfo(const GeoPosition& objectPosition, CCurrentPositionProvider* provider)
    : m_object(ToRecord(objectPosition)), m_follow(true), m_navigation(ProgramNavigation()),
      m_formatter(dynamic_cast<UnitFormatter*>(GetUnitFormatter()))
{
    if (provider != nullptr) {
        m_ownProvider = std::make_unique<CurrentPositionSource>(provider);
        m_provider = m_ownProvider.get();
    }
    Update();
}

CPositionInfo::CPositionInfo(const GeoPosition& reference, const GeoPosition& objectPosition,
                             CCurrentPositionProvider* provider)
    : m_object(ToRecord(objectPosition)), m_current(ToRecord(reference)), m_follow(false),
      m_navigation(ProgramNavigation()), m_formatter(dynamic_cast<UnitFormatter*>(GetUnitFormatter()))
{
    if (provider != nullptr) {
        m_ownProvider = std::make_unique<CurrentPositionSource>(provider);
        m_provider = m_ownProvider.get();
    }
    Update();
}

QString CPositionInfo::GetCoordinatesText(bool primary)
{
    if (m_formatter == nullptr)
        return QString();
    QString grid, datum, first, second, zone;
    int zoneIndex = -1;
    m_formatter->FormatCoordinates(m_object.latitude, m_object.longitude, grid, datum, first, second, zone,
                                   zoneIndex, primary);
    const QString notAvailable = QObject::tr("N/A");
    const QString east = QObject::tr("E");
    const QString north = QObject::tr("N");
    if (zone.isEmpty()) {
        if ((first == notAvailable && second == notAvailable) || second.contains(m_formatter->DegreeSign()))
            return QStringLiteral("%1 %2").arg(first, second);
        return QStringLiteral("%1%2 %3%4").arg(second, east, first, north);
    }
    return QStringLiteral("%1 %2%3 %4%5").arg(zone, second, east, first, north);
}

QString CPositionInfo::GetAltitudeText()
{
    if (!IsValidAltitude(m_object.altitude) || m_formatter == nullptr)
        return UnitFormatter::MissingText();
    return m_formatter->FormatElevation(m_object.altitude, true);
}

QString CPositionInfo::GetAltitudeTextPlain()
{
    if (!IsValidAltitude(m_object.altitude) || m_formatter == nullptr)
        return UnitFormatter::MissingText();
    return m_formatter->FormatElevation(m_object.altitude, false);
}

QString CPositionInfo::GetDistanceText()
{
    if (m_provider == nullptr || m_formatter == nullptr || !UnitFormatter::IsValid(m_relation.distance))
        return UnitFormatter::MissingText();
    return m_formatter->FormatDistanceText(m_relation.distance, false);
}

void CPositionInfo::GetDistanceTexts(QString& value, QString& unit)
{
    value.clear();
    unit.clear();
    if (m_provider == nullptr || m_formatter == nullptr || !UnitFormatter::IsValid(m_relation.distance)) {
        value = UnitFormatter::MissingText();
        return;
    }
    m_formatter->FormatDistanceParts(m_relation.distance, value, unit, false);
}

QString CPositionInfo::GetBearingText()
{
    QString text;
    GetBearingText(text);
    return text;
}

bool CPositionInfo::IsMoving()
{
    return m_relation.flag != 0;
}

QString CPositionInfo::GetAltitudeDifferenceText()
{
    if (!IsValidAltitude(m_object.altitude) || !IsValidAltitude(m_relation.from.altitude) || m_formatter == nullptr)
        return UnitFormatter::MissingText();
    return m_formatter->FormatElevation(m_object.altitude - m_relation.from.altitude, false);
}

GeoPosition CPositionInfo::GetPosition()
{
    return ToGeo(m_object);
}

void CPositionInfo::Update()
{
    if (m_provider == nullptr)
        return;
    m_current.altitude = m_provider->GetPosition(m_current, m_follow);
    m_object.altitude = m_provider->GetPosition(m_object, false);
    if (m_follow) {
        m_relation = m_provider->GetCurrentPosition(m_object);
        m_current = m_relation.from;
    } else {
        m_relation = m_provider->GetRelation(m_current, m_object);
    }
}

double CPositionInfo::BearingWithNorthReference(INavigationFields* fields) const
{
    return fields != nullptr ? fields->ApplyNorthReference(m_relation.bearing, 1) : m_relation.bearing;
}

void CPositionInfo::GetBearingText(QString& text)
{
    NavigationScope scope(m_navigation);
    const double bearing = BearingWithNorthReference(scope.Fields());
    text = m_formatter != nullptr ? m_formatter->FormatHeading(bearing) : QString();
}

int CPositionInfo::GetRelativeSector()
{
    NavigationScope scope(m_navigation);
    INavigationFields* fields = scope.Fields();
    const double bearing = BearingWithNorthReference(fields);
    const double heading =
        fields != nullptr ? fields->ApplyNorthReference(static_cast<double>(fields->CourseValue()), 1) : 0.0;
    return DirectionSector(bearing - heading);
}

int CPositionInfo::GetBearingSector()
{
    NavigationScope scope(m_navigation);
    return DirectionSector(BearingWithNorthReference(scope.Fields()));
}

int CPositionInfo::GetProviderFlag()
{
    if (m_relation.providerFlag != 0)
        return m_relation.providerFlag;
    NavigationScope scope(m_navigation);
    return scope.Fields() != nullptr ? scope.Fields()->HardwareFlag() : 0;
}

void CPositionInfo::GetAscentDescentTexts(QString& ascent, QString& descent)
{
    if (m_provider == nullptr)
        return;
    double up = -9999.0;
    double down = -9999.0;
    m_provider->GetAscentDescent(m_current, m_object, up, down);
    auto text = [this](double metres) {
        if (!IsValidAltitude(metres))
            return UnitFormatter::MissingText();
        return m_formatter != nullptr ? m_formatter->FormatElevation(metres, false) : QString();
    };
    ascent = text(up);
    descent = text(down);
}

void CPositionInfo::FormatForEntry(QString& line, QString& systemName, QString& datumName, QString& field1,
                                   QString& field2, QString& field3, int& zoneIndex, bool primary)
{
    zoneIndex = -1;
    if (m_formatter == nullptr) {
        line.clear(), systemName.clear(), datumName.clear(), field1.clear(), field2.clear(), field3.clear();
        return;
    }
    m_formatter->FormatCoordinates(m_object.latitude, m_object.longitude, systemName, datumName, field1, field2,
                                   field3, zoneIndex, primary);
    line = m_formatter->FormatCoordinatesLine(m_object.latitude, m_object.longitude, primary);
}

void CPositionInfo::FormatForDisplay(QString& systemName, QString& datumName, QString& name1, QString& name2,
                                     QString& name3, QString& value1, QString& value2, QString& value3, bool primary)
{
    if (m_formatter == nullptr) {
        for (QString* text : {&systemName, &datumName, &name1, &name2, &name3, &value1, &value2, &value3})
            text->clear();
        return;
    }
    m_formatter->FormatCoordinatesLabelled(m_object.latitude, m_object.longitude, systemName, datumName, name1, name2,
                                           name3, value1, value2, value3, primary);
}

}  // namespace UserDataObjects
