// The geocache flow's creation, editing and media slots: "Add Geocache" and the creation
// screen's answers, the edits of name, icon, coordinates, description and hint, and the media
// attached to the geocache or to its latest log.
#include "GcFlowMngr.h"

#include "CGeocacheImpl.h"
#include "CoordEntryScreen.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"
#include "ExecMessageBoxFlow.h"
#include "GeocacheCreateScreen.h"
#include "GeocacheDetailsScreen.h"
#include "GeocacheLogScreen.h"
#include "GeocachePicturesScreen.h"
#include "GeocacheTextScreens.h"
#include "IconSelectorScreen.h"
#include "MediaKinds.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "TescaMessageBox.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QCoreApplication>

#include <memory>

// The media flow's entry (the media screens' library).
UIFlowMngr* InvokeMainMediaFlow(const char* slot, QGenericArgument argument);

namespace {

using namespace MessageBoxFlags;

constexpr uint32_t kPositionItem = 0x02000003;
constexpr int kReadFailed = -1;
constexpr uint32_t kValidFix = 1;
constexpr int kNameLength = 127;
constexpr int kNewestLogs = 20;
constexpr int kAllLogTypes = 0x7FF;
constexpr int kOriginDetails = 1;
constexpr int kOriginLocation = 0;
constexpr int kDeleteTimeoutMs = 600000;

QString Tr(const char* text) { return QCoreApplication::translate("GcFlowMngr", text); }

void Warn(const char* text, unsigned short flags = kKeyboardOk | kWarningIcon)
{
    ExecMessageBoxFlow(Tr(text), Tr("Warning"), flags, QString(), 0);
}

int ReadPositionFromBus(cvnPVTData_t& record)
{
    cvnCDataItem<cvnPVTData_t> item(kPositionItem, true);
    const int result = cvnCManager::GetData(&item);
    if (result != kReadFailed && item.Lock() == 0) {
        item.GetRecord(record);
        item.Unlock();
    }
    return result;
}

template <class Screen>
Screen* Child(const QObject* flow)
{
    return flow->findChild<Screen*>(QString(), Qt::FindDirectChildrenOnly);
}

// The browser's source: the geocache stays alive while the browser loads from its media.
MediaAttachmentBrowserBase::Source AttachmentsOf(const Geocaches::IGeocachePtr& geocache)
{
    UserDataObjects::CMediaAttachments* media = geocache ? geocache->Media() : nullptr;
    if (media == nullptr)
        return {};
    return MediaAttachmentBrowserBase::Source(media, [keep = geocache](UserDataObjects::CMediaAttachments*) {});
}

QStringList AttachedPaths(const Geocaches::IGeocachePtr& geocache)
{
    UserDataObjects::CMediaAttachments* media = geocache ? geocache->Media() : nullptr;
    const UserDataObjects::IMediaItemListPtr list = media != nullptr ? media->GetMediaList(0) : nullptr;
    return list ? list->GetPaths() : QStringList();
}

// The media flow in select mode over the files already attached; null without media.
UIFlowMngr* StartMediaSelection(QPointer<UIFlowMngr>& creator, const QStringList& files)
{
    creator = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), true);
    if (creator != nullptr) {
        QStringList attached = files;
        InvokeBySignature(creator.data(), "1OnEnterSelectMode(QStringList&)", Q_ARG(QStringList&, attached));
    }
    return creator.data();
}

void ShowNoLogMessage() { Warn("There was no log entry for this Geocache."); }

}  // namespace

// ---- Creation ------------------------------------------------------------------------------------

void GcFlowMngr::OnAddGeocacheClicked()
{
    if (!m_dataManager)
        return;
    if (!m_dataManager->HasFreeSpace()) {
        Warn("Geocache cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and "
             "re-save.");
        return;
    }
    if (!m_dataManager->IsBelowLimit()) {
        Warn("The maximum number of geocaches has been reached");
        return;
    }
    cvnPVTData_t record{};
    const int read = m_services.readPosition ? m_services.readPosition(record) : ReadPositionFromBus(record);
    if (read == kReadFailed || record.position.status != kValidFix) {
        Warn("There is no GPS signal");
        return;
    }
    ReleaseCurrentGeocache();
    QWidget* screen = m_services.createCreateScreen ? m_services.createCreateScreen(this)
                                                    : new GeocacheCreateScreen(this, this);
    m_createScreen = screen;
    ShowSubScreen(screen);
}

void GcFlowMngr::OnSaveCache(Geocaches::IGeocachePtr& geocache)
{
    if (!geocache)
        return;
    // A store error would otherwise lose the new geocache without a word: the screen stays so
    // the user can try again or cancel.
    if (geocache->Save(false) != 0) {
        Warn("Geocache could not be saved.");
        return;
    }
    ShowListScreen();
}

void GcFlowMngr::OnAddWaypoint(Geocaches::IGeocachePtr&) { OnSelectWaypointFromList(); }

void GcFlowMngr::OnSelectWaypointFromList()
{
    if (StartWaypointSelection(this, SLOT(OnWaypointSelected(UserDataObjects::UdoID_t))) != nullptr)
        hide();
}

void GcFlowMngr::OnSelectWaypointOnMap() {}

void GcFlowMngr::OnWaypointSelected(UserDataObjects::UdoID_t) { show(); }

void GcFlowMngr::OnBackFromCreateScreen()
{
    ExecMessageBoxFlow(tr("Save Geocache?"), tr("Save"), kYes | kNo | kQuestionIcon, this, "1exitMessageHandler(int)",
                       QVariant(), 0);
}

void GcFlowMngr::exitMessageHandler(int answer)
{
    if (answer == kResultYes) {
        // The screen's save reports OnSaveCache, which shows the list when the store took it.
        if (m_createScreen != nullptr && m_createScreen->parent() == this) {
            InvokeBySignature(m_createScreen.data(), "1OnSaveButtonClicked()");
            return;
        }
        ShowListScreen();
    } else if (answer == kResultNo) {
        ShowListScreen();
    }
}

// ---- Icon, name and descriptions -----------------------------------------------------------------

void GcFlowMngr::OnEditIcon()
{
    auto* selector = new GeocacheIconSelectorScreen(this);
    selector->show();
    selector->raise();
}

void GcFlowMngr::OnIconForGeocacheSelected(int symbol)
{
    if (m_createScreen != nullptr && m_createScreen->parent() == this) {
        InvokeBySignature(m_createScreen.data(), "1OnIconForGeocacheSelected(int)", Q_ARG(int, symbol));
        return;
    }
    if (!m_current)
        return;
    m_current->SetSymbol(symbol);
    MarkChanged(true);
    if (auto* details = Child<GeocacheDetailsScreen>(this))
        details->Update();
}

void GcFlowMngr::RefreshDetailsIfShown()
{
    if (auto* details = qobject_cast<GeocacheDetailsScreen*>(m_subScreen.data()))
        details->Update();
}

void GcFlowMngr::OnEditName()
{
    if (!m_current)
        return;
    QString name = m_current->GetName();
    if (!TescaMessageBox::ShowTextInput(this, tr("Geocache name"), name, kNameLength))
        return;
    if (name.isEmpty()) {
        ExecMessageBoxFlow(tr("Name field is blank"), tr("Wrong name"), kKeyboardOk | kWarningIcon, QString(), 0);
        return;
    }
    m_current->SetName(name.left(kNameLength));
    MarkChanged(true);
    RefreshDetailsIfShown();
}

void GcFlowMngr::OnEditAddDescription()
{
    if (!m_current)
        return;
    QString text = m_current->GetShortDescription();
    if (!TescaMessageBox::ShowTextInput(this, tr("Short Description"), text, 0))
        return;
    m_current->SetShortDescription(text);
    MarkChanged(true);
    RefreshDetailsIfShown();
}

void GcFlowMngr::OnEditDescription()
{
    if (!m_current || !m_current->IsUserCreated())
        return;
    QString text = m_current->GetShortDescription();
    if (!TescaMessageBox::ShowTextInput(this, tr("Short Description"), text, 0) || !m_current)
        return;
    m_current->SetShortDescription(text);
    m_changed = true;
    if (auto* screen = Child<GeocacheDescriptionScreen>(this))
        screen->Update(m_current.data());
}

void GcFlowMngr::OnEditHint()
{
    if (!m_current || !m_current->IsUserCreated())
        return;
    QString text = m_current->GetHint();
    if (!TescaMessageBox::ShowTextInput(this, tr("Hint"), text, 0) || !m_current)
        return;
    m_current->SetHint(text);
    m_changed = true;
    if (auto* screen = Child<GeocacheHintScreen>(this))
        screen->Update(m_current.data());
}

// ---- Coordinates ---------------------------------------------------------------------------------

void GcFlowMngr::OnEditCoordinates()
{
    m_coordEditOrigin = kOriginDetails;
    OnCoordEntryClicked(true);
}

void GcFlowMngr::OnCoordEntryClicked(bool isPrimary)
{
    if (!m_current)
        return;
    auto* screen = new CoordEntryScreen(this, this);
    disconnect(screen, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
               SLOT(saveLocation(double,double,double,bool)));
    connect(screen, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
            SLOT(saveLocation(double,double,double,bool)));
    const QSharedPointer<UserDataObjects::CPositionInfo> info = m_current->GetPositionInfo();
    std::shared_ptr<UserDataObjects::CPositionInfo> position;
    if (!info.isNull())
        position.reset(info.data(), [keep = info](UserDataObjects::CPositionInfo*) {});
    screen->Setup(position, GetCommonSettings(), isPrimary);
    ShowSubScreen(screen);
}

void GcFlowMngr::OnCoordEntryBack()
{
    if (m_coordEditOrigin == kOriginDetails) {
        m_coordEditOrigin = kOriginLocation;
        if (m_current)
            ShowDetailsScreen(m_current);
    } else if (m_coordEditOrigin == kOriginLocation) {
        Geocaches::IGeocacheInfoPtr current = m_current;
        OnLocationClicked(current);
    }
}

void GcFlowMngr::saveLocation(double latInDegree, double lonInDegree, double, bool)
{
    if (!m_current)
        return;
    // The entry edits only the two coordinates: the stored altitude goes back as it was, not
    // through its formatted text, which loses precision and reads " ----- " when there is none.
    const double altitude = m_current->GetPosition().altitude;
    m_current->SetPosition(latInDegree, lonInDegree, altitude);
    MarkChanged(true);
    // A nearest-first list depends on the positions.
    if (m_search && m_list) {
        const QString query = m_search->BuildQueryWithPosition();
        if (!query.isEmpty())
            m_list->SetQuery(query);
    }
}

// ---- Media ---------------------------------------------------------------------------------------

void GcFlowMngr::OnAddMedia()
{
    if (!m_current)
        return;
    const bool hadDescription = Child<GeocacheDescriptionScreen>(this) != nullptr;
    const bool hadLogs = Child<GeocacheLogScreen>(this) != nullptr;
    const bool hadHint = Child<GeocacheHintScreen>(this) != nullptr;
    ShowDetailsScreen(m_current);
    if (!ProductConfig::HasMedia())
        return;
    QPointer<UIFlowMngr> creator;
    UIFlowMngr* media = StartMediaSelection(creator, AttachedPaths(m_current));
    if (media == nullptr)
        return;
    connect(media, SIGNAL(destroyed()), this, SLOT(show()));
    hide();
    connect(media, SIGNAL(onMediaSelected(QStringList&,int)), this, SLOT(onMediaSelected(QStringList&,int)));
    connect(media, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnMediaCreated(QString)));
    if (hadLogs)
        connect(media, SIGNAL(destroyed()), this, SLOT(OnLogClicked()));
    if (hadDescription)
        connect(media, SIGNAL(destroyed()), this, SLOT(OnDescriptionClicked()));
    if (hadHint)
        connect(media, SIGNAL(destroyed()), this, SLOT(OnHintClicked()));
}

void GcFlowMngr::onMediaSelected(QStringList& files, int kind)
{
    UserDataObjects::CMediaAttachments* media = m_current ? m_current->Media() : nullptr;
    if (media != nullptr && media->SyncMedia(files, kind) != -1)
        m_current->Save(false);
    if (auto* details = Child<GeocacheDetailsScreen>(this))
        ShowSubScreen(details);
    RefreshHeaderWidgets();
}

void GcFlowMngr::OnMediaCreated(QString path)
{
    if (path.isEmpty() || !m_current)
        return;
    if (UserDataObjects::CMediaAttachments* media = m_current->Media()) {
        if (media->AddMedia(path, 0))
            m_current->Save(false);
    }
    if (auto* details = Child<GeocacheDetailsScreen>(this))
        ShowSubScreen(details);
    RefreshHeaderWidgets();
}

void GcFlowMngr::OnTakePicture(QWidget* target)
{
    if (!ProductConfig::HasMedia())
        return;
    UIFlowMngr* media = InvokeMainMediaFlow("RunTakeOnePhoto()", QGenericArgument());
    if (media == nullptr)
        return;
    hide();
    connect(media, SIGNAL(destroyed()), this, SLOT(show()));
    if (target != nullptr)
        connect(media, SIGNAL(NewMediaCreated(QString,int)), target, SLOT(OnAttachPicture(QString)));
    else
        connect(media, SIGNAL(NewMediaCreated(QString,int)), this, SLOT(OnMediaCreated(QString)));
}

void GcFlowMngr::OnPictureClicked()
{
    if (!m_current)
        return;
    auto* pictures = Child<GeocachePicturesScreen>(this);
    if (pictures != nullptr) {
        pictures->SetAttachments(AttachmentsOf(m_current));
        m_subScreen = pictures;
        pictures->show();
        return;
    }
    pictures = new GeocachePicturesScreen(m_current, this, this);
    ShowSubScreen(pictures);
    pictures->SetAttachments(AttachmentsOf(m_current));
}

void GcFlowMngr::OnDeleteMedia()
{
    auto* pictures = qobject_cast<GeocachePicturesScreen*>(m_subScreen.data());
    if (pictures == nullptr || !m_current)
        return;
    if (!ShowMessage(this, tr("Are you sure?"), kYes | kNo | kQuestionIcon, kDeleteTimeoutMs))
        return;
    if (!m_current || m_subScreen != pictures)
        return;
    if (UserDataObjects::CMediaAttachments* media = m_current->Media())
        media->RemoveMedia(pictures->GetCurrentFile());
    m_current->Save(false);
    pictures->RemoveCurrent();
    CommitCurrentGeocache();
    m_changed = false;
    m_fullSaveNeeded = false;
    RefreshHeaderWidgets();
}

void GcFlowMngr::OnMediaAttachToLog()
{
    if (auto* pictures = Child<GeocachePicturesScreen>(this))
        AttachMediaToLastLog(pictures->GetCurrentFile(), pictures->GetCurrentMediaType());
}

bool GcFlowMngr::AttachMediaToLastLog(const QString& path, int)
{
    if (path.isEmpty() || !m_current)
        return false;
    Geocaches::CGeocacheLogPtr log;
    const Geocaches::CGeocacheLogListPtr logs = LatestLog(log);
    if (!log || !log->AppendMediaNote(path)) {
        ShowNoLogMessage();
        return false;
    }
    return m_current->Save(false) == 0;
}

// ---- A file handed over by another area ----------------------------------------------------------

void GcFlowMngr::AttachMediaToGeocache(QString& path)
{
    m_mediaPath = path;
    ShowGeocacheList();
    connect(this, SIGNAL(GeocacheSelected(UserDataObjects::UdoID_t)), this,
            SLOT(AttachMode_OnItemSelected(UserDataObjects::UdoID_t)), Qt::UniqueConnection);
}

void GcFlowMngr::AttachMode_OnItemSelected(UserDataObjects::UdoID_t id)
{
    if (id != 0 && m_dataManager) {
        if (const Geocaches::IGeocachePtr found = m_dataManager->GetObject(id))
            SetCurrentGeocache(m_dataManager->EditObject(Geocaches::IGeocacheInfoPtr(found)));
        if (!m_mediaPath.isEmpty() && m_current) {
            const int kind = GetMediaTypeOfFile(m_mediaPath);
            UserDataObjects::CMediaAttachments* media = m_current->Media();
            if (kind == kMediaUnknown) {
                ExecMessageBoxFlow(tr("The media file type is not supported."), tr("Warning"), kCancel | kWarningIcon,
                                   QString(), 0);
            } else if (media != nullptr && media->GetMedia(m_mediaPath)) {
                ExecMessageBoxFlow(tr("This media file is already in the selected Geocache!"), tr("Info"),
                                   kCancel | kInfoIcon, QString(), 0);
            } else if (media != nullptr && media->AddMedia(m_mediaPath, kind)) {
                m_current->Save(false);
            }
        }
    }
    m_mediaPath.clear();
    close();
    SendBackEvent();
}
