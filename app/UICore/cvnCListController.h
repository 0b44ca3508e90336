// Binds a virtual list to its owning screen: a model that asks the screen for the row count
// (rows are painted, never selected) and the template-drawing delegate.
#pragma once

#include "cvnCItemDelegate.h"

#include <QAbstractListModel>
#include <QPointer>

class CvnVirtualList;

// The owning screen's row count (the parent is always the invalid root index).
class cvnCListModelDataProvider {
public:
    virtual ~cvnCListModelDataProvider() = default;
    virtual int GetRowCount(const QModelIndex& parent) const = 0;
};

class cvnCListModel : public QAbstractListModel {
    Q_OBJECT
public:
    cvnCListModel(QObject* parent, cvnCListModelDataProvider* provider);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The delegate paints the rows: no data, no headers.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void ResetRows();
    void RowChanged(int row);

private:
    cvnCListModelDataProvider* m_provider;
};

class cvnCListController {
public:
    // The model belongs to modelParent, the delegate to the controller.
    cvnCListController(CvnVirtualList* list, cvnCListModelDataProvider* dataProvider,
                       cvnCItemCtrlProvider* itemProvider, QObject* modelParent);
    virtual ~cvnCListController();
    cvnCListController(const cvnCListController&) = delete;
    cvnCListController& operator=(const cvnCListController&) = delete;

    void AttachButtons(cvnCItemClickableButtonsI* buttons);
    // After the data changed: the list reads the row count again and repaints.
    void Reset();
    void UpdateRow(int row);
    void SetCurrentRow(int row);
    void SetPressedRow(int row);

    cvnCListModel* Model() const { return m_model; }
    cvnCItemDelegate* Delegate() const { return m_delegate; }

private:
    QPointer<CvnVirtualList> m_list;
    QPointer<cvnCListModel> m_model;
    QPointer<cvnCItemDelegate> m_delegate;
};
