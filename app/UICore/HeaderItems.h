// The header strips of the track, route, point-of-interest and geocache screens: icon, name, a
// second line and small state icons, each a small screen that replaces a placeholder of the
// screen's layout (taking its name and geometry). The track and route headers are clickable;
// with keypad navigation they act as one focusable cover button that opens into its name and
// icon buttons.
#pragma once

#include "AppScreen.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class QObject;

namespace Geocaches {
class IGeocacheHeaderInfo;
}
namespace Routes {
class IRouteHeaderInfo;
}

// The widgets of both track layouts, each also as "...Cover" on the cover button.
class TrackHeaderItemBase : public AppScreen {
public:
    explicit TrackHeaderItemBase(QWidget* parent);

    void OnLayoutLoaded() override;

    virtual void SetName(const QString& name);
    virtual void SetSaveTime(const QString& time);
    virtual void SetTrackIcon(const QPixmap& icon);
    virtual void SetFavorite(bool on);
    virtual void SetMedia(bool on);
    virtual void InstallKeyFilter(QObject* screen);
    virtual void ConnectNameClicked(QObject* receiver, const char* member);
    virtual void ConnectIconClicked(QObject* receiver, const char* member);
    virtual bool IsActiveTrack() const { return false; }
};

// The header of the track being recorded.
class ActiveTrackHeaderItem : public TrackHeaderItemBase {
    Q_OBJECT
public:
    explicit ActiveTrackHeaderItem(QWidget* parent);
    bool IsActiveTrack() const override { return true; }
};

// The header of a saved track: its name and icon buttons rename it and change its colour.
class TrackHeaderItem : public TrackHeaderItemBase {
    Q_OBJECT
public:
    explicit TrackHeaderItem(QWidget* parent);

    void InstallKeyFilter(QObject* screen) override;
    void ConnectNameClicked(QObject* receiver, const char* member) override;
    void ConnectIconClicked(QObject* receiver, const char* member) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Null for a null placeholder. A saved track's header with a cover hides its inner buttons.
TrackHeaderItemBase* CreateTrackHeaderItem(QWidget* placeholder);
TrackHeaderItemBase* CreateActiveTrackHeaderItem(QWidget* placeholder);

// The track screens' hold on their header (not owned): values forwarded, the header's buttons
// turned into this object's signals.
class TrackHeaderProvider : public QObject {
    Q_OBJECT
public:
    explicit TrackHeaderProvider(QObject* parent = nullptr);

    virtual void SetName(const QString& name);
    virtual void SetSaveTime(const QString& time);
    virtual void SetFavorite(bool on);
    virtual void SetTrackIcon(const QPixmap& icon);
    virtual void SetMedia(bool on);
    virtual void ConnectNameChangeClicked(QObject* receiver, const char* member);
    virtual void ConnectColorChangeClicked(QObject* receiver, const char* member);

    // The placeholder is the screen's "headerControl": a header of the other kind replaces it;
    // one of the same kind stays as it is.
    void SetHeader(QWidget* placeholder, bool active, QObject* screen);
    // True while there is no header.
    bool IsActiveTrack() const;
    void ReleaseHeader() { m_header = nullptr; }
    TrackHeaderItemBase* Header() const { return m_header; }

signals:
    void NameChangeClicked();
    void ColorChangeClicked();

private:
    QPointer<TrackHeaderItemBase> m_header;
};

class RouteHeaderItem : public AppScreen {
    Q_OBJECT
public:
    explicit RouteHeaderItem(QWidget* parent);

signals:
    void NameClicked();
    void IconClicked();

public slots:
    void OnToggleIcon(const Routes::IRouteHeaderInfo* route);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

RouteHeaderItem* CreateRouteHeaderItem(QWidget* placeholder);
// Fills the route's widgets found under root; nothing for a null route.
void FillRouteHeader(QWidget* root, const Routes::IRouteHeaderInfo* route);

class POIHeaderItem : public AppScreen {
    Q_OBJECT
public:
    explicit POIHeaderItem(QWidget* parent);
    void SetName(const QString& name);
    void SetIcon(const QPixmap& icon);
};

class GeocacheHeaderWidget : public AppScreen {
    Q_OBJECT
public:
    explicit GeocacheHeaderWidget(QWidget* parent);
};

// A header in every descendant of root named "GeocacheHeaderWidget", filled from the cache;
// the number made.
int CreateGeocacheHeaders(QWidget* root, Geocaches::IGeocacheHeaderInfo* cache);
void FillGeocacheHeader(QWidget* header, Geocaches::IGeocacheHeaderInfo* cache);
