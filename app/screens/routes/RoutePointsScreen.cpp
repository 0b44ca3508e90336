#include "RoutePointsScreen.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "DirectionSector.h"
#include "DisplayRules.h"
#include "HeaderItems.h"
#include "IRouteHeaderInfo.h"
#include "RouteScreenParts.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QMetaType>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>

namespace {

const QString kItem = QStringLiteral("ITEM");
const QString kPageUp = QStringLiteral("btnPageUp");
const QString kPageDown = QStringLiteral("btnPageDown");

using RouteScreen::SetShown;
using RouteScreen::SetText;

using RouteScreen::BorrowedRouteView;
using RouteScreen::QueryRoute;

}  // namespace

// ---- the row -------------------------------------------------------------------------------------

RoutePointItem::RoutePointItem(QWidget* parent) : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("RoutePointItem"));
    LoadLayout();
    if (CorvanaControls::IsKeypadNavigation()) {
        SetShown(this, "btnDel", false);
        SetShown(this, "emptySpaceDel", false);
    }
    ShowPage(PageNormal);
}

RoutePointItem::~RoutePointItem() = default;

void RoutePointItem::ShowPage(Page page)
{
    static const char* const kPages[] = {"pageNormal", "pageEdit", "pageAdd"};
    auto* pages = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QWidget* wanted = findChild<QWidget*>(QLatin1String(kPages[page]));
    if (pages != nullptr && wanted != nullptr)
        pages->setCurrentWidget(wanted);
}

void RoutePointItem::Fill(const Routes::IRoutePointPtr& point)
{
    if (!point)
        return;
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("ItemIcon_Type"))) {
        icon->setImage(point->GetIcon(38, 38));
        icon->update();
    }
    const QString name = point->GetName();
    SetText(this, "textName", name);
    SetText(this, "textName_2", name);
    const QSharedPointer<UserDataObjects::CPositionInfo> position = point->GetPositionInfo();
    if (!position)
        return;
    // The leg from the previous point (" ----- " for the first).
    const QString leg = point->GetText();
    SetText(this, "textDistance", leg);
    SetText(this, "textDistance_2", leg);
    auto* arrow = findChild<CvnStatusIndicator*>(QStringLiteral("statDirection"));
    auto* arrow2 = findChild<CvnStatusIndicator*>(QStringLiteral("statDirection_2"));
    // A heading is known only while moving: then the arrow turns with it.
    const bool moving = position->IsMoving();
    if (moving) {
        const auto sector = static_cast<unsigned>(position->GetRelativeSector());
        SetStatusIndicatorState(arrow, sector);
        SetStatusIndicatorState(arrow2, sector);
    } else {
        const QString compass = TranslatedText(position->GetBearingSector());
        SetText(this, "txtDirection", compass);
        SetText(this, "txtDirection_2", compass);
        if (arrow != nullptr)
            arrow->hide();
        if (arrow2 != nullptr)
            arrow2->hide();
    }
    SetShown(this, "txtDirection", !moving);
    SetShown(this, "txtDirection_2", !moving);
}

void RoutePointItem::SetButtonState(QStyle::State state)
{
    if (auto* button = findChild<CvnPushButton*>(QStringLiteral("RoutePointItemCtrl")))
        button->SetState(state);
}

void RoutePointItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

// ---- the screen ----------------------------------------------------------------------------------

RoutePointsScreen::RoutePointsScreen(QObject* flow, QWidget* parent) : TescaBaseScreen(flow, parent, true)
{
    qRegisterMetaType<Routes::IRouteDataPtr*>("Routes::IRouteDataPtr*");
    if (flow != nullptr) {
        connect(this, SIGNAL(AddPoint()), flow, SLOT(OnAddPoint()));
        connect(this, SIGNAL(PointSelected(int)), flow, SLOT(OnPointSelected(int)));
        connect(this, SIGNAL(DeletePoint(int)), flow, SLOT(OnDeletePoint(int)));
        connect(this, SIGNAL(MovePoint(int, int)), flow, SLOT(OnMovePoint(int, int)));
        connect(this, SIGNAL(Back()), flow, SLOT(OnBackFromPoints()));
    }
    connect(this, &RoutePointsScreen::EditPoint, this, &RoutePointsScreen::OnEditPoint);
}

RoutePointsScreen::~RoutePointsScreen()
{
    // The delegate paints through this screen: the row machinery goes before the widgets.
    OnLayoutUnloading();
}

void RoutePointsScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    if (QWidget* placeholder = findChild<QWidget*>(QStringLiteral("Header")))
        m_header = CreateRouteHeaderItem(placeholder);
    m_list = findChild<CvnVirtualList*>(QStringLiteral("lvPoints"));
    m_listBottom = m_list != nullptr ? m_list->geometry().bottom() : -1;
    if (m_list != nullptr) {
        m_pItemCtrl = new RoutePointItem();
        m_pItemCtrl->hide();
        m_controller = std::make_unique<cvnCListController>(m_list, this, this, this);
        m_buttons = std::make_unique<cvnCItemCvnPushButtons>();
        for (const char* name : {"btnDel", "emptySpaceDel", "btnPageDown", "btnPageUp"})
            m_buttons->AddButton(QLatin1String(name), m_pItemCtrl);
        m_controller->AttachButtons(m_buttons.get());
        connect(m_buttons.get(), SIGNAL(clicked(int, QString)), this, SLOT(OnSubButtonClicked(int, QString)));
        connect(m_list, SIGNAL(clicked(const QModelIndex&)), this, SLOT(OnClicked(QModelIndex)),
                Qt::UniqueConnection);
    }
    // The widgets are new with each load: these connections are made once per load.
    if (auto* subTitle = findChild<QAbstractButton*>(QStringLiteral("btnSubTitle"))) {
        if (auto* back = findChild<QAbstractButton*>(QStringLiteral("btnBack")))
            connect(subTitle, SIGNAL(clicked()), back, SIGNAL(clicked()));
    }
    if (flow != nullptr) {
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnGoFromPoints()));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnMenuFromPoints()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnMapFromPoints()));
    }
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    Update();
    if (m_header != nullptr) {
        if (flow != nullptr) {
            connect(m_header, SIGNAL(IconClicked()), flow, SLOT(OnRouteIconChange()));
            connect(m_header, SIGNAL(NameClicked()), flow, SLOT(OnRouteNameChange()));
            // The screen outlives its layout: one connection however often it is loaded.
            connect(flow, SIGNAL(sigRouteIconChanged(const Routes::IRouteDataInfo*)), this,
                    SLOT(OnRouteIconChanged(const Routes::IRouteDataInfo*)), Qt::UniqueConnection);
        }
        if (CorvanaControls::IsKeypadNavigation())
            installEventFilter(m_header);
    }
    if (m_list != nullptr)
        m_list->enableActionKey(false);
}

void RoutePointsScreen::OnLayoutUnloading()
{
    RouteScreen::ReleaseRows(m_controller, m_buttons, m_pItemCtrl);
    if (m_header != nullptr)
        removeEventFilter(m_header);
}

void RoutePointsScreen::OnRouteIconChanged(const Routes::IRouteDataInfo* route)
{
    if (route == nullptr || m_header == nullptr)
        return;
    const BorrowedRouteView view(const_cast<Routes::IRouteDataInfo*>(route));
    m_header->OnToggleIcon(&view);
}

int RoutePointsScreen::PointCount() const
{
    return m_points ? m_points->Count() : 0;
}

int RoutePointsScreen::GetRowCount(const QModelIndex&) const
{
    return PointCount() + 1;
}

void RoutePointsScreen::FillItemCtrl(const QModelIndex& index, RoutePointItem* widget,
                                     const QStyleOptionViewItem& option, int flags)
{
    if (widget == nullptr)
        return;
    const int row = index.row();
    if (row == GetRowCount(QModelIndex()) - 1) {
        widget->ShowPage(RoutePointItem::PageAdd);
    } else {
        widget->Fill(m_points ? m_points->GetPoint(row) : nullptr);
        widget->ShowPage(m_edit ? RoutePointItem::PageEdit : RoutePointItem::PageNormal);
    }
    if ((flags & 1) != 0)
        widget->SetButtonState(option.state);
}

void RoutePointsScreen::Update()
{
    const Routes::IRouteDataPtr route = QueryRoute(Owner());
    // Without a route the screen stays as it was.
    if (!route)
        return;
    const bool several = route->HasMoreThanOnePoint();
    SetWidgetVisible(this, QStringLiteral("btnGo"), several);
    SetWidgetVisible(this, QStringLiteral("btnMap"), several);
    if (m_header != nullptr) {
        const BorrowedRouteView view(route.data());
        FillRouteHeader(m_header, &view);
    }
    SetWidgetText(this, QStringLiteral("txtCount"), tr("(%1)").arg(route->GetPointCountText()));
    SetWidgetText(this, QStringLiteral("txtDistanceToolBar"), route->GetLengthText());
    m_points = route->GetPoints();
    if (m_controller != nullptr)
        m_controller->Reset();
    const bool shown = PointCount() > 1;
    SetWidgetVisible(this, QStringLiteral("previewIcon"), shown);
    SetWidgetVisible(this, QStringLiteral("goIcon"), shown);
    FitListAboveBottom();
    RestoreCurrentRow();
}

void RoutePointsScreen::FitListAboveBottom()
{
    // The layout lets the list run on under the touch bar and, on a keypad model, under the
    // corners' hints: its last row, the add row, could then never be seen or tapped whole.
    if (m_list == nullptr || m_listBottom < m_list->y())
        return;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    int bottom = m_listBottom;
    const auto above = [this, &bottom](const char* name, bool covers) {
        const QWidget* over = findChild<QWidget*>(QLatin1String(name));
        if (covers && over != nullptr && !over->isHidden() && over->parentWidget() == m_list->parentWidget() &&
            over->y() > m_list->y())
            bottom = std::min(bottom, over->y() - 1);
    };
    above("statusBar", !keypad);
    above("previewIcon", keypad);
    above("goIcon", keypad);
    m_list->setGeometry(m_list->x(), m_list->y(), m_list->width(), bottom - m_list->y() + 1);
}

bool RoutePointsScreen::ListFocused() const
{
    return m_list != nullptr && FocusedWidget() == m_list;
}

int RoutePointsScreen::CurrentRow() const
{
    return m_list != nullptr ? m_list->currentIndex().row() : -1;
}

void RoutePointsScreen::SetCurrentRow(int row)
{
    if (m_controller != nullptr)
        m_controller->SetCurrentRow(row);
}

void RoutePointsScreen::RestoreCurrentRow()
{
    // The reset cleared the list's current row.
    if (ListFocused() && m_focusRow >= 0 && m_focusRow <= PointCount())
        SetCurrentRow(m_focusRow);
}

void RoutePointsScreen::Refresh()
{
    if (m_controller != nullptr)
        m_controller->Reset();
    setFocus();
    RestoreCurrentRow();
}

void RoutePointsScreen::OnEditPoints()
{
    m_edit = true;
    Refresh();
}

void RoutePointsScreen::OnEditCompleted()
{
    m_edit = false;
    Refresh();
}

void RoutePointsScreen::ScrollToBottom(bool bottom)
{
    if (m_list == nullptr)
        return;
    QScrollBar* bar = m_list->verticalScrollBar();
    if (bar == nullptr || bar->minimum() == bar->maximum())
        return;
    if (bottom)
        m_list->scrollToBottom();
    else
        m_list->scrollToTop();
}

void RoutePointsScreen::OnDeletePoint()
{
    const int row = CurrentRow();
    if (row >= 0)
        emit DeletePoint(row);
}

void RoutePointsScreen::OnClicked(const QModelIndex& index)
{
    const int row = index.row();
    if (row < 0)
        return;
    if (row == GetRowCount(QModelIndex()) - 1) {
        Refresh();
        emit AddPoint();
    } else if (m_edit) {
        emit EditPoint(row);
    } else {
        emit PointSelected(row);
    }
}

void RoutePointsScreen::OnMovePointUp(int row)
{
    emit MovePoint(row, row - 1);
}

void RoutePointsScreen::OnMovePointDown(int row)
{
    emit MovePoint(row, row + 1);
}

void RoutePointsScreen::OnBackClicked()
{
    if (m_edit) {
        m_edit = false;
        Refresh();
        return;
    }
    emit Back();
}

void RoutePointsScreen::OnEditPoint(int row)
{
    const Routes::IRouteDataPtr route = QueryRoute(Owner());
    if (!route)
        return;
    const Routes::IRoutePointPtr point = route->GetPointForEdit(row);
    if (!point)
        return;
    QString name = point->GetName();
    auto* flow = qobject_cast<QWidget*>(Owner());
    // The point keeps at most 119 characters of it.
    if (TescaMessageBox::ShowTextInput(flow, tr("Point name"), name, 0) && !name.isEmpty())
        point->SetName(name);
    Update();
    m_edit = true;
    Refresh();
}

void RoutePointsScreen::OnSubButtonClicked(int row, const QString& button)
{
    if (button == QLatin1String("btnDel") || button == QLatin1String("emptySpaceDel"))
        emit DeletePoint(row);
    else if (button == kPageDown)
        emit MovePoint(row, row + 1);
    else if (button == kPageUp)
        emit MovePoint(row, row - 1);
}

void RoutePointsScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat())
        m_returnPressed = true;
    TescaBaseScreen::keyPressEvent(event);
}

void RoutePointsScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const int row = CurrentRow();
    const int count = PointCount();
    const bool onPoint = ListFocused() && count > 0 && row >= 0 && row < count;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (!m_edit || !onPoint) {
            TescaBaseScreen::keyReleaseEvent(event);
            return;
        }
        static const QString kParts[] = {kItem, kPageUp, kPageDown};
        int at = 0;
        while (at < 3 && kParts[at] != m_focusPart)
            ++at;
        at = (at % 3 + (key == Qt::Key_Right ? 1 : 2)) % 3;
        m_focusPart = kParts[at];
        m_focusRow = row;
        if (m_focusPart != kItem) {
            if (m_buttons != nullptr)
                m_buttons->SelectButton(m_focusPart);
            if (m_controller != nullptr)
                m_controller->SetPressedRow(row);
        } else if (m_controller != nullptr) {
            m_controller->SetPressedRow(-1);
        }
        if (m_controller != nullptr)
            m_controller->UpdateRow(row);
        return;
    }
    if (key == Qt::Key_Return) {
        if (!event->isAutoRepeat() && m_returnPressed && m_edit && m_focusPart != kItem && onPoint) {
            int next = row;
            if (m_focusPart == kPageDown) {
                next = row + 1 < count ? row + 1 : 0;
                emit MovePoint(row, row + 1);
            } else {
                next = row > 0 ? row - 1 : count - 1;
                emit MovePoint(row, row - 1);
            }
            m_focusRow = next;
            SetCurrentRow(next);
            if (m_controller != nullptr)
                m_controller->SetPressedRow(next);
            m_returnPressed = false;
            ClearPendingKey();
        }
        if (!event->isAutoRepeat())
            m_returnPressed = false;
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        m_focusPart = kItem;
        if (m_controller != nullptr)
            m_controller->SetPressedRow(-1);
        if (FocusedWidget() == nullptr) {
            TescaBaseScreen::keyReleaseEvent(event);
            return;
        }
        if (ListFocused() && row != m_focusRow) {
            m_focusRow = row;
            return;
        }
        MoveFocusVertically(key);
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}

void RoutePointsScreen::MoveFocusVertically(int key)
{
    QWidget* from = FocusedWidget();
    auto child = [this](const char* name) { return findChild<QWidget*>(QLatin1String(name)); };
    QWidget* cover = child("btnCover");
    QWidget* headerEntry = cover != nullptr && cover->isVisible() ? cover : child("btnRouteIcon");
    const QString name = from != nullptr ? from->objectName() : QString();
    const bool up = key == Qt::Key_Up;
    QWidget* to = nullptr;
    if (name == QLatin1String("btnRouteName") || name == QLatin1String("btnRouteIcon") ||
        name == QLatin1String("btnCover"))
        to = up ? static_cast<QWidget*>(m_list) : child("btnSubTitle");
    else if (name == QLatin1String("btnSubTitle"))
        to = up ? headerEntry : static_cast<QWidget*>(m_list);
    else if (from != nullptr && from == m_list)
        to = up ? child("btnSubTitle") : headerEntry;
    if (to == nullptr)
        return;
    if (from != nullptr)
        from->clearFocus();
    SetFocusedWidget(to);
    if (to == m_list) {
        // Up enters at the add row, Down at the first row.
        m_focusRow = up ? PointCount() : 0;
        SetCurrentRow(m_focusRow);
    }
}

void RoutePointsScreen::focusInEvent(QFocusEvent* event)
{
    if (ListFocused())
        m_list->setFocus();
    TescaBaseScreen::focusInEvent(event);
}
