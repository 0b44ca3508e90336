#include "TrackDetailPages.h"

#include "CorvanaControls.h"
#include "CvnCheckBox.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>

using namespace TrackPages;

namespace {

constexpr uint kAreaFlags = kAreaFlag | kPerimeterFlag;

void SetText(QWidget* page, const char* name, const QString& text)
{
    if (auto* box = page->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

// Hidden when asked, else shown and raised; nothing without the child.
void Hide(QWidget* page, const char* name, bool hidden)
{
    TescaBaseScreen::SetWidgetVisible(page, QLatin1String(name), !hidden);
}

// Any widget with a clicked() signal (the area page's title is not always a button).
bool ConnectClickedWidget(QWidget* page, const char* name, const QObject* receiver, const char* slot)
{
    QWidget* child = page->findChild<QWidget*>(QLatin1String(name));
    if (child == nullptr || receiver == nullptr || child->metaObject()->indexOfSignal("clicked()") < 0 ||
        receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) < 0)
        return false;
    return QObject::connect(child, SIGNAL(clicked()), receiver, slot, Qt::UniqueConnection);
}

// The map flow gets the track only when its slot takes this very track type: a flow built over
// another pointer type of the same name would read foreign memory.
bool BeginShowTrackArea(UIFlowMngr* map, const Tracks::ITrack_Ptr& track, QWidget* widget, bool live)
{
    const QMetaObject* meta = map->metaObject();
    const int index = meta->indexOfMethod("BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr,QWidget*,bool)");
    if (index < 0 || meta->method(index).parameterMetaType(0) != QMetaType::fromType<Tracks::ITrack_Ptr>())
        return false;
    return QMetaObject::invokeMethod(map, "BeginShowTrackAreaOnMap", Qt::DirectConnection,
                                     Q_ARG(Tracks::ITrack_Ptr, track), Q_ARG(QWidget*, widget), Q_ARG(bool, live));
}

}  // namespace

UIFlowMngr* TrackPages::MapFlow()
{
    return GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), false);
}

// ---- Details -----------------------------------------------------------------------------

TrackDetailsScreen::TrackDetailsScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    RegisterMetaTypes();
    if (owner != nullptr) {
        const QMetaObject* meta = owner->metaObject();
        if (meta->indexOfSlot("OnTrackNameClicked()") >= 0)
            m_header.ConnectNameChangeClicked(owner, SLOT(OnTrackNameClicked()));
        if (meta->indexOfSlot("OnTrackIconClicked()") >= 0)
            m_header.ConnectColorChangeClicked(owner, SLOT(OnTrackIconClicked()));
        if (meta->indexOfSignal("sigReleaseData()") >= 0)
            connect(owner, SIGNAL(sigReleaseData()), this, SLOT(OnReleaseData()));
    }
    SetEdgeButtons(true);
}

TrackDetailsScreen::~TrackDetailsScreen()
{
    ReleaseTrack();
}

void TrackDetailsScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    Init(flow);
    if (flow != nullptr) {
        struct Button {
            const char* name;
            const char* slot;
        };
        static const Button buttons[] = {
            {"btnBack", SLOT(OnBackToListButtonClicked())},
            {"btnDDE", SLOT(OnDDEButtonClicked())},
            {"btnVerticalProfile", SLOT(OnVerticalProfileButtonClicked())},
            {"btnAreaCalculation", SLOT(OnAreaCalculationClicked())},
            {"btnOptions", SLOT(OnTrackOptionsClicked())},
            {"btnDescription", SLOT(OnTrackDescriptionClicked())},
            {"btnMap", SLOT(OnPreviewTrackClicked())},
            {"btnContextMenu", SLOT(OnContextMenuClicked())},
            {"btnGo", SLOT(OnGotoTrack())},
            {"btnPictures", SLOT(OnPicturesClicked())},
        };
        for (const Button& button : buttons)
            ConnectClicked(this, QLatin1String(button.name), flow, button.slot);
    }
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("btnPictures"), false);
        SetWidgetVisible(this, QStringLiteral("btnOptions"), false);
    }
}

void TrackDetailsScreen::OnLayoutUnloading()
{
    if (Tracks::ITrackInfo* info = InfoOf(m_track))
        info->DisconnectTrackUpdated(this, SLOT(OnUpdateData(const Tracks::ITrackInfo*,uint)));
    m_header.ReleaseHeader();
}

void TrackDetailsScreen::ReleaseTrack()
{
    // A released track's later notices must not reach this page.
    if (Tracks::ITrackInfo* info = InfoOf(m_track))
        info->DisconnectTrackUpdated(this, SLOT(OnUpdateData(const Tracks::ITrackInfo*,uint)));
    m_track.reset();
}

void TrackDetailsScreen::Init(QObject* flow)
{
    ReleaseTrack();
    m_track = QueryTrack(flow);
    Tracks::ITrackInfo* info = InfoOf(m_track);
    if (info == nullptr) {
        m_track.reset();
        return;
    }
    SetFocusedWidget(nullptr);
    if (TrackHeaderItemBase* held = m_header.Header(); held != nullptr && !isAncestorOf(held))
        m_header.ReleaseHeader();
    m_header.SetHeader(findChild<QWidget*>(QStringLiteral("headerControl")), info->IsActiveTrack(), this);
    info->ConnectTrackUpdated(this, SLOT(OnUpdateData(const Tracks::ITrackInfo*,uint)));
    SetText(this, "txtDistance", LengthOf(info));
    const QString elevation = ElevationChangeOf(info);
    SetText(this, "txtElevation", elevation);
    SetText(this, "txtVPElevChange", elevation);
    SetText(this, "txtArea", AreaOf(info));
    QString duration;
    m_track->GetDurationText(duration);
    SetText(this, "txtDuration", duration);
    OnUpdateData(info, kAllFlags);
    m_header.SetSaveTime(SaveTimeOf(info));
    Hide(this, "btnGo", TrackPages::QueryState(flow));
    Hide(this, "btnDescription", info->IsActiveTrack());
    UpdateMediaCounters();
}

void TrackDetailsScreen::OnTrackNameClicked()
{
    emit sigTrackNameClicked();
}

void TrackDetailsScreen::OnUpdateData(const Tracks::ITrackInfo* constInfo, uint flags)
{
    Tracks::ITrackInfo* info = Mutable(constInfo);
    if (info == nullptr)
        return;
    if (flags & kNameFlag)
        m_header.SetName(NameOf(info));
    if (flags & kDescriptionFlag)
        SetText(this, "txtDescription", DescriptionOf(info));
    if (flags & kIconFlag)
        m_header.SetTrackIcon(IconOf(info));
    if (flags & kFavoriteFlag)
        m_header.SetFavorite(info->IsFavorite());
    m_header.SetMedia(info->HasMedia());
    if (flags & kLengthFlag) {
        SetText(this, "txtDistance", LengthOf(info));
        // A recording's recomputation moves its time and climb together with its length.
        const QString elevation = ElevationChangeOf(info);
        SetText(this, "txtElevation", elevation);
        SetText(this, "txtVPElevChange", elevation);
        if (m_track && InfoOf(m_track) == info) {
            QString duration;
            m_track->GetDurationText(duration);
            SetText(this, "txtDuration", duration);
        }
    }
    if (flags & kAreaFlag)
        SetText(this, "txtArea", AreaOf(info));
    UpdateMediaCounters();
}

void TrackDetailsScreen::OnReleaseData()
{
    ReleaseTrack();
}

void TrackDetailsScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    UpdateMediaCounters();
}

void TrackDetailsScreen::UpdateMediaCounters()
{
    if (!m_track)
        return;
    const QMap<int, int> counts = m_track->GetMediaTypeCounts();
    const QString counter = QStringLiteral("(%1)");
    SetText(this, "labelPicturesCounter", counter.arg(counts.value(1, 0)));
    SetText(this, "labelVideoCounter", counter.arg(counts.value(4, 0)));
    SetText(this, "labelMemoCounter", counter.arg(counts.value(2, 0)));
}

// ---- Description -------------------------------------------------------------------------

TrackDescriptionScreen::TrackDescriptionScreen(QObject* owner, QWidget* parent) : CTrackPageBaseScreen(owner, parent)
{
    SetEdgeButtons(true);
}

TrackDescriptionScreen::~TrackDescriptionScreen() = default;

void TrackDescriptionScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    Init(flow);
    ConnectAll(flow);
    auto* text = findChild<CvnTextArea*>(QStringLiteral("txtDescription"));
    if (text != nullptr && flow != nullptr && flow->metaObject()->indexOfSlot("OnEditDescriptionClicked()") >= 0)
        connect(text, SIGNAL(clicked()), flow, SLOT(OnEditDescriptionClicked()), Qt::UniqueConnection);
}

void TrackDescriptionScreen::OnLayoutUnloading()
{
    if (const Tracks::ITrack_Ptr track = QueryTrack(Owner()))
        DisconnectTrackUpdates(track);
    DetachHeader();
}

void TrackDescriptionScreen::Init(QObject* flow)
{
    const Tracks::ITrack_Ptr track = QueryTrack(flow);
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr)
        return;
    Hide(this, "btnGo", QueryState(flow));
    RefreshAll(info);
    ShowDescription(info);
    ConnectTrackUpdates(track);
}

bool TrackDescriptionScreen::ConnectBack(QObject* receiver, const char* slot)
{
    const bool title = ConnectButton(this, "btnDescription", receiver, slot);
    const bool back = ConnectButton(this, "btnBack", receiver, slot);
    return title || back;
}

void TrackDescriptionScreen::OnUpdate(const Tracks::ITrackInfo* info, uint flags)
{
    CTrackPageBaseScreen::OnUpdate(info, flags);
    ShowDescription(Mutable(info));
}

void TrackDescriptionScreen::ShowDescription(Tracks::ITrackInfo* info)
{
    if (info == nullptr)
        return;
    if (auto* area = findChild<CvnTextArea*>(QStringLiteral("txtDescription")))
        area->setPlainText(DescriptionOf(info));
}

// ---- Options -----------------------------------------------------------------------------

TrackOptionsScreen::TrackOptionsScreen(QObject* owner, QWidget* parent) : CTrackPageBaseScreen(owner, parent) {}

TrackOptionsScreen::~TrackOptionsScreen() = default;

void TrackOptionsScreen::OnLayoutLoaded()
{
    m_showOnMap = findChild<CvnCheckBox*>(QStringLiteral("btnShowOnMap"));
    m_reverse = findChild<CvnCheckBox*>(QStringLiteral("btnReverse"));
    QObject* flow = Owner();
    ConnectButton(this, "btnDelete", flow, SLOT(OnDeleteTrack()));
    Init(flow);
    ConnectAll(flow);
}

void TrackOptionsScreen::OnLayoutUnloading()
{
    if (const Tracks::ITrack_Ptr track = QueryTrack(Owner()))
        DisconnectTrackUpdates(track);
    DetachHeader();
    m_showOnMap = nullptr;
    m_reverse = nullptr;
}

void TrackOptionsScreen::Init(QObject* flow)
{
    const Tracks::ITrack_Ptr track = QueryTrack(flow);
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr)
        return;
    const bool newTrack = QueryState(flow);
    Hide(this, "btnGo", newTrack);
    Hide(this, "btnDelete", newTrack);
    RefreshAll(info);
    if (m_showOnMap) {
        m_showOnMap->setChecked(info->IsVisible());
        track->ConnectOnSetIsVisible(m_showOnMap, SIGNAL(clicked(bool)));
    }
    if (m_reverse) {
        m_reverse->setChecked(info->IsReversed());
        track->ConnectOnSetIsReversed(m_reverse, SIGNAL(clicked(bool)));
    }
    ConnectTrackUpdates(track);
}

bool TrackOptionsScreen::ConnectBack(QObject* receiver, const char* slot)
{
    const bool title = ConnectButton(this, "btnOptions", receiver, slot);
    const bool back = ConnectButton(this, "btnBack", receiver, slot);
    return title || back;
}

void TrackOptionsScreen::OnUpdate(const Tracks::ITrackInfo* constInfo, uint flags)
{
    CTrackPageBaseScreen::OnUpdate(constInfo, flags);
    Tracks::ITrackInfo* info = Mutable(constInfo);
    if (info == nullptr)
        return;
    if ((flags & kVisibilityFlag) && m_showOnMap)
        m_showOnMap->setChecked(info->IsVisible());
    if ((flags & kReversedFlag) && m_reverse)
        m_reverse->setChecked(info->IsReversed());
}

// ---- Area --------------------------------------------------------------------------------

TrackAreaScreen::TrackAreaScreen(QObject* owner, QWidget* parent) : CTrackPageBaseScreen(owner, parent)
{
    SetLayoutName(QStringLiteral("AreaCalculationScreen"));
}

TrackAreaScreen::~TrackAreaScreen() = default;

void TrackAreaScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    Init(flow);
    ConnectAll(flow);
    SetEdgeButtons(true);
}

void TrackAreaScreen::OnLayoutUnloading()
{
    DetachHeader();
}

void TrackAreaScreen::Init(QObject* flow)
{
    const Tracks::ITrack_Ptr track = QueryTrack(flow);
    UIFlowMngr* map = MapFlow();
    auto* widget = findChild<QWidget*>(QStringLiteral("MapWidget"));
    const bool newTrack = QueryState(flow);
    Hide(this, "btnGo", newTrack);
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr || map == nullptr || widget == nullptr)
        return;
    ConnectTrackUpdates(track);
    RefreshAll(info);
    ShowFigures(info);
    BeginShowTrackArea(map, track, widget, info->IsActiveTrack() || newTrack);
}

bool TrackAreaScreen::ConnectBack(QObject* receiver, const char* slot)
{
    const bool title = ConnectClickedWidget(this, "btnAreaCalculation", receiver, slot);
    const bool back = ConnectButton(this, "btnBack", receiver, slot);
    return title || back;
}

void TrackAreaScreen::OnUpdate(const Tracks::ITrackInfo* constInfo, uint flags)
{
    CTrackPageBaseScreen::OnUpdate(constInfo, flags);
    const bool newTrack = QueryState(Owner());
    Tracks::ITrackInfo* info = Mutable(constInfo);
    if (info == nullptr || (!info->IsActiveTrack() && !newTrack))
        return;
    // Without its layout the page has no map control to fit the track into.
    if (findChild<QWidget*>(QStringLiteral("MapWidget")) == nullptr)
        return;
    UIFlowMngr* map = MapFlow();
    if (map == nullptr || (flags & kAreaFlags) == 0)
        return;
    ShowFigures(info);
    QMetaObject::invokeMethod(map, "ReshowActiveTrackAreaOnMap", Qt::DirectConnection,
                              Q_ARG(const Tracks::ITrackInfo*, constInfo));
}

void TrackAreaScreen::ShowFigures(Tracks::ITrackInfo* info)
{
    SetText(this, "lbl_AreaVal", AreaOf(info));
    SetText(this, "lbl_PerimeterVal", PerimeterOf(info));
    auto* total = findChild<CvnTextBox*>(QStringLiteral("lbl_TotalValue"));
    auto* unit = findChild<CvnTextBox*>(QStringLiteral("lbl_UnitCostVal"));
    if (total != nullptr && unit != nullptr) {
        QString cost;
        QString rate;
        info->GetAreaCostTexts(cost, rate);
        total->setContent(cost);
        unit->setContent(rate);
    }
}
