// The compass pages of the dashboard: the dashboard page (compass, geocache and fields), the
// compass, the strip compass and the road compass, over two bases that hold what they share:
// the heading, bearing, sun and moon and route state (DashboardCompassPublicScr), and the
// hand-over of that state to a strip compass (DashboardStripCompassPublicScr).
#pragma once

#include "DashboardPublicScreen.h"
#include "ICompassDataProvider.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class INavFieldsProvider;
class ISunMoonProvider;
class RoadCompassProvider;
class cvnCompass;
class cvnStripCompass;

class DashboardCompassPublicScr : public DashboardPublicScreen {
    Q_OBJECT
public:
    DashboardCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow, bool hasFieldBar);
    ~DashboardCompassPublicScr() override;

    float Heading() const { return m_heading; }
    double Bearing() const { return m_bearing; }
    int16_t SunAzimuth() const { return m_sunAz; }
    int16_t MoonAzimuth() const { return m_moonAz; }
    bool IsRouteActive() const { return m_routeActive; }
    const cvnSunMoonAzEl_t& SunMoonRecord() const { return m_sunMoon; }

public slots:
    // Each page redraws its instrument from the state kept here.
    virtual void updateCompass();
    void onSunMoonPos(cvnSunMoonAzEl_t position);
    void onBearingData(double bearing);
    void onHeadingData(double heading);

protected:
    // Run first by every page once its layout is loaded.
    void CommonLayoutStep();
    // Refreshes the sun and moon azimuths and the route state.
    void CommonUpdateStep();
    void ConnectButtons(const char* menuSlot);
    // The flow's "edit fields" command reaches every page, shown or not.
    void ConnectEditNavFields();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    float m_heading = 0.0f;
    double m_bearing = 0.0;
    int16_t m_sunAz = 0;
    int16_t m_moonAz = 0;
    bool m_routeActive = false;
    bool m_hasFieldBar;
    cvnSunMoonAzEl_t m_sunMoon{};
    INavFieldsProvider* m_navFields = nullptr;
    ISunMoonProvider* m_sunMoonProvider = nullptr;
};

class DashboardScr : public DashboardCompassPublicScr {
    Q_OBJECT
public:
    DashboardScr(QObject* owner, QWidget* parent);

    void OnLayoutLoaded() override;

public slots:
    void onDistance(QString distance, QString unit);
    void updateCompass() override;
};

class DashboardCompassScr : public DashboardCompassPublicScr {
    Q_OBJECT
public:
    DashboardCompassScr(QObject* owner, QWidget* parent);
    // The compass ring and strip indicator of the background chosen in the settings.
    void ApplyCompassBackground();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // The compass's y for 0, 1 and 2 (or more) fields.
    int CompassY(int fieldCount) const;

public slots:
    void updateCompass() override;
    void onChangeNumberOfDataFields(int count);

private:
    void ReadCompassPositions();

    std::array<int, 3> m_compassY{};
};

class DashboardStripCompassPublicScr : public DashboardCompassPublicScr {
    Q_OBJECT
public:
    DashboardStripCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow);

public slots:
    void updateCompass() override;

protected:
    void RaiseBottomBar();
};

class DashboardStripCompassScr : public DashboardStripCompassPublicScr {
    Q_OBJECT
public:
    DashboardStripCompassScr(QObject* owner, QWidget* parent);

    void OnLayoutLoaded() override;
};

class DashboardRoadCompassScr : public DashboardStripCompassPublicScr {
    Q_OBJECT
public:
    DashboardRoadCompassScr(QObject* owner, QWidget* parent);
    ~DashboardRoadCompassScr() override;

    void OnLayoutLoaded() override;
    RoadCompassProvider* Provider() const { return m_provider.get(); }

public slots:
    void updateCompass() override;
    void OnZoomIn();
    void OnZoomOut();

private:
    std::unique_ptr<RoadCompassProvider> m_provider;
    QPointer<cvnStripCompass> m_strip;
};
