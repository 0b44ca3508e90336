#include "CPositionInfo.h"

#include "DirectionSector.h"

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

}  // namespace UserDataObjects
