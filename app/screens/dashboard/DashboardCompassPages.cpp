#include "DashboardCompassPages.h"

DashboardCompassPublicScr::DashboardCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow, bool)
    : DashboardPublicScreen(owner, parent, fieldRow)
{
}

DashboardScr::DashboardScr(QObject* owner, QWidget* parent) : DashboardCompassPublicScr(owner, parent, 0, false) {}

DashboardCompassScr::DashboardCompassScr(QObject* owner, QWidget* parent)
    : DashboardCompassPublicScr(owner, parent, 1, true)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void DashboardCompassScr::ApplyCompassBackground() {}

DashboardStripCompassPublicScr::DashboardStripCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow)
    : DashboardCompassPublicScr(owner, parent, fieldRow, true)
{
}

DashboardStripCompassScr::DashboardStripCompassScr(QObject* owner, QWidget* parent)
    : DashboardStripCompassPublicScr(owner, parent, 2)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

DashboardRoadCompassScr::DashboardRoadCompassScr(QObject* owner, QWidget* parent)
    : DashboardStripCompassPublicScr(owner, parent, 3)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
