// The geocache flow's details actions: the status change with its awards, comment question and
// find-next offer; field notes and their custom phrases; the latest log; the favourite mark;
// deleting one or all geocaches; the options menus of the details and pictures screens.
#include "GcFlowActions.h"
#include "GcFlowMngr.h"

#include "AwardsFlowMngr.h"
#include "BusSettings.h"
#include "CAwardsProvider.h"
#include "CGeocacheImpl.h"
#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"
#include "ExecMessageBoxFlow.h"
#include "GeocacheDetailsScreen.h"
#include "GeocachePicturesScreen.h"
#include "GeocacheStatusScreen.h"
#include "GeocacheTextScreens.h"
#include "ITextInputScreen.h"
#include "ProductConfig.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SettingsAccess.h"
#include "TescaBaseScreen.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

// The boxes' button and icon flags and their answers.
using namespace MessageBoxFlags;
constexpr unsigned kAwardTimeoutMs = 15000;

constexpr uint32_t kPositionItem = 0x02000003;
constexpr int kReadFailed = -1;
constexpr uint32_t kPhrasesSetting = 0x1B0011A3;
// The phrase text is read from the settings file, which can be edited over USB.
constexpr int kMaxPhrasesLength = 8192;

constexpr int kLogWriteNote = 512;
constexpr int kAllLogTypes = 0x7FF;
constexpr int kNewestLogs = 20;
constexpr int kFromPictures = 0;
constexpr int kFromDetails = 1;

bool Proceeds(int answer) { return answer == kResultOk || answer == kResultYes || answer == kResultKeyboardOk; }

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

QList<AwardMessage> AwardsOfProvider(const Geocaches::IGeocacheInfoPtr& geocache, bool destination)
{
    QList<AwardMessage> messages;
    IAwardsProvider* provider = GetAwardsProvider();
    if (provider == nullptr || geocache.isNull() || !ProductConfig::HasAwards())
        return messages;
    if (CAwardsUpdater* updater = provider->GetAwardsUpdater())
        updater->UpdateAwards(Geocaches::TypeFromSymbol(geocache->GetSymbolId()), destination, messages);
    return messages;
}

QString ReadPhrasesFromSettings()
{
    const std::optional<cvnCSettingValue> value = ReadBusSetting(kPhrasesSetting);
    if (!value || value->GetText() == nullptr)
        return QString();
    return QString::fromUtf16(value->GetText());
}

QPixmap MenuIcon(const char* path) { return QPixmap(QLatin1String(path)); }

void AddItem(TescaContextMenu* menu, const char* icon, const QString& text, QObject* receiver, const char* slot,
             int value = 0)
{
    menu->AddItem(MenuIcon(icon), text, receiver, slot, value);
}

template <class Screen>
bool ShownAs(const QWidget* screen)
{
    return screen != nullptr && qobject_cast<const Screen*>(screen) != nullptr && screen->isVisible();
}

}  // namespace

// ---- Helpers other areas use -------------------------------------------------------------------

UIFlowMngr* StartInputTextFlow(QObject* receiver, const QString& fieldName, const QString& text,
                               const char* resultSlot, int maxLength, bool emotions)
{
    const QString name = QStringLiteral("InputTextFlow");
    UIFlowMngr* flow = GetOrCreateFlow(name, name, false);
    if (flow == nullptr)
        return nullptr;
    InvokeBySignature(flow, "1Init(QString,QString,int)", Q_ARG(QString, fieldName), Q_ARG(QString, text),
                      Q_ARG(int, maxLength));
    InvokeBySignature(flow, "1EnableEmotions(bool)", Q_ARG(bool, emotions));
    if (receiver != nullptr && resultSlot != nullptr)
        QObject::connect(flow, SIGNAL(sigInputTextResult(TextInputTypes::EResult,QString,QString)), receiver,
                         resultSlot);
    flow->Start();
    return flow;
}

bool AppendFieldNotePhrase(const QString& stored, const QString& phrase, QString& out)
{
    if (phrase.isEmpty() || phrase.contains(QLatin1Char(';')))
        return false;
    out = stored + phrase + QLatin1Char(';');
    return true;
}

// ---- Status ------------------------------------------------------------------------------------

bool GcFlowMngr::IsNavigationDestination() const { return m_current && m_current->IsRouteDestination(); }

void GcFlowMngr::OnStatusChanged(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status)
{
    if (status == Geocaches::NotAttempted) {
        DoSaveNewStatus(geocache, status);
        // The status screen shows what is stored only once told.
        UpdateStatusScreens();
        return;
    }
    const bool destination = IsNavigationDestination();
    if (status == Geocaches::Found && !geocache.isNull()) {
        const QList<AwardMessage> messages =
            m_services.updateAwards ? m_services.updateAwards(geocache, destination) : AwardsOfProvider(geocache, destination);
        for (const AwardMessage& message : messages)
            ExecMessageBoxFlow(message.text, message.title, kKeyboardOk, message.icon, kAwardTimeoutMs);
    }
    m_pendingStatusGeocache = geocache;
    m_pendingStatus = status;
    m_pendingWasDestination = destination;
    // The question waits behind the congratulations.
    if (GetMessageBoxCount(false) > 0) {
        // Once, however many changes wait: one question.
        DisconnectMessageBoxClosed(this, SLOT(QueryToEnterCommentMsgBox_Slot(int)));
        ConnectMessageBoxClosed(this, SLOT(QueryToEnterCommentMsgBox_Slot(int)));
    } else {
        QueryToEnterCommentMsgBox_Slot(0);
    }
}

void GcFlowMngr::OnStatusChanged(int status)
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnStatusChanged(geocache, static_cast<Geocaches::GeocacheStatus>(status));
}

void GcFlowMngr::QueryToEnterCommentMsgBox_Slot(int remaining)
{
    if (remaining > 0)
        return;
    DisconnectMessageBoxClosed(this, SLOT(QueryToEnterCommentMsgBox_Slot(int)));
    ExecMessageBoxFlow(tr("Enter Comments?"), tr("Comments"), kYes | kNo | kQuestionIcon, this,
                       "1OnEnterCommentsMessageBox(int,QVariant)", PackStatusParams(), 0);
}

void GcFlowMngr::OnEnterCommentsMessageBox(int answer, QVariant userData)
{
    // The answer belongs to the change that asked, whatever happened since.
    const SOnStatusChangedParams params = UnpackStatusParams(userData);
    m_pendingStatusGeocache = params.geocache;
    m_pendingStatus = static_cast<Geocaches::GeocacheStatus>(params.status);
    m_pendingWasDestination = params.wasDestination;
    const QString statusText = Geocaches::GetStatusText(static_cast<uint32_t>(params.status), true);
    if (answer == kResultYes) {
        hide();
        UIFlowMngr* input =
            StartInputTextFlow(this, tr("Log your visit"), statusText,
                               SLOT(OnLogTextInputComplete(TextInputTypes::EResult,QString,QString)), 0,
                               ProductConfig::GetModelKind() == 3);
        if (input != nullptr) {
            UIFlowMngr::ConnectBackEvent(this, input, 1);
            return;
        }
        // Without the input the change is stored as if no comment was wanted.
        show();
    }
    if (m_pendingWasDestination)
        RouteManager::StopActiveRoute();
    Geocaches::IGeocacheInfoPtr geocache = m_pendingStatusGeocache;
    DoSaveNewStatusAndComments(geocache, m_pendingStatus, statusText);
    UpdateStatusScreens();
    if (m_pendingStatus == Geocaches::Found)
        AskFindNextClosest();
}

void GcFlowMngr::OnLogTextInputComplete(TextInputTypes::EResult result, QString text, QString original)
{
    // A cancel hands back the status text: the status is stored either way.
    (void)result;
    (void)original;
    Geocaches::IGeocacheInfoPtr geocache = m_pendingStatusGeocache;
    DoSaveNewStatusAndComments(geocache, m_pendingStatus, text);
    UpdateStatusScreens();
    AskFindNextClosest();
}

void GcFlowMngr::DoSaveNewStatus(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status)
{
    DoSaveNewStatusAndComments(geocache, status, Geocaches::GetStatusText(static_cast<uint32_t>(status), true));
}

void GcFlowMngr::DoSaveNewStatusAndComments(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status,
                                            QString comments)
{
    if (!m_current || geocache.isNull() || m_current->GetId() != geocache->GetId())
        return;
    m_current->SetStatus(status, comments);
    MarkChanged(false);
    MainMapFlowUpdateMap();
    RefreshHeaderWidgets();
}

void GcFlowMngr::UpdateStatusScreens()
{
    for (auto* screen : findChildren<GeocacheStatusScreen*>(QString(), Qt::FindDirectChildrenOnly))
        InvokeBySignature(screen, "1Update()");
    for (auto* screen : findChildren<GeocacheDetailsScreen*>(QString(), Qt::FindDirectChildrenOnly))
        InvokeBySignature(screen, "1Update()");
}

void GcFlowMngr::AskFindNextClosest()
{
    if (!m_pendingWasDestination)
        return;
    const QString text = ProductConfig::GetModelKind() == 3 ? tr("Would you like to find the next nearest Cache?")
                                                            : tr("Find next closest Geocache?");
    ExecMessageBoxFlow(text, tr("Geocache"), kYes | kNo | kQuestionIcon, this, "1OnFindNextGCConfirm(int)", QVariant(),
                       0);
}

void GcFlowMngr::OnFindNextGCConfirm(int answer)
{
    if (answer != kResultYes)
        return;
    cvnPVTData_t record;
    const int read = m_services.readPosition ? m_services.readPosition(record) : ReadPositionFromBus(record);
    // Only a published, valid fix: anything else would centre the search on 0/0 or an old point.
    if (read != 0 || record.position.status != cvnPositionData_t::kStatusValid) {
        ExecMessageBoxFlow(tr("There is no GPS signal"), tr("Warning"), kKeyboardOk | kWarningIcon, QString(), 0);
        return;
    }
    UIFlowMngr* search = GetOrCreateFlow(QStringLiteral("SearchNearbyFlow"), QStringLiteral("MainSearchNearbyFlow"), false);
    if (search == nullptr) {
        show();
        return;
    }
    CommitCurrentGeocache();
    m_changed = false;
    m_fullSaveNeeded = false;
    InvokeBySignature(search, "1SetPosition(double,double)", Q_ARG(double, record.position.latitude),
                      Q_ARG(double, record.position.longitude));
    InvokeBySignature(search, "1SetViewNearesGCMode(bool)", Q_ARG(bool, true));
    UIFlowMngr::ConnectBackEvent(this, search, 1);
    search->Start();
    search->show();
    hide();
}

// ---- Field notes -------------------------------------------------------------------------------

TescaBaseScreen* GcFlowMngr::MakeNoteInputScreen(bool fieldNote)
{
    TescaBaseScreen* screen = nullptr;
    if (fieldNote) {
        screen = m_services.createFieldNoteScreen(this);
    } else if (const TextInputScreenMaker& maker = GetTextInputScreenMaker()) {
        screen = maker(this);
    }
    if (screen == nullptr)
        return nullptr;
    if (dynamic_cast<ITextInputScreen*>(screen) == nullptr) {
        screen->close();
        return nullptr;
    }
    screen->setObjectName(QStringLiteral("editFieldNoteScreen"));
    // Only the field-note screen offers custom phrases.
    if (screen->metaObject()->indexOfSignal("addEmotionSymbolsListNewItem()") >= 0) {
        disconnect(screen, SIGNAL(addEmotionSymbolsListNewItem()), this, SLOT(onAddEmotionSymbolsListNewItem()));
        connect(screen, SIGNAL(addEmotionSymbolsListNewItem()), this, SLOT(onAddEmotionSymbolsListNewItem()));
    }
    return screen;
}

void GcFlowMngr::OnEditNotes(Geocaches::IGeocacheInfoPtr& geocache)
{
    if (!m_current || geocache.isNull() || m_current->GetId() != geocache->GetId())
        return;
    QPointer<QWidget> hidden = m_subScreen.data();
    if (hidden != nullptr)
        hidden->hide();
    QPointer<TescaBaseScreen> input = MakeNoteInputScreen(ProductConfig::GetModelKind() == 3);
    if (input == nullptr) {
        if (hidden != nullptr)
            hidden->show();
        return;
    }
    dynamic_cast<ITextInputScreen*>(input.data())->SetEditedField(tr("Field Note"), QString(), 0);
    QPointer<GcFlowMngr> self(this);
    const int result = input->Exec();
    if (self == nullptr)
        return;
    if (result == 1 && input != nullptr && m_current) {
        m_current->AddLog(kLogWriteNote, dynamic_cast<ITextInputScreen*>(input.data())->GetInputText());
        MarkChanged(false);
    }
    if (input != nullptr)
        input->close();
    OnLogClicked();
}

void GcFlowMngr::OnEditNotes()
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnEditNotes(geocache);
}

void GcFlowMngr::onAddEmotionSymbolsListNewItem()
{
    // The phrase list lives in the field-note screen only.
    auto* first = findChild<TescaBaseScreen*>(QStringLiteral("editFieldNoteScreen"), Qt::FindDirectChildrenOnly);
    if (first == nullptr || first->metaObject()->indexOfMethod("LoadEmotionSymbols()") < 0)
        return;
    // The new phrase is typed on a field-note screen of its own.
    QPointer<TescaBaseScreen> second = m_services.createFieldNoteScreen(this);
    auto* edit = dynamic_cast<ITextInputScreen*>(second.data());
    if (edit == nullptr) {
        if (second != nullptr)
            second->close();
        return;
    }
    QPointer<TescaBaseScreen> guardFirst(first);
    first->hide();
    edit->SetEditedField(QString(), QString(), 0);
    QPointer<GcFlowMngr> self(this);
    const int result = second->Exec();
    if (self == nullptr)
        return;
    if (result == 1 && second != nullptr) {
        const QString phrase = dynamic_cast<ITextInputScreen*>(second.data())->GetInputText();
        QString stored = m_services.readPhrases ? m_services.readPhrases() : ReadPhrasesFromSettings();
        stored.truncate(kMaxPhrasesLength);
        QString updated;
        if (AppendFieldNotePhrase(stored, phrase, updated)) {
            if (m_services.writePhrases)
                m_services.writePhrases(updated);
            else
                WriteTextSetting(kPhrasesSetting, updated, true);
            if (guardFirst != nullptr)
                InvokeBySignature(guardFirst, "1LoadEmotionSymbols()");
        }
    }
    if (second != nullptr)
        second->close();
    if (guardFirst != nullptr)
        guardFirst->show();
}

// ---- The latest log ----------------------------------------------------------------------------

Geocaches::CGeocacheLogListPtr GcFlowMngr::LatestLog(Geocaches::CGeocacheLogPtr& log) const
{
    log.reset();
    if (!m_current)
        return {};
    Geocaches::CGeocacheLogListPtr logs = m_current->GetLogs(kNewestLogs);
    if (logs)
        log = logs->FindFirst(kAllLogTypes);
    return logs;
}

namespace {
void ShowNoLogMessage()
{
    ExecMessageBoxFlow(QCoreApplication::translate("GcFlowMngr", "There was no log entry for this Geocache."),
                       QCoreApplication::translate("GcFlowMngr", "Warning"), kKeyboardOk | kWarningIcon, QString(), 0);
}
}  // namespace

void GcFlowMngr::OnEditLastLog()
{
    if (!m_current)
        return;
    Geocaches::CGeocacheLogPtr log;
    const Geocaches::CGeocacheLogListPtr logs = LatestLog(log);
    if (!log) {
        ShowNoLogMessage();
        return;
    }
    QPointer<TescaBaseScreen> input = MakeNoteInputScreen(ProductConfig::GetModelKind() == 3);
    if (input == nullptr)
        return;
    const QString old = log->GetText();
    QPointer<QWidget> hidden = m_subScreen.data();
    if (hidden != nullptr)
        hidden->hide();
    dynamic_cast<ITextInputScreen*>(input.data())->SetEditedField(tr("Edit log"), old, 0);
    QPointer<GcFlowMngr> self(this);
    const int result = input->Exec();
    if (self == nullptr)
        return;
    // Only an accepted input has a text: a cancel must leave the log as it is.
    const bool accepted = result == 1 && input != nullptr;
    const QString entered = accepted ? dynamic_cast<ITextInputScreen*>(input.data())->GetInputText() : QString();
    if (input != nullptr)
        input->close();
    if (accepted && entered != old && m_current && log->SetText(entered)) {
        MarkChanged(false);
        OnLogClicked();
        return;
    }
    if (hidden != nullptr)
        hidden->show();
}

void GcFlowMngr::OnDeleteLastLog()
{
    if (!m_current)
        return;
    Geocaches::CGeocacheLogPtr log;
    const Geocaches::CGeocacheLogListPtr logs = LatestLog(log);
    if (!log) {
        ShowNoLogMessage();
        return;
    }
    ExecMessageBoxFlow(tr("Are you sure?"), tr("Delete"), kYes | kNo | kQuestionIcon, this,
                       "1OnDeleteLastLogMboxConfirm(int)", QVariant(), 0);
}

void GcFlowMngr::OnDeleteLastLogMboxConfirm(int answer)
{
    if (!Proceeds(answer) || !m_current)
        return;
    if (!m_current->DeleteLog(0))
        return;
    MarkChanged(false);
    OnLogClicked();
}

// ---- Favourite ---------------------------------------------------------------------------------

void GcFlowMngr::OnFavoriteChanged(int state, ContextMenuItem* item)
{
    (void)state;
    if (!m_current)
        return;
    m_current->ClearFavorite();
    MarkChanged(false);
    RefreshHeaderWidgets();
    if (item != nullptr)
        item->SetIconAndText(MenuIcon(":/Icons/i_MenuIcon_Favorites.mif"), tr("Favorite"));
}

// ---- Deleting ----------------------------------------------------------------------------------

void GcFlowMngr::OnDeleteCache(Geocaches::IGeocacheInfoPtr& geocache)
{
    // The geocache deleted is always the current one.
    (void)geocache;
    OnDeleteCache();
}

void GcFlowMngr::OnDeleteCache()
{
    ExecMessageBoxFlow(tr("Do you want to delete this geocache?"), tr("Geocaches"), kOk | kCancel | kQuestionIcon,
                       QString(), this, "1DoDeleteCache(int)", QVariant(), 0);
}

void GcFlowMngr::DoDeleteCache(int answer)
{
    if (!Proceeds(answer))
        return;
    DeleteCurrentGeocache();
    if (m_detailsMode) {
        emit DetailsClosed();
        close();
        return;
    }
    ShowListScreen();
}

void GcFlowMngr::OnDeleteAll()
{
    ExecMessageBoxFlow(tr("Do you want to delete all geocaches?"), tr("Geocaches"), kOk | kCancel | kQuestionIcon,
                       QString(), this, "1DoDeleteAllCaches(int)", QVariant(), 0);
}

void GcFlowMngr::DoDeleteAllCaches(int answer)
{
    if (answer != kResultOk)
        return;
    ReleaseCurrentGeocache();
    if (m_dataManager)
        m_dataManager->DeleteAll();
    ShowListScreen();
}

// ---- Options menus -----------------------------------------------------------------------------

void GcFlowMngr::OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr& geocache)
{
    auto* menu = new TescaContextMenu(this);
    BuildDetailsContextMenu(menu, geocache, kFromDetails);
    menu->Show();
}

void GcFlowMngr::OnDetailsContextMenu()
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnDetailsContextMenu(geocache);
}

void GcFlowMngr::OnPicturesContextMenu()
{
    if (!m_current)
        return;
    auto* menu = new TescaContextMenu(this);
    BuildDetailsContextMenu(menu, m_current, kFromPictures);
    menu->Show();
}

void GcFlowMngr::BuildDetailsContextMenu(TescaContextMenu* menu, const Geocaches::IGeocacheInfoPtr& geocache,
                                         int origin)
{
    if (menu == nullptr)
        return;
    const int kind = ProductConfig::GetModelKind();
    const bool media = ProductConfig::HasMedia();
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    QWidget* shown = m_subScreen.data();

    AddItem(menu, ":Icons/i_MenuIcon_Go.mif", tr("Go"), this, "1OnGoClicked()");
    if (kind != 3)
        AddItem(menu, ":Icons/i_MenuIcon_PreviewOnMap.mif", tr("Preview On Map"), this, "1OnShowOneCacheOnMap()");
    AddItem(menu, ":/Icons/i_MenuIcon_Found.mif", Geocaches::GetStatusText(Geocaches::Found, true), this,
            "1OnStatusChanged(int)", Geocaches::Found);
    AddItem(menu, ":/Icons/i_MenuIcon_NotFound.mif", Geocaches::GetStatusText(Geocaches::NotFound, true), this,
            "1OnStatusChanged(int)", Geocaches::NotFound);
    AddItem(menu, ":/Icons/i_MenuIcon_NeedsMaintenance.mif",
            Geocaches::GetStatusText(Geocaches::NeedsMaintenance, true), this, "1OnStatusChanged(int)",
            Geocaches::NeedsMaintenance);
    if (kind == 3 && ShownAs<GeocacheDetailsScreen>(shown)) {
        AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit Coordinates"), this, "1OnEditCoordinates()");
        AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit Name"), this, "1OnEditName()");
        AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit Icon"), this, "1OnEditIcon()");
        AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit / Add Description"), this, "1OnEditAddDescription()");
    }
    AddItem(menu, ":Icons/i_MenuIcon_PostaFieldNote.mif", tr("Add a Field Note"), this, "1OnEditNotes()");
    AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit My Last Log"), this, "1OnEditLastLog()");
    AddItem(menu, ":Icons/i_MenuIcon_Delete.mif", tr("Delete My Last Log"), this, "1OnDeleteLastLog()");
    if (kind != 2 && media && origin == kFromDetails) {
        AddItem(menu, ":Icons/i_MenuItem_TakePicture.mif", tr("Take Picture"), this, "1OnTakePicture(QWidget*)");
        AddItem(menu, ":Icons/i_MenuIcon_Multi_Media.mif", tr("Add Media"), this, "1OnAddMedia()");
    }
    auto* pictures = findChild<GeocachePicturesScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (kind != 2 && media && origin == kFromPictures && pictures != nullptr) {
        AddItem(menu, ":Icons/i_MenuItem_TakePicture.mif", tr("Add Picture to Log"), this, "1OnMediaAttachToLog()");
        AddItem(menu, ":Icons/i_MenuIcon_Multi_Media.mif", tr("Add Other Media"), this, "1OnAddMedia()");
        UserDataObjects::CMediaAttachments* attachments = m_current ? m_current->Media() : nullptr;
        const UserDataObjects::IMediaItemListPtr list = attachments != nullptr ? attachments->GetMediaList(0) : nullptr;
        if (list && list->Count() > 0) {
            const QString typeName = pictures->GetCurrentTypeName();
            AddItem(menu, ":Icons/i_MenuIcon_ViewDetails.mif", tr("View %1 Details").arg(typeName), pictures,
                    "1ShowCurrentMediaDetails()");
            AddItem(menu, ":Icons/i_MenuIcon_DeletePicture.mif", tr("Delete ") + typeName, this, "1OnDeleteMedia()");
        }
    }
    if (kind != 2 && keypad && m_current && m_current->IsUserCreated()) {
        if (ShownAs<GeocacheDescriptionScreen>(shown))
            AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit..."), this, "1OnEditDescription()");
        else if (ShownAs<GeocacheHintScreen>(shown))
            AddItem(menu, ":Icons/i_MenuIcon_Edit.mif", tr("Edit..."), this, "1OnEditHint()");
    }
    if (kind != 2 && !geocache.isNull() && geocache->HasChildWaypoints())
        AddItem(menu, ":Icons/i_MenuIcon_ViewWaypoints.mif", tr("View Child Waypoints"), this,
                "1OnViewChildWaypoints()");
    AddItem(menu, ":Icons/i_MenuIcon_Delete.mif", tr("Delete"), this, "1OnDeleteCache()");
    menu->UpdateGeometry();
}
