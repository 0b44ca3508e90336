// What the user grid and user datum editors share as screens: the back signal the flow
// listens to, the field handed to the coordinate editor flow, and the focus taken back when
// that flow returns. Each editor keeps its own settings and fields.
#pragma once

#include "TescaBaseScreen.h"
#include "cvnCoordEntryWidget.h"

class UserParamsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    UserParamsScreen(QObject* ownerFlow, QWidget* parent);
    ~UserParamsScreen() override;

    void OnLayoutUnloading() override {}

signals:
    void Back();
    void editData(int coordSystem, CoordData data, QString superScript);

public slots:
    void OnBackFromEditor();
};
