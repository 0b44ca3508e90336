#include "DashboardNavFieldsPages.h"

DashboardNavFieldsScreen::DashboardNavFieldsScreen(QObject* owner, QWidget* parent)
    : DashboardPublicScreen(owner, parent, 5)
{
}

DashboardFieldsListScr::DashboardFieldsListScr(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, false)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void DashboardFieldsListScr::Rebuild(bool) {}
