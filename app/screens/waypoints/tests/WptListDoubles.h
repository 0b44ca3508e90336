// Small doubles of the waypoint list for the list screen's tests and benchmark: waypoints at
// given positions whose position information is real (a plain relation provider and a unit
// formatter), counted where the screen asks for distances; and a list of them that can shrink
// or change under an open screen and tells its receivers as the store's list does.
#pragma once

#include "CPositionInfo.h"
#include "UnitFormatter.h"
#include "WaypointInterfaces.h"

#include <QObject>
#include <QPixmap>
#include <QVector>

#include <cmath>
#include <vector>

namespace wptscreentest {

// Flat-earth relations from the current position: enough for distances and sectors.
class PlainRelations : public UserDataObjects::IPositionInfoProvider {
public:
    double GetPosition(const UserDataObjects::PositionRecord& position, bool) override { return position.altitude; }
    UserDataObjects::PositionRelation GetCurrentPosition(const UserDataObjects::PositionRecord& to) override
    {
        return GetRelation(current, to);
    }
    UserDataObjects::PositionRelation GetRelation(const UserDataObjects::PositionRecord& from,
                                                  const UserDataObjects::PositionRecord& to) override
    {
        ++relations;
        constexpr double kMetresPerDegree = 111195.0;
        const double north = (to.latitude - from.latitude) * kMetresPerDegree;
        const double east = (to.longitude - from.longitude) * kMetresPerDegree * std::cos(from.latitude * M_PI / 180.0);
        UserDataObjects::PositionRelation relation;
        relation.from = from;
        relation.distance = std::sqrt(north * north + east * east);
        double bearing = std::atan2(east, north) * 180.0 / M_PI;
        relation.bearing = bearing < 0 ? bearing + 360.0 : bearing;
        relation.flag = moving ? 1 : 0;
        return relation;
    }
    void GetAscentDescent(const UserDataObjects::PositionRecord&, const UserDataObjects::PositionRecord&,
                          double& ascent, double& descent) override
    {
        ascent = descent = -9999.0;
    }

    UserDataObjects::PositionRecord current{46.5, 7.25, 480.0};
    bool moving = false;
    long long relations = 0;
};

class FakeWaypoint : public Waypoints::IWaypoint {
public:
    FakeWaypoint(UserDataObjects::UdoID_t id, QString name, double latitude, double longitude, double altitude,
                 PlainRelations* relations, UnitFormatter* formatter)
        : m_id(id), m_name(std::move(name)), m_position{longitude, latitude, altitude}, m_relations(relations),
          m_formatter(formatter)
    {
    }

    bool favorite = false;
    bool media = false;
    // Asks for the position information (each one computes the relation anew).
    int positionAsks = 0;

    int GetKind() override { return 1; }
    UserDataObjects::UdoID_t GetId() override { return m_id; }
    QString GetName() override { return m_name; }
    QString GetTimeText() override { return QString(); }
    QString GetComment() override { return QString(); }
    bool IsFavorite() override { return favorite; }
    bool HasMedia() override { return media; }
    QString GetFilePath() override { return QString(); }
    uint16_t GetSymbolId() override { return 9; }
    QPixmap GetIcon(int width, int height) override
    {
        if (m_icon.size() != QSize(width, height)) {
            m_icon = QPixmap(width, height);
            m_icon.fill(Qt::darkGreen);
        }
        return m_icon;
    }
    UserDataObjects::RoutePtr CreateGotoRoute() override { return {}; }
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override
    {
        ++positionAsks;
        if (!m_info) {
            m_info = QSharedPointer<UserDataObjects::CPositionInfo>::create(m_relations, nullptr, m_formatter);
            m_info->SetObjectPosition({m_position.latitude, m_position.longitude, m_position.altitude});
        }
        if (m_relations != nullptr)
            m_info->SetCurrentPosition(m_relations->current);
        m_info->Update();
        return m_info;
    }
    UserDataObjects::UdoPosition GetPosition() override { return m_position; }

    bool IsChildWaypoint() override { return false; }
    QString GetChildCode() override { return QString(); }
    bool SetName(const QString& name) override
    {
        m_name = name;
        return true;
    }
    bool SetSymbol(int) override { return true; }
    bool SetComment(const QString&) override { return true; }
    void SetAltitude(const double*) override {}
    void SetAltitudeText(const QString&) override {}
    void SetPositionFromTexts(const QString&, const QString&, const QString&, int, uint8_t) override {}
    void SetPosition(double, double) override {}
    void SetFavorite(bool on) override { favorite = on; }
    void Project(const QString&, const QString&, int) override {}
    int Save() override { return 0; }
    int Delete() override { return 0; }
    UserDataObjects::CMediaAttachments* Media() override { return nullptr; }

private:
    UserDataObjects::UdoID_t m_id;
    QString m_name;
    UserDataObjects::UdoPosition m_position;
    PlainRelations* m_relations;
    UnitFormatter* m_formatter;
    QPixmap m_icon;
    QSharedPointer<UserDataObjects::CPositionInfo> m_info;
};

// The rows in order; unreadable rows give null, as a record the store cannot read does.
class FakeWaypointList : public QObject, public Waypoints::IWaypointList {
    Q_OBJECT
public:
    QVector<QSharedPointer<FakeWaypoint>> rows;
    // Rows from here on read as null (the list shrank in the store without a notice yet).
    int readableRows = -1;
    int itemAsks = 0;

    // n waypoints "WPT 0" ... spread north-east of the current position, a kilometre apart.
    void Fill(int n, PlainRelations* relations, UnitFormatter* formatter)
    {
        rows.clear();
        for (int i = 0; i < n; ++i)
            rows.append(QSharedPointer<FakeWaypoint>::create(
                static_cast<UserDataObjects::UdoID_t>(0x10 * (i + 1) + 1), QStringLiteral("WPT %1").arg(i),
                relations->current.latitude + 0.009 * (i + 1), relations->current.longitude + 0.003 * (i % 7),
                100.0 + i, relations, formatter));
    }
    // As the store's list after a change: its receivers hear of it.
    void Changed() { emit ListChangeNotify(); }

    int Count() override { return int(rows.size()); }
    bool SetQuery(const QString&) override
    {
        emit ListChangeNotify();
        return true;
    }
    UserDataObjects::UdoID_t GetID(int index) override
    {
        return index >= 0 && index < rows.size() ? rows[index]->GetId() : 0;
    }
    bool GetIDs(std::vector<UserDataObjects::UdoID_t>& ids) override
    {
        ids.clear();
        for (const auto& row : rows)
            ids.push_back(row->GetId());
        return true;
    }
    bool ConnectListChanged(const QObject* receiver, const char* member) override
    {
        return connect(this, SIGNAL(ListChangeNotify()), receiver, member, Qt::UniqueConnection);
    }
    bool DisconnectListChanged(const QObject* receiver, const char* member) override
    {
        return disconnect(this, SIGNAL(ListChangeNotify()), receiver, member);
    }
    Waypoints::IWaypointPtr GetItem(int index) override
    {
        ++itemAsks;
        if (index < 0 || index >= rows.size() || (readableRows >= 0 && index >= readableRows))
            return {};
        return rows[index];
    }

signals:
    void ListChangeNotify();
};

}  // namespace wptscreentest
