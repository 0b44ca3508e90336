// The tide and current tables' screen: the station's name, the date of the day at the top of
// the list, the list of 14 day pages (one day item draws them all) with its page indicator and
// page buttons, and a month calendar that takes the list's place while a table date is chosen.
// Row r shows the day r - 7 days from the table date. The two tables differ in their list's and
// count's names and in their day item.
#pragma once

#include "CScrollInfoDisp.h"
#include "CvnVirtualList.h"
#include "TescaBaseScreen.h"
#include "TideTblItem.h"
#include "cvnCListController.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ITideTblData;
class UIFlowMngr;
class cvnCalendarWidget;

class TideTblScreenBase : public TescaBaseScreen,
                          public cvnCItemCtrlProviderT<TideTblDayItem>,
                          public cvnCListModelDataProvider {
public:
    // The day shown first: the table date's row.
    static constexpr int kTableDateRow = 7;
    // No top row shown yet.
    static constexpr int kNoTopRow = 100000;

    ~TideTblScreenBase() override;

    // The day count, the data object (not owned) and the distance in days of the day to show
    // from the table date: that day's row, held within the list, becomes the current one.
    void SetData(int days, ITideTblData* data, int dayOffset);
    void ShowCalendar();
    void ShowList();
    bool IsCalendarShown() const;
    // The list's current row as the next day to show; none without a list.
    void SetCurrentRow(int row);
    int CurrentRow() const;
    // Every row drawn again, the heading with them.
    void Refresh();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, TideTblDayItem* item, const QStyleOptionViewItem& option,
                      int flags) override;

    int DayCount() const { return m_days; }
    int LastTopRow() const { return m_lastTopRow; }
    CvnVirtualList* List() const { return m_list; }
    cvnCalendarWidget* Calendar() const;
    cvnCListModel* Model() const { return m_controller != nullptr ? m_controller->Model() : nullptr; }
    TideTblDayItem* Prototype() const { return m_pItemCtrl; }

protected:
    TideTblScreenBase(UIFlowMngr* flow, QWidget* parent, QString listName, QString countName, std::function<TideTblDayItem*()> makeItem,
                      const char* backSlot);
    // The list's top row: its scroll position over the row height; 0 without a scroll range,
    // -1 without rows.
    int TopRow() const;
    void ResetModel();

private:
    void ReleaseList();
    void ShowHeading(int topRow);

    const QString m_listName;
    const QString m_countName;
    const std::function<TideTblDayItem*()> m_makeItem;
    const char* m_backSlot;
    int m_days = 0;
    ITideTblData* m_data = nullptr;
    std::unique_ptr<cvnCListController> m_controller;
    std::unique_ptr<CScrollInfoDisp> m_pageInfo;
    QPointer<CvnVirtualList> m_list;
    int m_lastTopRow = kNoTopRow;
};

class TideTblScreen : public TideTblScreenBase {
    Q_OBJECT
public:
    TideTblScreen(UIFlowMngr* flow, QWidget* parent);

    Q_INVOKABLE void ReQueryList(UIFlowMngr* flow);

public slots:
    void OnUpdateTideTbl();
};
