#include "CurrTblScreen.h"

#include "CurrTblItem.h"

CurrTblScreen::CurrTblScreen(UIFlowMngr* flow, QWidget* parent)
    : TideTblScreenBase(
          flow, parent, QStringLiteral("lvCurrs"), QStringLiteral("txtNumOfCurrs"), [] { return new CurrTblItem; },
          SLOT(OnCurrTblBackClicked()))
{
}

void CurrTblScreen::ReQueryList(UIFlowMngr* flow)
{
    if (flow != nullptr)
        ResetModel();
}

void CurrTblScreen::OnUpdateCurrTbl()
{
    Refresh();
}
