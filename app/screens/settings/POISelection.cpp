#include "POISelection.h"

#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "POISelectionItem.h"
#include "TescaContextMenu.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QScrollBar>

POICategoryEntry POICategoryEntry::Of(const POICategoryItem& line)
{
    POICategoryEntry entry;
    entry.state = line.state;
    entry.icon = line.icon;
    entry.name = line.name;
    entry.number = line.identifier;
    entry.codes = line.codes;
    entry.children = line.subCategories.empty() ? nullptr : &line.subCategories;
    return entry;
}

POISelection::POISelection(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true)
{
    setObjectName(QStringLiteral("POISelection"));
    qRegisterMetaType<IPOIVisibility**>("IPOIVisibility**");
    if (ownerFlow != nullptr && ownerFlow->metaObject()->indexOfMethod("OnPOISelectionBack()") >= 0)
        connect(this, SIGNAL(BackSignal()), ownerFlow, SLOT(OnPOISelectionBack()));
}

POISelection::~POISelection()
{
    // The delegate paints through this screen and its row: they go first.
    ReleaseList();
}

void POISelection::ReleaseList()
{
    if (list != nullptr)
        list->removeEventFilter(this);
    cvnCListModel* rows = model != nullptr ? model->Model() : nullptr;
    model.reset();
    delete rows;
    m_pItemCtrl = nullptr;
    templateItem.reset();
    list = nullptr;
    pageLabel = nullptr;
}

POICategoryItem* POISelection::Line(int row) const
{
    return visibility != nullptr ? visibility->GetItem(row) : nullptr;
}

void POISelection::OnLayoutLoaded()
{
    visibility = nullptr;
    if (QObject* owner = Owner())
        QMetaObject::invokeMethod(owner, "QueryInterface", Qt::DirectConnection,
                                  Q_ARG(IPOIVisibility**, &visibility));
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    ConnectWidget(this, QStringLiteral("list"), SIGNAL(clicked(const QModelIndex&)), this,
                  SLOT(OnItemSelected(const QModelIndex&)));
    list = findChild<CvnVirtualList*>(QStringLiteral("list"));
    if (list != nullptr) {
        templateItem = std::make_unique<POISelectionItem>();
        m_pItemCtrl = templateItem.get();
        model = std::make_unique<cvnCListController>(list, this, this, this);
        model->Reset();
        list->enableActionKey(false);
        list->installEventFilter(this);
        pageLabel = findChild<CvnTextBox*>(QStringLiteral("txtCurPage"));
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &POISelection::OnListScrolled);
        RefreshPage();
    }
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    selectedCount = 0;
    const int rows = visibility != nullptr ? visibility->GetCount() : 0;
    for (int i = 0; i < rows; ++i) {
        const POICategoryItem* line = Line(i);
        if (line != nullptr && line->state == kShown)
            ++selectedCount;
    }
}

void POISelection::OnLayoutUnloading()
{
    ReleaseList();
}

int POISelection::GetRowCount(const QModelIndex&) const
{
    return visibility != nullptr ? visibility->GetCount() : 0;
}

void POISelection::FillItemCtrl(const QModelIndex& index, POISelectionItem* row, const QStyleOptionViewItem& option,
                                int)
{
    const POICategoryItem* line = Line(index.row());
    if (row == nullptr || line == nullptr)
        return;
    const POICategoryEntry entry = POICategoryEntry::Of(*line);
    row->SetData(entry.state != kHidden, entry.icon, entry.name, entry.HasChildren());
    row->SetState(option.state);
}

void POISelection::OnItemSelected(const QModelIndex& index)
{
    const POICategoryItem* line = Line(index.row());
    if (line == nullptr)
        return;
    const int before = line->state;
    visibility->SetChecked(index.row(), before == kHidden);
    if (before == kHidden)
        ++selectedCount;
    else if (before == kShown)
        --selectedCount;
    if (list != nullptr)
        list->viewport()->update();
    update();
}

void POISelection::OnContextMenuClicked()
{
    if (visibility == nullptr)
        return;
    auto* parentWidget = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(parentWidget != nullptr ? parentWidget : this);
    const QString text = visibility->GetCount() == selectedCount ? tr("Unselect All") : tr("Select All");
    menu->AddItem(QPixmap(), text, this, "1OnSelectUnselectClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void POISelection::OnSelectUnselectClicked()
{
    if (visibility == nullptr)
        return;
    const int rows = visibility->GetCount();
    const bool show = rows != selectedCount;
    selectedCount = show ? rows : 0;
    for (int i = 0; i < rows; ++i)
        visibility->SetChecked(i, show);
    if (list != nullptr)
        list->viewport()->update();
    update();
}

void POISelection::ResetList(int currentRow)
{
    if (model == nullptr)
        return;
    model->Reset();
    model->SetCurrentRow(currentRow);
    RefreshPage();
}

void POISelection::OnBackClicked()
{
    const int group = visibility != nullptr ? visibility->GetCurrentCategory() : -1;
    if (group == -1) {
        emit BackSignal();
        return;
    }
    visibility->SetCurrentCategory(-1);
    ResetList(group);
}

bool POISelection::OnRightKey()
{
    if (visibility == nullptr || visibility->GetCurrentCategory() != -1)
        return true;
    const int row = list != nullptr ? list->currentIndex().row() : -1;
    if (row >= 0 && row < visibility->GetCount() && visibility->GetSubCount(row) > 0) {
        visibility->SetCurrentCategory(row);
        ResetList(0);
    }
    return true;
}

bool POISelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right) {
        if (event->type() == QEvent::KeyPress) {
            rightTaken = OnRightKey();
            return rightTaken;
        }
        const bool taken = rightTaken;
        rightTaken = false;
        return taken;
    }
    return TescaBaseScreen::eventFilter(watched, event);
}

void POISelection::OnListScrolled(int)
{
    RefreshPage();
}

void POISelection::RefreshPage()
{
    if (list == nullptr || pageLabel == nullptr)
        return;
    int page = 0;
    int pages = 0;
    list->GetListPageInfo(page, pages);
    pageLabel->setContent(QStringLiteral("%1/%2").arg(page).arg(pages));
}
