// The navigation-field page, the list of field types and its row.
#pragma once

#include "CvnDataFieldUtility.h"
#include "DashboardPublicScreen.h"

class DashboardNavFieldsScreen : public DashboardPublicScreen {
    Q_OBJECT
public:
    DashboardNavFieldsScreen(QObject* owner, QWidget* parent);
};

class DashboardFieldsListScr : public TescaBaseScreen {
    Q_OBJECT
public:
    DashboardFieldsListScr(QObject* owner, QWidget* parent);
    // Re-sorts the field types by name or by group and rebuilds the rows.
    void Rebuild(bool byName);

signals:
    void sigDataTypeSelected(CvnDataFieldUtility::TDataType type);
};
