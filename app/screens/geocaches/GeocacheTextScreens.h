// Three read-only sub-screens of one geocache: its description (short, then long) and its hint,
// both rich text that a tap offers for editing, and its find history, refreshed every second
// while the geocache was the route's destination when the screen opened. The texts come from
// imported files: they are shown over a document that reads no local file.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

class GeocacheDescriptionScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheDescriptionScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent);
    ~GeocacheDescriptionScreen() override;

    // The flow calls it after an edit of the short description.
    Q_INVOKABLE void Update(const Geocaches::IGeocacheInfo* geocache);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

private:
    Geocaches::IGeocacheInfoPtr m_geocache;
};

class GeocacheHintScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheHintScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent);
    ~GeocacheHintScreen() override;

    // The flow calls it after an edit of the hint; null shows an empty text.
    Q_INVOKABLE void Update(const Geocaches::IGeocacheInfo* geocache);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

private:
    Geocaches::IGeocacheInfoPtr m_geocache;
};

class GeocacheHistoryScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheHistoryScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent);
    ~GeocacheHistoryScreen() override;

    static constexpr int kRefreshMs = 1000;
    bool IsRefreshing() const { return m_timerId != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

private:
    void Refresh();

    int m_timerId = 0;
    Geocaches::IGeocacheInfoPtr m_geocache;
};
