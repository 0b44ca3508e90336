// The current table's screen: the list "lvCurrs" of current day items.
#pragma once

#include "TideTblScreen.h"

class CurrTblScreen : public TideTblScreenBase {
    Q_OBJECT
public:
    CurrTblScreen(UIFlowMngr* flow, QWidget* parent);

    Q_INVOKABLE void ReQueryList(UIFlowMngr* flow);

public slots:
    void OnUpdateCurrTbl();
};
