// The bars of the style "Quick Info Bar": one class per kind of object under the map cursor,
// each at its fixed place over the map control, filled like the bubble of the same kind. They
// have no Go button and keep their buttons shown; the buttons are wired after every build of
// the layout, so that a bar whose layout is built again still answers.
#pragma once

#include "BaseQuickInfoBar.h"

#include <QSize>

class QuickInfoBarGeocache : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarGeocache(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};

// Whether media are shown at all is the map flow's decision.
class QuickInfoBarMedia : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarMedia(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};

// A plain map point or a map feature: the whole bar is the new-waypoint button.
class QuickInfoBarObject : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarObject(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void NewWptClicked();

public slots:
    void OnNewWptClick();
};

class QuickInfoBarPOI : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarPOI(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();
};

// A point picked on the map, to be saved.
class QuickInfoBarPoint : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarPoint(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void SaveClicked();

public slots:
    void OnSaveClick();
};

class QuickInfoBarTrack : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarTrack(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};

class QuickInfoBarWaypoint : public BaseQuickInfoBar {
    Q_OBJECT
public:
    explicit QuickInfoBarWaypoint(QWidget* parent = nullptr);
    void SetQuickInfo(IMapQuickInfo* quickInfo) override;
    void OnLayoutLoaded() override;

signals:
    void DetailsClicked();

public slots:
    void OnDetailsClick();

private:
    QSize m_iconSize;
};
