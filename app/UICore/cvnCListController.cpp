#include "cvnCListController.h"

#include "CvnVirtualList.h"

cvnCListModel::cvnCListModel(QObject* parent, cvnCListModelDataProvider* provider)
    : QAbstractListModel(parent), m_provider(provider)
{
}

int cvnCListModel::rowCount(const QModelIndex& parent) const
{
    return m_provider != nullptr ? m_provider->GetRowCount(parent) : 0;
}

QVariant cvnCListModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

QVariant cvnCListModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags cvnCListModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsEnabled;
}

void cvnCListModel::ResetRows()
{
    beginResetModel();
    endResetModel();
}

void cvnCListModel::RowChanged(int row)
{
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

cvnCListController::cvnCListController(CvnVirtualList* list, cvnCListModelDataProvider* dataProvider,
                                       cvnCItemCtrlProvider* itemProvider, QObject* modelParent)
    : m_list(list), m_model(new cvnCListModel(modelParent, dataProvider))
{
    try {
        m_delegate = new cvnCItemDelegate(itemProvider, list);
    } catch (...) {
        delete m_model.data();
        throw;
    }
    if (m_list == nullptr)
        return;
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    QWidget* row = itemProvider != nullptr ? itemProvider->TemplateWidget() : nullptr;
    m_list->SetItemHeight(row != nullptr ? row->height() : 0);
}

cvnCListController::~cvnCListController()
{
    if (m_list != nullptr && m_list->itemDelegate() == m_delegate)
        m_list->setItemDelegate(nullptr);
    delete m_delegate.data();
}

void cvnCListController::AttachButtons(cvnCItemClickableButtonsI* buttons)
{
    if (m_delegate != nullptr)
        m_delegate->AttachButtons(buttons);
}

void cvnCListController::Reset()
{
    if (m_model != nullptr)
        m_model->ResetRows();
}

void cvnCListController::UpdateRow(int row)
{
    if (m_model != nullptr)
        m_model->RowChanged(row);
}

void cvnCListController::SetCurrentRow(int row)
{
    if (m_list != nullptr && m_model != nullptr)
        m_list->setCurrentIndex(m_model->index(row, 0));
}

void cvnCListController::SetPressedRow(int row)
{
    if (m_delegate != nullptr)
        m_delegate->SetPressedRow(row);
}
