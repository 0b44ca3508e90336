#include "TrackSortScreen.h"

#include "CvnPushRadioButton.h"
#include "UiHelpers.h"

#include <QMetaType>

TrackSortScreen::TrackSortScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    qRegisterMetaType<Tracks::ITrackSSProvider_Ptr*>("Tracks::ITrackSSProvider_Ptr*");
    qRegisterMetaType<Tracks::ITracksDataProvider_Ptr*>("Tracks::ITracksDataProvider_Ptr*");
    qRegisterMetaType<const Tracks::ITrackSSProvider*>("const Tracks::ITrackSSProvider*");
    Tracks::ITracksDataProvider_Ptr data;
    if (owner != nullptr)
        InvokeBySignature(owner, "1QueryInterface(Tracks::ITracksDataProvider_Ptr*)",
                          Q_ARG(Tracks::ITracksDataProvider_Ptr*, &data));
    const Tracks::ITrackSSProvider_Ptr state = QueryState();
    if (data && state) {
        connect(this, SIGNAL(sigBackSignal()), owner, SLOT(OnSortBackButton()));
        state->ConnectChanged(this, SLOT(OnDataChanged(const Tracks::ITrackSSProvider*)));
    }
}

TrackSortScreen::~TrackSortScreen() = default;

Tracks::ITrackSSProvider_Ptr TrackSortScreen::QueryState() const
{
    Tracks::ITrackSSProvider_Ptr state;
    if (Owner() != nullptr)
        InvokeBySignature(Owner(), "1QueryInterface(Tracks::ITrackSSProvider_Ptr*)",
                          Q_ARG(Tracks::ITrackSSProvider_Ptr*, &state));
    return state;
}

void TrackSortScreen::OnLayoutLoaded()
{
    QObject* owner = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(Finish()));
    ConnectClicked(this, QStringLiteral("btnFilter"), owner, SLOT(OnTrackFilter()));
    ConnectClicked(this, QStringLiteral("btnSearch"), owner, SLOT(OnSearchTrack()));
    const Tracks::ITrackSSProvider_Ptr state = QueryState();
    if (!state)
        return;
    const char* clicked = SIGNAL(clicked());
    auto* byName = findChild<CvnPushRadioButton*>(QStringLiteral("btnNameSort"));
    auto* byDate = findChild<CvnPushRadioButton*>(QStringLiteral("btnDateCreatedSort"));
    auto* byNearest = findChild<CvnPushRadioButton*>(QStringLiteral("btnNearestSort"));
    auto* byColor = findChild<CvnPushRadioButton*>(QStringLiteral("btnTypeSort"));
    if (byName != nullptr)
        state->ConnectSortByName(byName, clicked);
    if (byDate != nullptr)
        state->ConnectSortByDate(byDate, clicked);
    if (byNearest != nullptr)
        state->ConnectSortByNearest(byNearest, clicked);
    if (byColor != nullptr)
        state->ConnectSortByColor(byColor, clicked);
    int mode = 0;
    state->GetSortMode(mode);
    CvnPushRadioButton* const byMode[] = {byNearest, byDate, byColor, byName};
    if (mode >= 1 && mode <= 4 && byMode[mode - 1] != nullptr)
        byMode[mode - 1]->setChecked(true);
    ShowFilter(state.data());
}

void TrackSortScreen::ShowFilter(Tracks::ITrackSSProvider* provider)
{
    bool favorites = false;
    if (provider != nullptr)
        provider->GetFavoritesOnly(favorites);
    SetWidgetText(this, QStringLiteral("lblTrkFilter"), favorites ? tr("Favorites") : tr("All"));
}

void TrackSortScreen::OnDataChanged(const Tracks::ITrackSSProvider* provider)
{
    ShowFilter(const_cast<Tracks::ITrackSSProvider*>(provider));
}

void TrackSortScreen::Finish()
{
    emit sigBackSignal();
}
