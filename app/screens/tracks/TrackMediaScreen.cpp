#include "TrackMediaScreen.h"

#include "TrackPageBase.h"
#include "UiHelpers.h"

using namespace TrackPages;

TrackMediaScreen::TrackMediaScreen(QObject* owner, QWidget* parent) : MediaAttachmentBrowserBase(owner, parent, true)
{
    RegisterMetaTypes();
}

TrackMediaScreen::~TrackMediaScreen() = default;

void TrackMediaScreen::OnLayoutLoaded()
{
    SetupControls();
    QObject* flow = Owner();
    if (flow != nullptr) {
        const QMetaObject* meta = flow->metaObject();
        // The header's signals are connected once for the page's life.
        QObject::disconnect(&m_header, nullptr, flow, nullptr);
        if (meta->indexOfSlot("OnTrackNameClicked()") >= 0)
            m_header.ConnectNameChangeClicked(flow, SLOT(OnTrackNameClicked()));
        if (meta->indexOfSlot("OnTrackIconClicked()") >= 0)
            m_header.ConnectColorChangeClicked(flow, SLOT(OnTrackIconClicked()));
        ConnectButton(this, "btnContextMenu", flow, SLOT(OnContextMenuClicked()));
        ConnectButton(this, "btnGo", flow, SLOT(OnGotoTrack()));
        ConnectButton(this, "btnMap", flow, SLOT(OnPreviewTrackClicked()));
        ConnectButton(this, "btnMediaAttachment", flow, SLOT(OnPicturesBackClicked()));
        ConnectButton(this, "btnBack", flow, SLOT(OnPicturesBackClicked()));
    }
    // The browser's own menu takes its outputs down before the flow's menu shows.
    ConnectButton(this, "btnContextMenu", this, SLOT(OnMenuPopup()));
    if (m_deferredFill) {
        Init(flow);
        return;
    }
    if (const Tracks::ITrack_Ptr track = QueryTrack(flow))
        Fill(track);
}

void TrackMediaScreen::OnLayoutUnloading()
{
    m_header.ReleaseHeader();
    MediaAttachmentBrowserBase::OnLayoutUnloading();
}

void TrackMediaScreen::Init(QObject* flow)
{
    if (!IsLayoutLoaded()) {
        m_deferredFill = true;
        return;
    }
    m_deferredFill = false;
    const Tracks::ITrack_Ptr track = QueryTrack(flow);
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr)
        return;
    info->ConnectTrackUpdated(this, SLOT(OnUpdateData(const Tracks::ITrackInfo*,uint)));
    SetAttachments(track);
    Fill(track);
}

void TrackMediaScreen::Fill(const Tracks::ITrack_Ptr& track)
{
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr)
        return;
    if (TrackHeaderItemBase* held = m_header.Header(); held != nullptr && !isAncestorOf(held))
        m_header.ReleaseHeader();
    m_header.SetHeader(findChild<QWidget*>(QStringLiteral("headerControl")), info->IsActiveTrack(), this);
    OnUpdateData(info, kAllFlags);
    m_header.SetSaveTime(SaveTimeOf(info));
    SetWidgetVisible(this, QStringLiteral("btnGo"), !QueryState(Owner()));
}

void TrackMediaScreen::OnUpdateData(const Tracks::ITrackInfo* constInfo, uint flags)
{
    Tracks::ITrackInfo* info = Mutable(constInfo);
    if (info == nullptr)
        return;
    if (flags & kNameFlag)
        m_header.SetName(NameOf(info));
    if (flags & kIconFlag)
        m_header.SetTrackIcon(IconOf(info));
    if (flags & kFavoriteFlag)
        m_header.SetFavorite(info->IsFavorite());
    if (flags & kMediaFlag)
        m_header.SetMedia(info->HasMedia());
}
