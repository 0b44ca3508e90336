#include "MainMenuUserDataLink.h"

#include "ScreenLinks.h"
#include "TrackInterfaces.h"
#include "UgdsManager.h"

namespace {

using Manager_t = UserDataObjects::UgdsManager;

Manager_t* Manager()
{
    return Manager_t::Instance();
}

// A failed start-up leaves the manager without its internal-storage path.
bool IsOpen(const Manager_t* manager)
{
    return manager != nullptr && !manager->HddRoot().isEmpty();
}

// The manager of a store that is open; null otherwise (a closed store counts nothing).
Manager_t* OpenManager()
{
    Manager_t* manager = Manager();
    return IsOpen(manager) ? manager : nullptr;
}

UGDS_Object_e Kind(unsigned kind)
{
    return static_cast<UGDS_Object_e>(kind);
}

// The track holds the provider it came from, which its store reads go through.
class MenuActiveTrack final : public IMainMenuActiveTrack {
public:
    MenuActiveTrack(std::unique_ptr<Tracks::ITracksDataProvider> provider, Tracks::ITrack_Ptr track)
        : m_provider(std::move(provider)), m_track(std::move(track))
    {
    }
    ~MenuActiveTrack() override
    {
        // The track before the provider it points to.
        m_track.reset();
        m_provider.reset();
    }
    MenuActiveTrack(const MenuActiveTrack&) = delete;
    MenuActiveTrack& operator=(const MenuActiveTrack&) = delete;

    QString GetName() const override
    {
        QString name;
        if (auto* info = dynamic_cast<Tracks::ITrackInfo*>(m_track.data()))
            info->GetName(name);
        return name;
    }

    bool Save() override { return m_track->Save() == 1; }

private:
    std::unique_ptr<Tracks::ITracksDataProvider> m_provider;
    Tracks::ITrack_Ptr m_track;
};

MainMenuUserDataLink& ProgramLink()
{
    static MainMenuUserDataLink link;
    return link;
}

}  // namespace

bool MainMenuUserDataLink::IsStoreOpen()
{
    return IsOpen(Manager());
}

void MainMenuUserDataLink::ShowLowMemoryWarning()
{
    if (auto* manager = Manager())
        manager->ShowLowMemoryWarning();
}

bool MainMenuUserDataLink::HasFreeSpace(unsigned kind)
{
    auto* manager = OpenManager();
    return manager != nullptr && manager->HasFreeSpace(Kind(kind));
}

bool MainMenuUserDataLink::IsBelowLimit(unsigned kind)
{
    auto* manager = OpenManager();
    return manager != nullptr && manager->IsBelowLimit(Kind(kind));
}

bool MainMenuUserDataLink::ActiveTrackHasPoints()
{
    auto* manager = OpenManager();
    return manager != nullptr && manager->ActiveTrackHasPoints();
}

std::unique_ptr<IMainMenuActiveTrack> MainMenuUserDataLink::GetActiveTrack()
{
    if (!ActiveTrackHasPoints())
        return nullptr;
    std::unique_ptr<Tracks::ITracksDataProvider> provider(Tracks::CreateTracksDataProvider());
    if (!provider)
        return nullptr;
    // Saving the active track's own object (0x17) rewrites only its header: the copy, a track
    // not yet stored, is what the store saves as a new track with the active track's points.
    Tracks::ITrack_Ptr track = provider->CreateTrackCopy(Tracks::kActiveTrackId);
    if (!track)
        return nullptr;
    return std::make_unique<MenuActiveTrack>(std::move(provider), std::move(track));
}

int MainMenuUserDataLink::ImportFiles(const QStringList& files)
{
    auto* manager = OpenManager();
    if (manager == nullptr)
        return 0;
    QStringList paths = files;
    return manager->ImportFiles(paths);
}

UIFlowMngr* MainMenuUserDataLink::StartImportFlow(UIFlowMngr* previous, const char* completionSlot, unsigned kinds)
{
    return ::StartImportFlow(previous, completionSlot, Kind(kinds));
}

void InstallMainMenuUserDataLink()
{
    SetMainMenuUserData(&ProgramLink());
}

void RemoveMainMenuUserDataLink()
{
    if (GetMainMenuUserData() == &ProgramLink())
        SetMainMenuUserData(nullptr);
}
