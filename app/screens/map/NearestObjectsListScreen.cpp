#include "NearestObjectsListScreen.h"

#include "CvnVirtualList.h"
#include "INearestObjectsProvider.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"

#include <QMetaObject>
#include <QPixmap>

namespace {

NearestObjectsListScreen::RowMaker g_rowMaker = nullptr;

const QString kList = QStringLiteral("listObjects");

}  // namespace

void NearestObjectsListScreen::SetRowMaker(RowMaker maker)
{
    g_rowMaker = maker;
}

NearestObjectsListScreen::NearestObjectsListScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true)
{
    if (owner != nullptr)
        QMetaObject::invokeMethod(owner, "QueryInterface", Qt::DirectConnection,
                                  Q_ARG(INearestObjectsProvider**, &m_provider));
    connect(&m_buttons, qOverload<int, const QString&>(&cvnCItemClickableButtonsI::clicked), this,
            &NearestObjectsListScreen::OnItemGoButtonClicked);
    if (owner != nullptr) {
        connect(this, SIGNAL(Back()), owner, SLOT(OnPanMap()));
        connect(this, SIGNAL(NearestObjectSelected()), owner, SLOT(OnListItemDetailsClicked()));
        connect(this, SIGNAL(GoToObject()), owner, SLOT(OnPopUpGoClicked()));
    }
}

NearestObjectsListScreen::~NearestObjectsListScreen()
{
    // The delegate paints through this screen: it goes first.
    ReleaseList();
}

void NearestObjectsListScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SIGNAL(Back()));
    ConnectClicked(this, QStringLiteral("btnMenu"), this, SLOT(OnMenuClicked()));
    ConnectWidget(this, kList, SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemSelected(QModelIndex)));
    m_list = findChild<CvnVirtualList*>(kList);
    if (m_list == nullptr)
        return;
    if (g_rowMaker != nullptr)
        m_row.reset(g_rowMaker());
    m_pItemCtrl = m_row != nullptr ? m_row->Widget() : nullptr;
    m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
    if (m_pItemCtrl != nullptr)
        m_buttons.AddButton(QStringLiteral("btnGo"), m_pItemCtrl);
    m_controller->AttachButtons(&m_buttons);
    m_pageInfo.Attach(this, QStringLiteral("txtCurPage"), QStringLiteral("txtNumOfObjects"), kList);
    SetupScrollButtons(this, m_list);
}

void NearestObjectsListScreen::OnLayoutUnloading()
{
    ReleaseList();
}

void NearestObjectsListScreen::ReleaseList()
{
    cvnCListModel* model = m_controller != nullptr ? m_controller->Model() : nullptr;
    m_controller.reset();
    delete model;
    m_pItemCtrl = nullptr;
    m_row.reset();
    m_buttons.Clear();
    m_list = nullptr;
}

int NearestObjectsListScreen::GetRowCount(const QModelIndex&) const
{
    const QList<INearestObject*>* objects =
        m_provider != nullptr ? m_provider->GetNearestObjects(kAllCategories) : nullptr;
    return objects != nullptr ? int(objects->size()) : 0;
}

INearestObject* NearestObjectsListScreen::ObjectAt(int row) const
{
    // The row may come from a picture of a longer list than the provider holds now.
    const QList<INearestObject*>* objects =
        m_provider != nullptr ? m_provider->GetNearestObjects(kAllCategories) : nullptr;
    if (objects == nullptr || row < 0 || row >= objects->size())
        return nullptr;
    return objects->at(row);
}

void NearestObjectsListScreen::FillItemCtrl(const QModelIndex& index, QWidget*, const QStyleOptionViewItem& option,
                                            int flags)
{
    if ((flags & 1) == 0 || m_row == nullptr)
        return;
    INearestObject* object = ObjectAt(index.row());
    if (object == nullptr)
        return;
    POIListItemData data;
    data.icon = object->GetIcon(QSize(kIconSize, kIconSize));
    data.name = object->GetName();
    data.distance = object->GetDistanceText();
    data.directionState = object->GetBearingSector() + 1;
    data.useIndicator = true;
    m_row->SetData(data, true);
    m_row->SetButtonState(option.state);
}

int NearestObjectsListScreen::Refresh()
{
    if (m_provider != nullptr)
        m_provider->Refresh();
    // The view and the page indicator read the new row count only when told; a count that
    // leaves the scroll range as it was would keep the old texts.
    if (m_controller != nullptr) {
        m_controller->Reset();
        m_pageInfo.OnListScrolled(0);
    }
    cvnCListModel* model = Model();
    return model != nullptr ? model->rowCount() : 0;
}

void NearestObjectsListScreen::OnItemGoButtonClicked(int row, const QString&)
{
    INearestObject* object = ObjectAt(row);
    if (object == nullptr)
        return;
    object->Select();
    emit GoToObject();
}

void NearestObjectsListScreen::OnItemSelected(const QModelIndex& index)
{
    INearestObject* object = ObjectAt(index.row());
    if (object == nullptr)
        return;
    object->Select();
    emit NearestObjectSelected();
}

void NearestObjectsListScreen::OnMenuClicked()
{
    auto* over = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(over != nullptr ? over : this);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Go.mif")), tr("Go"), this, "1OnGoOption()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void NearestObjectsListScreen::OnGoOption()
{
    if (m_list == nullptr)
        return;
    INearestObject* object = ObjectAt(m_list->currentIndex().row());
    if (object == nullptr)
        return;
    object->Select();
    emit GoToObject();
}
