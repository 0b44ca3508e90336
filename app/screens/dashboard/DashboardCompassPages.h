// The compass pages of the dashboard.
#pragma once

#include "DashboardPublicScreen.h"

class DashboardCompassPublicScr : public DashboardPublicScreen {
    Q_OBJECT
public:
    DashboardCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow, bool hasFieldBar);
};

class DashboardScr : public DashboardCompassPublicScr {
    Q_OBJECT
public:
    DashboardScr(QObject* owner, QWidget* parent);
};

class DashboardCompassScr : public DashboardCompassPublicScr {
    Q_OBJECT
public:
    DashboardCompassScr(QObject* owner, QWidget* parent);
    // The compass ring and strip indicator of the background chosen in the settings.
    void ApplyCompassBackground();
};

class DashboardStripCompassPublicScr : public DashboardCompassPublicScr {
    Q_OBJECT
public:
    DashboardStripCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow);
};

class DashboardStripCompassScr : public DashboardStripCompassPublicScr {
    Q_OBJECT
public:
    DashboardStripCompassScr(QObject* owner, QWidget* parent);
};

class DashboardRoadCompassScr : public DashboardStripCompassPublicScr {
    Q_OBJECT
public:
    DashboardRoadCompassScr(QObject* owner, QWidget* parent);
};
