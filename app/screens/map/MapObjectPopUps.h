// The bubbles of the style "Info Bubble": one class per kind of object under the map cursor,
// each built on its own layout (the class name + "240x320"). They fill what the object offers
// and tell the map flow which action the user chose; the map flow picks the class, connects
// the signals and closes the bubble.
#pragma once

#include "BaseMapBubble.h"

#include <QSize>

class GeocachePopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit GeocachePopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};

// Shown only on models with media; that check is the map flow's.
class MediaPopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit MediaPopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};

// A plain map point or a map feature: Go, or a new waypoint there.
class ObjectQuickInfoPopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit ObjectQuickInfoPopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void NewWptClicked();

public slots:
    void OnNewWptClick();
};

// A point picked on the map, to be saved.
class PointOnMapPopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit PointOnMapPopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void SaveClicked();

public slots:
    void OnSaveClick();
};

class POIPopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit POIPopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();
};

class TrackPopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit TrackPopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};

class WaypointPopUp : public BaseMapBubble {
    Q_OBJECT
public:
    explicit WaypointPopUp(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};
