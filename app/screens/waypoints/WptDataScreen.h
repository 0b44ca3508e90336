// The pages of one waypoint that the details and creation flows show: the base with the header
// every page shares (symbol, name, date and time, favourite and media marks, name editing,
// the header's keypad handling), the overview page, the data-field page and the description
// page. The pages only show and forward: every action goes to the owning flow, which edits
// and stores the waypoint.
#pragma once

#include "TescaBaseScreen.h"
#include "WaypointInterfaces.h"

#include <QMetaType>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class CvnTextArea;
class ICommonSettings;
class QKeyEvent;

// What a page asks its flow to edit: the editor's title, the widget that shows the value, the
// kind (0 a one-line name, 1 a multi-line description) and the asking page.
struct TEditionRecord {
    QString label;
    QPointer<QWidget> widget;
    int kind = 0;
    QPointer<QWidget> screen;
};
using TEditionInformation = QSharedPointer<TEditionRecord>;
Q_DECLARE_METATYPE(TEditionInformation)

namespace WptPages {

enum EditKind { kEditName = 0, kEditDescription = 1 };

// Makes a record for editField.
TEditionInformation MakeEdition(const QString& label, QWidget* widget, int kind, QWidget* screen);

// The header children every page's layout holds: filled from the waypoint; missing ones skipped.
void FillHeader(QWidget* page, const Waypoints::IWaypointPtr& waypoint);

// The compass point of a bearing sector, translated ("N" ... "NW"); empty outside 0..7.
QString CompassPoint(int sector);

// Status bar by mode: view shows "statusBarButtonsView" (with keypad navigation the page's Map
// and Go keys are switched on), creation "statusBarButtonsWptCreation"; detailPage: in creation
// mode the keypad hints are hidden; other pages with keypad navigation show no Save bar.
void ApplyStatusBar(TescaBaseScreen* page, bool creation, bool detailPage);

}  // namespace WptPages

class WptDataScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    WptDataScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint);
    ~WptDataScreen() override;

    // The page's own filling; here the header only.
    virtual void FillPage(const Waypoints::IWaypointPtr& waypoint);
    // The header, then FillPage with the same waypoint.
    virtual void SetWaypoint(const Waypoints::IWaypointPtr& waypoint);

    const Waypoints::IWaypointPtr& Waypoint() const { return m_waypoint; }
    // A geocache child waypoint: nothing on the page edits it.
    bool IsChild() const;

signals:
    void editField(TEditionInformation info);

public slots:
    // "Waypoint name" on labelName, kind 0.
    virtual void onEditName();

protected:
    // Binds the header and the common connections; pages call it first.
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The header's keys (cover, name and icon buttons): true when the key was consumed.
    bool HandleHeaderKey(QKeyEvent* event);
    void FillHeader();

    Waypoints::IWaypointPtr m_waypoint;
    // The child flag as the connections were made, so the unload undoes the same.
    bool m_boundChild = false;
};

// The overview page: description, elevation, position, distance and direction, media counters,
// routing method, and the buttons to the other pages.
class WptDetailScreen : public WptDataScreen {
    Q_OBJECT
public:
    WptDetailScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint, bool creation);
    ~WptDetailScreen() override;

    void FillPage(const Waypoints::IWaypointPtr& waypoint) override;
    // The status bar for the mode, then SetWaypoint; before the layout exists only kept.
    void ShowWaypoint(const Waypoints::IWaypointPtr& waypoint, bool creation);
    void UpdateDirection();
    void UpdateMediaCounters();
    bool CreationMode() const { return m_creation; }

protected:
    void OnLayoutLoaded() override;
    void showEvent(QShowEvent* event) override;

private:
    ICommonSettings* m_settings = nullptr;
    bool m_creation;
    bool m_pending = false;
};

// The data-field page: distance, direction, bearing, elevation, its change, ascent, descent.
class WptDDEScreen : public WptDataScreen {
    Q_OBJECT
public:
    WptDDEScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint);
    ~WptDDEScreen() override;

    void FillPage(const Waypoints::IWaypointPtr& waypoint) override;
    void ShowWaypoint(const Waypoints::IWaypointPtr& waypoint, bool creation);
    void UpdateDirection();

protected:
    void OnLayoutLoaded() override;
};

class WptDescriptionScreen : public WptDataScreen {
    Q_OBJECT
public:
    WptDescriptionScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint);
    ~WptDescriptionScreen() override;

    void FillPage(const Waypoints::IWaypointPtr& waypoint) override;
    void ShowWaypoint(const Waypoints::IWaypointPtr& waypoint, bool creation);

public slots:
    // "Description" on the text area, kind 1; nothing before the layout exists.
    void OnEditDescriptionClick();

protected:
    void OnLayoutLoaded() override;

private:
    QPointer<CvnTextArea> m_description;
};
