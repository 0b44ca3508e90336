#include "TrackPageBase.h"

#include "UiHelpers.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QMetaType>

namespace TrackPages {

void RegisterMetaTypes()
{
    qRegisterMetaType<Tracks::ITrack_Ptr*>("Tracks::ITrack_Ptr *");
    qRegisterMetaType<Tracks::ITrackStatistics**>("Tracks::ITrackStatistics **");
    qRegisterMetaType<const Tracks::ITrackInfo*>("const Tracks::ITrackInfo*");
}

Tracks::ITrack_Ptr QueryTrack(QObject* flow)
{
    Tracks::ITrack_Ptr track;
    if (flow == nullptr || !InvokeBySignature(flow, kQueryTrack, Q_ARG(Tracks::ITrack_Ptr*, &track)))
        return {};
    return track;
}

bool QueryState(QObject* flow)
{
    bool newTrack = false;
    if (flow == nullptr || !InvokeBySignature(flow, kQueryState, Q_ARG(bool*, &newTrack)))
        return false;
    return newTrack;
}

Tracks::ITrackInfo* InfoOf(const Tracks::ITrack_Ptr& track)
{
    return track ? dynamic_cast<Tracks::ITrackInfo*>(track.data()) : nullptr;
}

namespace {
template <void (Tracks::ITrackInfo::*Getter)(QString&)>
QString TextOf(Tracks::ITrackInfo* info)
{
    QString text;
    if (info != nullptr)
        (info->*Getter)(text);
    return text;
}
}  // namespace

QString NameOf(Tracks::ITrackInfo* info) { return TextOf<&Tracks::ITrackInfo::GetName>(info); }
QString SaveTimeOf(Tracks::ITrackInfo* info) { return TextOf<&Tracks::ITrackInfo::GetCreationTimeText>(info); }
QString DescriptionOf(Tracks::ITrackInfo* info) { return TextOf<&Tracks::ITrackInfo::GetComment>(info); }
QString LengthOf(Tracks::ITrackInfo* info) { return TextOf<&Tracks::ITrackInfo::GetLengthText>(info); }
QString ElevationChangeOf(Tracks::ITrackInfo* info)
{
    return TextOf<&Tracks::ITrackInfo::GetElevationChangeText>(info);
}
QString AreaOf(Tracks::ITrackInfo* info) { return TextOf<&Tracks::ITrackInfo::GetAreaText>(info); }
QString PerimeterOf(Tracks::ITrackInfo* info) { return TextOf<&Tracks::ITrackInfo::GetPerimeterText>(info); }

QPixmap IconOf(Tracks::ITrackInfo* info)
{
    QPixmap icon;
    if (info != nullptr)
        info->GetIcon(icon);
    return icon;
}

bool ConnectButton(QWidget* page, const char* button, const QObject* receiver, const char* slot)
{
    auto* child = page != nullptr ? page->findChild<QAbstractButton*>(QLatin1String(button)) : nullptr;
    if (child == nullptr || receiver == nullptr || slot == nullptr)
        return false;
    if (receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) < 0)
        return false;
    return QObject::connect(child, SIGNAL(clicked()), receiver, slot, Qt::UniqueConnection);
}

}  // namespace TrackPages

using namespace TrackPages;

CTrackPageBaseScreen::CTrackPageBaseScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_header(new TrackHeaderProvider(this))
{
    RegisterMetaTypes();
}

CTrackPageBaseScreen::~CTrackPageBaseScreen()
{
    delete m_header;
    m_header = nullptr;
}

void CTrackPageBaseScreen::Init(QObject*)
{
}

void CTrackPageBaseScreen::ConnectNameClicked(QObject* receiver, const char* slot)
{
    if (receiver != nullptr)
        m_header->ConnectNameChangeClicked(receiver, slot);
}

void CTrackPageBaseScreen::ConnectIconClicked(QObject* receiver, const char* slot)
{
    if (receiver != nullptr)
        m_header->ConnectColorChangeClicked(receiver, slot);
}

bool CTrackPageBaseScreen::ConnectContextMenu(QObject* receiver, const char* slot)
{
    return ConnectButton(this, "btnContextMenu", receiver, slot);
}

bool CTrackPageBaseScreen::ConnectBack(QObject*, const char*)
{
    return false;
}

bool CTrackPageBaseScreen::ConnectMap(QObject* receiver, const char* slot)
{
    return ConnectButton(this, "btnMap", receiver, slot);
}

bool CTrackPageBaseScreen::ConnectGo(QObject* receiver, const char* slot)
{
    return ConnectButton(this, "btnGo", receiver, slot);
}

void CTrackPageBaseScreen::OnUpdate(const Tracks::ITrackInfo* constInfo, uint flags)
{
    Tracks::ITrackInfo* info = Mutable(constInfo);
    if (info == nullptr)
        return;
    if (flags & kIconFlag)
        SetTrackIcon(IconOf(info));
    if (flags & kNameFlag)
        SetTrackName(NameOf(info));
    if (flags & kFavoriteFlag)
        SetTrackFavorite(info->IsFavorite());
    if (flags & kMediaFlag)
        SetTrackHasMedia(info->HasMedia());
}

void CTrackPageBaseScreen::ConnectAll(QObject* flow)
{
    if (m_header == nullptr || flow == nullptr)
        return;
    ConnectNameClicked(flow, SLOT(OnTrackNameClicked()));
    ConnectIconClicked(flow, SLOT(OnTrackIconClicked()));
    ConnectContextMenu(flow, SLOT(OnContextMenuClicked()));
    ConnectMap(flow, SLOT(OnPreviewTrackClicked()));
    ConnectBack(flow, SLOT(OnBackButtonClicked()));
    ConnectGo(flow, SLOT(OnGotoTrack()));
}

void CTrackPageBaseScreen::SetTrackName(const QString& name)
{
    m_header->SetName(name);
}

void CTrackPageBaseScreen::SetTrackDate(const QString& date)
{
    m_header->SetSaveTime(date);
}

void CTrackPageBaseScreen::SetTrackIcon(const QPixmap& icon)
{
    m_header->SetTrackIcon(icon);
}

void CTrackPageBaseScreen::SetTrackDescription(const QString&)
{
}

void CTrackPageBaseScreen::SetTrackFavorite(bool favorite)
{
    m_header->SetFavorite(favorite);
}

void CTrackPageBaseScreen::SetTrackHasMedia(bool hasMedia)
{
    m_header->SetMedia(hasMedia);
}

void CTrackPageBaseScreen::EnableControls(const Tracks::ITrackInfo*)
{
}

void CTrackPageBaseScreen::AttachHeader(const Tracks::ITrackInfo* info)
{
    // A header left from an unloaded layout lives on until its deferred deletion: not ours.
    if (TrackHeaderItemBase* held = m_header->Header(); held != nullptr && !isAncestorOf(held))
        m_header->ReleaseHeader();
    const bool active = info != nullptr && Mutable(info)->IsActiveTrack();
    m_header->SetHeader(findChild<QWidget*>(QStringLiteral("headerControl")), active, this);
}

void CTrackPageBaseScreen::ConnectTrackUpdates(const Tracks::ITrack_Ptr& track)
{
    if (Tracks::ITrackInfo* info = InfoOf(track))
        info->ConnectTrackUpdated(this, SLOT(OnUpdateSlot(const Tracks::ITrackInfo*,uint)));
}

void CTrackPageBaseScreen::DisconnectTrackUpdates(const Tracks::ITrack_Ptr& track)
{
    if (Tracks::ITrackInfo* info = InfoOf(track))
        info->DisconnectTrackUpdated(this, SLOT(OnUpdateSlot(const Tracks::ITrackInfo*,uint)));
}

void CTrackPageBaseScreen::DetachHeader()
{
    m_header->ReleaseHeader();
    QObject::disconnect(m_header, nullptr, nullptr, nullptr);
}

void CTrackPageBaseScreen::RefreshAll(const Tracks::ITrackInfo* constInfo)
{
    SetFocusedWidget(nullptr);
    AttachHeader(constInfo);
    Tracks::ITrackInfo* info = Mutable(constInfo);
    if (info != nullptr) {
        SetTrackDate(SaveTimeOf(info));
        SetTrackName(NameOf(info));
        SetTrackFavorite(info->IsFavorite());
        SetTrackIcon(IconOf(info));
        SetTrackHasMedia(info->HasMedia());
    }
    EnableControls(constInfo);
}

void CTrackPageBaseScreen::SetNewTrackNameSlot(QString name)
{
    SetTrackName(name);
}

void CTrackPageBaseScreen::SetTrackDateSlot(QString date)
{
    SetTrackDate(date);
}

void CTrackPageBaseScreen::SetTrackDescriptionSlot(QString text)
{
    SetTrackDescription(text);
}

void CTrackPageBaseScreen::SetTrackFavoriteSlot(bool favorite)
{
    SetTrackFavorite(favorite);
}

void CTrackPageBaseScreen::EnableControlsSlot(const Tracks::ITrackInfo* info)
{
    EnableControls(info);
}

void CTrackPageBaseScreen::OnUpdateSlot(const Tracks::ITrackInfo* info, uint flags)
{
    OnUpdate(info, flags);
}
