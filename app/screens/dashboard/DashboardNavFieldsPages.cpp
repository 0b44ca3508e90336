#include "DashboardNavFieldsPages.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "INavFieldsProvider.h"
#include "InterfaceNames.h"
#include "LanguageSortTable.h"
#include "NavFieldsLinks.h"
#include "ProductConfig.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QHideEvent>
#include <QMap>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>
#include <QVector>

namespace {

static_assert(InterfaceNames::kDataFieldTypeCount == CvnDataFieldUtility::kLastType + 1);

// A type the rank table lacks goes after every ranked one.
constexpr int kUnrankedOffset = 255;

const char16_t* Units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

// ---- The navigation-field page.

DashboardNavFieldsScreen::DashboardNavFieldsScreen(QObject* owner, QWidget* parent)
    : DashboardPublicScreen(owner, parent, kFieldRow)
{
}

void DashboardNavFieldsScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(onBack()));
        ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnDashboardNavFieldsScreenMenu()));
        ConnectClicked(this, QStringLiteral("btnToolBar"), flow, SLOT(OnDashboardMenu()));
        // A reloaded layout connects again: once is enough.
        disconnect(flow, SIGNAL(editNavFields()), this, SLOT(onEditNavFields()));
        connect(flow, SIGNAL(editNavFields()), this, SLOT(onEditNavFields()));
    }
    SetUpFieldsBar(kFieldRow, findChild<QWidget*>(QStringLiteral("dashboardBar")), nullptr);
}

// ---- One row of the list.

NavFieldsListItem::NavFieldsListItem(QWidget* parent, CvnDataFieldUtility::TDataType type,
                                     INavFieldsProvider* navFields)
    : AppScreen(parent), m_navFields(navFields), m_type(type)
{
    LoadLayout();
}

NavFieldsListItem::~NavFieldsListItem()
{
    // The provider keeps its sources alive for each connection it counts.
    Unsubscribe();
}

void NavFieldsListItem::OnLayoutLoaded()
{
    setProperty("focused", QPixmap(QStringLiteral(":/Buttons/b_list_h.mif")));
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("txtName")))
        name->setContent(CvnDataFieldUtility::GetName(m_type));
    if (auto* value = findChild<CvnTextBox*>(QStringLiteral("txtValue"))) {
        const QPalette palette = value->palette();
        m_activeValueColour = palette.color(QPalette::Active, QPalette::ButtonText);
        m_inactiveValueColour = palette.color(QPalette::Inactive, QPalette::ButtonText);
    }
}

void NavFieldsListItem::Subscribe()
{
    if (m_subscribed || m_navFields == nullptr)
        return;
    m_navFields->ConnectField(m_type, this, kValueSlot);
    m_subscribed = true;
}

void NavFieldsListItem::Unsubscribe()
{
    if (!m_subscribed)
        return;
    m_navFields->DisconnectField(m_type, this, kValueSlot);
    m_subscribed = false;
}

void NavFieldsListItem::SetSelected(bool selected)
{
    if (auto* mark = findChild<CvnIcon*>(QStringLiteral("iconSelected")))
        mark->setVisible(selected);
}

void NavFieldsListItem::SetIcon(const QString& path)
{
    auto* icon = findChild<CvnIcon*>(QStringLiteral("icon"));
    if (icon == nullptr)
        return;
    icon->setImage(path.isEmpty() ? QPixmap() : QPixmap(path));
    icon->resizeToImage();
    icon->update();
}

void NavFieldsListItem::onData(QString text, bool valid)
{
    auto* value = findChild<CvnTextBox*>(QStringLiteral("txtValue"));
    if (value == nullptr)
        return;
    if (valid != m_valueValid) {
        m_valueValid = valid;
        QPalette palette = value->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, valid ? m_activeValueColour : QColor(Qt::darkGray));
        palette.setColor(QPalette::Inactive, QPalette::ButtonText,
                         valid ? m_inactiveValueColour : QColor(Qt::darkGray));
        value->setPalette(palette);
    }
    // A row has room for one line.
    value->setContent(text.replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void NavFieldsListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

// ---- The list of field types.

// Its title lies below the title bar, as a list's does: the bar shows above it, also over the
// dashboard's pages, which hide it.
DashboardFieldsListScr::DashboardFieldsListScr(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_navFields(NavFieldsLinks::AcquireProvider())
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner != nullptr)
        connect(this, SIGNAL(sigDataTypeSelected(CvnDataFieldUtility::TDataType)), owner,
                SLOT(onDataTypeSelect(CvnDataFieldUtility::TDataType)));
}

DashboardFieldsListScr::~DashboardFieldsListScr()
{
    // The rows go after this body, with the widgets: they must not call a released provider.
    SubscribeRows(false);
    if (m_navFields != nullptr)
        m_navFields->Release();
}

QString DashboardFieldsListScr::IconOf(int type)
{
    return type >= 0 && type <= CvnDataFieldUtility::kLastType ? InterfaceNames::kDataFieldIcons[size_t(type)] : QString();
}

QList<NavFieldsListItem*> DashboardFieldsListScr::Rows() const
{
    QList<NavFieldsListItem*> rows;
    for (int row = 0; m_list != nullptr && row < m_list->count(); ++row) {
        if (auto* item = qobject_cast<NavFieldsListItem*>(m_list->itemWidget(m_list->item(row))))
            rows.append(item);
    }
    return rows;
}

void DashboardFieldsListScr::OnLayoutLoaded()
{
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(onFieldsListBack()));
        ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnDashboardFieldsListScreenMenu()));
    }
    m_list = findChild<CvnList*>(QStringLiteral("listDataFields"));
    if (m_list != nullptr) {
        connect(m_list, &CvnList::clicked, this, &DashboardFieldsListScr::OnItemClicked);
        SetupScrollButtons(this, m_list);
    }
    AddRows();
    if (m_list != nullptr) {
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &DashboardFieldsListScr::OnListScrolled);
        SetWidgetText(this, QStringLiteral("txtNumOfFlds"), QString::number(m_list->count()));
    }
    MarkEditedTypes();
    // A layout rebuilt while shown gets no show event.
    if (isVisible())
        SubscribeRows(true);
    UpdatePageIndicator();
}

void DashboardFieldsListScr::OnLayoutUnloading()
{
    SubscribeRows(false);
    m_list = nullptr;
}

void DashboardFieldsListScr::AddRows()
{
    if (m_list == nullptr)
        return;
    for (int type : ProductConfig::GetDataFieldTypes()) {
        auto* row = new NavFieldsListItem(m_list, static_cast<CvnDataFieldUtility::TDataType>(type), m_navFields);
        row->SetIcon(IconOf(type));
        m_list->AddWidgetItem(row);
    }
}

void DashboardFieldsListScr::MarkEditedTypes()
{
    QVector<CvnDataFieldUtility::TDataType> edited;
    InvokeBySignature(Owner(), "1QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)",
                      Q_ARG(QVector<CvnDataFieldUtility::TDataType>*, &edited));
    for (NavFieldsListItem* row : Rows())
        row->SetSelected(edited.contains(row->Type()));
}

void DashboardFieldsListScr::SubscribeRows(bool on)
{
    for (NavFieldsListItem* row : Rows()) {
        if (on)
            row->Subscribe();
        else
            row->Unsubscribe();
    }
}

void DashboardFieldsListScr::RemoveRows()
{
    QList<QPointer<QWidget>> widgets;
    for (int row = 0; row < m_list->count(); ++row)
        widgets.append(m_list->itemWidget(m_list->item(row)));
    m_list->clear();
    // The view would only delete them later; until then they would still count as rows.
    for (const QPointer<QWidget>& widget : widgets)
        delete widget.data();
}

void DashboardFieldsListScr::Rebuild(bool byName)
{
    if (m_list == nullptr)
        return;
    SetFocusedWidget(nullptr);
    SubscribeRows(false);
    RemoveRows();

    if (byName) {
        QMap<int, QString> names;
        for (int type : ProductConfig::GetDataFieldTypes())
            names.insert(type, CvnDataFieldUtility::GetName(type));
        const uint16_t* table = LanguageSortTable::Default();
        ProductConfig::SortDataFieldTypes([&names, table](int a, int b) {
            return LanguageSortTable::Compare(table, Units(names.value(a)), Units(names.value(b))) < 0;
        });
    } else {
        QMap<int, int> ranks;
        CvnDataFieldUtility::FillSortOrder(ranks);
        ProductConfig::SortDataFieldTypes([&ranks](int a, int b) {
            return ranks.value(a, a + kUnrankedOffset) < ranks.value(b, b + kUnrankedOffset);
        });
    }

    AddRows();
    MarkEditedTypes();
    // Rows take values only while the list is shown; the show event subscribes them otherwise.
    if (isVisible())
        SubscribeRows(true);
}

void DashboardFieldsListScr::OnListScrolled(int)
{
    UpdatePageIndicator();
}

void DashboardFieldsListScr::UpdatePageIndicator()
{
    int page = 0;
    int pages = 0;
    if (m_list != nullptr)
        m_list->GetListPageInfo(page, pages);
    SetWidgetText(this, QStringLiteral("txtCurPage"), QStringLiteral("%1 / %2").arg(page).arg(pages));
}

void DashboardFieldsListScr::OnItemClicked(const QModelIndex& index)
{
    if (m_list == nullptr)
        return;
    QListWidgetItem* item = m_list->item(index.row());
    if (auto* row = item != nullptr ? qobject_cast<NavFieldsListItem*>(m_list->itemWidget(item)) : nullptr)
        emit sigDataTypeSelected(row->Type());
}

void DashboardFieldsListScr::showEvent(QShowEvent* event)
{
    SubscribeRows(true);
    TescaBaseScreen::showEvent(event);
}

void DashboardFieldsListScr::hideEvent(QHideEvent*)
{
    SubscribeRows(false);
}
