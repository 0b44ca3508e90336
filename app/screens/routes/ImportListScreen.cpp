#include "ImportListScreen.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ScrollButtonsWidget.h"
#include "ShellManager.h"
#include "ToolsListItem.h"
#include "UIFlowMngr.h"

#include <QPixmap>
#include <QScrollBar>

namespace {

const QString kList = QStringLiteral("listItems");
const QString kParentEntry = QStringLiteral("..");

}  // namespace

ImportListScreen::ImportListScreen(UIFlowMngr* flow, QWidget* parent) : TescaBaseScreen(flow, parent, true) {}

ImportListScreen::~ImportListScreen() = default;

CvnList* ImportListScreen::List() const
{
    return findChild<CvnList*>(kList);
}

void ImportListScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    if (CvnList* list = List()) {
        if (QScrollBar* bar = list->verticalScrollBar()) {
            connect(bar, &QScrollBar::valueChanged, this, &ImportListScreen::OnListScrolled);
            // Rows added before the view's layout change the page count only then.
            connect(bar, &QScrollBar::rangeChanged, this, [this] { UpdatePageCounter(); });
        }
        SetupScrollButtons(this, list);
    }
    if (flow == nullptr)
        return;
    ConnectWidget(this, kList, SIGNAL(clicked(QModelIndex)), flow, SLOT(OnImportListItemSelected(QModelIndex)));
    if (ShellManager* shell = ShellManager::singleton_t::Instance())
        connect(shell, SIGNAL(SigSdCardRemoved(QString)), flow, SLOT(OnSdCardRemoved(QString)), Qt::UniqueConnection);
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnImportListBackClicked()));
    ConnectClicked(this, QStringLiteral("btnClose"), flow, SLOT(OnCloseImportFrom()));
    ConnectClicked(this, QStringLiteral("btnListHeader"), flow, SLOT(OnImportListHeaderClicked()));
}

void ImportListScreen::SetPath(const QString& path)
{
    SetWidgetText(this, QStringLiteral("txtPath"), path);
}

void ImportListScreen::SetSourceHeader(bool sdCard)
{
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconImport"))) {
        icon->setImage(QPixmap(QLatin1String(sdCard ? kSdCardIcon : kDeviceIcon)));
        icon->repaint();
    }
    SetWidgetText(this, QStringLiteral("txtImportFrom"), sdCard ? tr("Import from SD Card") : tr("Import from Device"));
}

void ImportListScreen::FillList(const ImportList& entries)
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    list->clear();
    int count = 0;
    for (const QSharedPointer<ImportListItem>& entry : entries) {
        if (count == kMaxRows)
            break;
        ++count;
        // An empty entry still takes its row: the flow maps rows to entries by number.
        QString text = entry ? entry->name : QString();
        QString icon = !entry ? QString() : QLatin1String(entry->folder != 0 ? kFolderIcon : kFileIcon);
        if (entry && entry->name == kParentEntry) {
            text = tr("< Up One Level >");
            icon.clear();
        }
        auto* row = new ToolsListItem(list, text, QString(), icon);
        if (auto* name = row->findChild<CvnTextBox*>(QStringLiteral("txtName")))
            name->setEllipsis(true);
        list->AddWidgetItem(row);
    }
    UpdatePageCounter();
    SetWidgetText(this, QStringLiteral("txtNumOfItems"), QStringLiteral("%1").arg(count));
}

void ImportListScreen::OnListScrolled(int)
{
    UpdatePageCounter();
}

void ImportListScreen::UpdatePageCounter()
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    int page = 0;
    int pages = 0;
    list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
}
