// A stored object or search result together with its relation to the user: the object's
// position, the user's current position and the relation the current-position provider gives
// between them (distance, bearing), turned into the texts and direction sectors screens show.
// This is the least form the direction and elevation texts need; the user data objects give it
// its construction and the rest of its slots.
#pragma once

#include "UnitFormatter.h"

#include <memory>

#include <QString>

#include <cstdint>

struct GeoPosition;
class CCurrentPositionProvider;

namespace UserDataObjects {

// Valid from -9998.9999 m up: stored objects keep -9999 when they have no altitude.
inline bool IsValidAltitude(double metres)
{
    return UnitFormatter::IsValidAltitude(metres);
}

struct PositionRecord {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
    double altitude = 0.0;   // metres
};

// What the current-position provider computes from a "from" and a "to" position.
struct PositionRelation {
    PositionRecord from;
    double distance = 0.0;     // metres
    double bearing = 0.0;      // degrees
    double declination = 0.0;  // degrees
    uint8_t flag = 0;
    uint8_t providerFlag = 0;  // the provider's state
};

// What the position information asks of the current-position provider.
class IPositionInfoProvider {
public:
    virtual ~IPositionInfoProvider() = default;
    // The altitude to show: with follow set, that of the device's altitude source for its own
    // position; otherwise a valid stored altitude, else the elevation data's.
    virtual double GetPosition(const PositionRecord& position, bool follow) = 0;
    // From the provider's latest position to the position.
    virtual PositionRelation GetCurrentPosition(const PositionRecord& to) = 0;
    virtual PositionRelation GetRelation(const PositionRecord& from, const PositionRecord& to) = 0;
    // Along the straight line; -9999 each when the elevation data cannot give them.
    virtual void GetAscentDescent(const PositionRecord& from, const PositionRecord& to, double& ascent,
                                  double& descent) = 0;
};

// What it asks of the navigation-fields provider, which counts its users: each operation takes
// it (Acquire, null when there is none) and gives it back (Release).
class INavigationFields {
public:
    virtual ~INavigationFields() = default;
    // mode 1: a true bearing in the user's north reference.
    virtual double ApplyNorthReference(double bearing, int mode) = 0;
    // The course over ground, degrees.
    virtual int32_t CourseValue() = 0;
    // The hardware interface's answer (0 in this system).
    virtual int HardwareFlag() = 0;
};

class INavigationFieldsAccess {
public:
    virtual ~INavigationFieldsAccess() = default;
    virtual INavigationFields* Acquire() = 0;
    virtual void Release(INavigationFields* fields) = 0;
};

// The program's navigation-fields provider: each Acquire holds one reference until Release
// (and makes the provider when nobody holds it).
INavigationFieldsAccess* ProgramNavigation();

class CPositionInfo {
public:
    // An object's position (longitude, latitude, altitude) against the current position of a
    // manager's provider (null: no computation), averaged; the process's formatter and
    // navigation-fields provider. Updated at once.
    CPositionInfo(const GeoPosition& objectPosition, CCurrentPositionProvider* provider);
    // The same against a fixed reference instead of the current position (the place search's
    // fixed search location): the reference is not followed.
    CPositionInfo(const GeoPosition& reference, const GeoPosition& objectPosition, CCurrentPositionProvider* provider);

    // None of them owned; a null provider disables every computation, a null formatter gives
    // empty texts.
    CPositionInfo(IPositionInfoProvider* provider, INavigationFieldsAccess* navigation, UnitFormatter* formatter)
        : m_provider(provider), m_navigation(navigation), m_formatter(formatter)
    {
    }
    virtual ~CPositionInfo() = default;

    void SetObjectPosition(const PositionRecord& position) { m_object = position; }
    void SetCurrentPosition(const PositionRecord& position) { m_current = position; }
    void SetFollow(bool follow) { m_follow = follow; }
    const PositionRecord& ObjectPosition() const { return m_object; }
    const PositionRecord& CurrentPosition() const { return m_current; }
    const PositionRelation& Relation() const { return m_relation; }

    // Recomputes both altitudes and the relation.
    void Update();

    virtual void GetBearingText(QString& text);
    virtual int GetRelativeSector();
    virtual int GetBearingSector();
    virtual int GetProviderFlag();
    // Each " ----- " when it is not a valid altitude; the descent is negative.
    virtual void GetAscentDescentTexts(QString& ascent, QString& descent);
    // The object's position in the primary or secondary system as entry texts: the one-line
    // text, the system and datum names, latitude or northing, longitude or easting, the zone,
    // and the zone's index (-1 when none). All empty without a formatter.
    virtual void FormatForEntry(QString& line, QString& systemName, QString& datumName, QString& field1,
                                QString& field2, QString& field3, int& zoneIndex, bool primary);
    // The same as display texts: system name, datum name, three field names and values.
    virtual void FormatForDisplay(QString& systemName, QString& datumName, QString& name1, QString& name2,
                                  QString& name3, QString& value1, QString& value2, QString& value3, bool primary);

    // The user-data objects' texts. Altitudes give " ----- " when missing.
    virtual QString GetCoordinatesText(bool primary);
    virtual QString GetAltitudeText();
    virtual QString GetAltitudeTextPlain();
    virtual QString GetDistanceText();
    virtual QString GetBearingText();
    virtual bool IsMoving();
    virtual QString GetAltitudeDifferenceText();
    // The distance's value and unit.
    virtual void GetDistanceTexts(QString& value, QString& unit);
    // Longitude, latitude, altitude of the object.
    virtual GeoPosition GetPosition();
    void SetNavigation(INavigationFieldsAccess* navigation) { m_navigation = navigation; }

private:
    class NavigationScope;
    double BearingWithNorthReference(INavigationFields* fields) const;

    PositionRecord m_object;
    PositionRecord m_current;
    PositionRelation m_relation;
    bool m_follow = false;
    IPositionInfoProvider* m_provider = nullptr;
    INavigationFieldsAccess* m_navigation = nullptr;
    UnitFormatter* m_formatter = nullptr;
    // The provider interface over a manager's current-position provider, when made from one.
    std::unique_ptr<IPositionInfoProvider> m_ownProvider;
};

}  // namespace UserDataObjects
