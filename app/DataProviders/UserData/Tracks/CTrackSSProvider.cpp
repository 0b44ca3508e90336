#include "CTrackSSProvider.h"

#include "UiHelpers.h"

#include <QStringList>

namespace Tracks {

ITrackSSProvider_Ptr CreateTrackSSProvider()
{
    return ITrackSSProvider_Ptr(static_cast<ITrackSSProvider*>(new CTrackSSProviderImpl()));
}

CTrackSSProviderImpl::CTrackSSProviderImpl() : QObject(nullptr)
{
    static const bool registered = [] {
        qRegisterMetaType<const Tracks::ITrackSSProvider*>("const Tracks::ITrackSSProvider*");
        return true;
    }();
    (void)registered;
}

CTrackSSProviderImpl::~CTrackSSProviderImpl() = default;

void CTrackSSProviderImpl::Reset()
{
    m_sortMode = kName;
    m_favoritesOnly = false;
    m_nameFilter.clear();
}

bool CTrackSSProviderImpl::ConnectSortModeName(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return false;
    if (!connect(this, SIGNAL(sigSortModeName(QString)), receiver, member))
        return false;
    const QString name = GetSortModeName();
    InvokeBySignature(const_cast<QObject*>(receiver), member, Q_ARG(QString, name));
    return true;
}

bool CTrackSSProviderImpl::ConnectChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && member != nullptr &&
           static_cast<bool>(connect(this, SIGNAL(sigChanged(const Tracks::ITrackSSProvider*)), receiver, member));
}

QString CTrackSSProviderImpl::GetQuery()
{
    QString sort;
    switch (m_sortMode) {
    case kNearest: {
        UserDataObjects::UdoPosition position;
        UserDataObjects::Services().currentPosition(position);
        sort = QStringLiteral("SORT_BY(NEAREST(%1, %2))")
                   .arg(QString::asprintf("%g", position.latitude), QString::asprintf("%g", position.longitude));
        break;
    }
    case kDate: sort = QStringLiteral("SORT_BY(DATE)"); break;
    case kColor: sort = QStringLiteral("SORT_BY(TYPE)"); break;
    case kName: sort = QStringLiteral("SORT_BY(NAME)"); break;
    default: break;
    }
    // Concatenated, not filled in: a "%1" inside the filter stays as typed.
    QString query = QStringLiteral("SEARCH(TRACKS), ") + sort;
    if (!m_nameFilter.isEmpty())
        query += QStringLiteral(", NAME(\"") + m_nameFilter + QStringLiteral("\")");
    if (m_favoritesOnly)
        query += QStringLiteral(", FROM_FAVORITES_LIST");
    return query;
}

bool CTrackSSProviderImpl::GetFavoritesOnly(bool& out)
{
    out = m_favoritesOnly;
    return true;
}

bool CTrackSSProviderImpl::SetFavoritesOnly(const bool on)
{
    m_changed = true;
    m_favoritesOnly = on;
    if (on)
        m_nameFilter.clear();
    NotifyChanged();
    return true;
}

bool CTrackSSProviderImpl::GetSortMode(int& out)
{
    out = m_sortMode;
    return true;
}

bool CTrackSSProviderImpl::SetSortMode(const int mode)
{
    m_sortMode = mode;
    m_changed = true;
    NotifyChanged();
    return true;
}

bool CTrackSSProviderImpl::GetNameFilter(QString& out)
{
    out = m_nameFilter;
    return true;
}

bool CTrackSSProviderImpl::SetNameFilter(const QString filter)
{
    m_changed = true;
    m_nameFilter = filter;
    if (!filter.isEmpty())
        m_favoritesOnly = false;
    NotifyChanged();
    return true;
}

QString CTrackSSProviderImpl::GetSortModeName()
{
    QString mode;
    switch (m_sortMode) {
    case kNearest: mode = tr("Nearest"); break;
    case kDate: mode = tr("Date Created"); break;
    case kColor: mode = tr("Color"); break;
    case kName: mode = tr("Name"); break;
    default: break;
    }
    return (m_favoritesOnly ? tr("Favorites-") : QString()) + mode;
}

bool CTrackSSProviderImpl::SaveToSettings()
{
    const QString text = QStringLiteral("%1;%2").arg(m_sortMode).arg(m_favoritesOnly ? 1 : 0);
    return UserDataObjects::Services().writeTextSetting(kTrackSortOrder, text, false);
}

bool CTrackSSProviderImpl::LoadFromSettings()
{
    m_changed = false;
    const std::optional<QString> text = UserDataObjects::Services().readTextSetting(kTrackSortOrder);
    if (!text || text->isEmpty())
        return false;
    const QStringList parts = text->split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return false;
    bool okMode = false, okFavourites = false;
    const int mode = parts[0].toInt(&okMode, 10);
    const int favourites = parts[1].toInt(&okFavourites, 10);
    // A mode below 1 would build a query without a sort, and the list would stay empty on
    // every start: only the four modes and the two switch values load.
    if (!okMode || mode < kNearest || mode > kName || !okFavourites || favourites < 0 || favourites > 1)
        return false;
    m_sortMode = mode;
    m_favoritesOnly = favourites == 1;
    m_nameFilter.clear();
    return true;
}

void CTrackSSProviderImpl::ShowAllRecords()
{
    m_nameFilter.clear();
    m_favoritesOnly = false;
    NotifyChanged();
}

void CTrackSSProviderImpl::NotifyChanged()
{
    emit sigChanged(this);
    emit sigSortModeName(GetSortModeName());
}

void CTrackSSProviderImpl::Reconnect(const QObject* sender, const char* signal, const char* slot)
{
    if (sender == nullptr || signal == nullptr)
        return;
    disconnect(sender, signal, this, slot);
    connect(sender, signal, this, slot);
}

void CTrackSSProviderImpl::Unconnect(const QObject* sender, const char* signal, const char* slot)
{
    if (sender != nullptr && signal != nullptr)
        disconnect(sender, signal, this, slot);
}

#define CVN_TRACK_SS_PAIR(Name, SlotText)                                                       \
    void CTrackSSProviderImpl::Connect##Name(const QObject* sender, const char* signal)         \
    {                                                                                           \
        Reconnect(sender, signal, SlotText);                                                    \
    }                                                                                           \
    void CTrackSSProviderImpl::Disconnect##Name(const QObject* sender, const char* signal)      \
    {                                                                                           \
        Unconnect(sender, signal, SlotText);                                                    \
    }

CVN_TRACK_SS_PAIR(SortByName, "1SetSortByName()")
CVN_TRACK_SS_PAIR(SortByDate, "1SetSortByDate()")
CVN_TRACK_SS_PAIR(SortByNearest, "1SetSortByNearest()")
CVN_TRACK_SS_PAIR(SortByColor, "1SetSortByColor()")
CVN_TRACK_SS_PAIR(ShowAll, "1ShowAll()")
CVN_TRACK_SS_PAIR(ShowFavorites, "1ShowFavorites()")

#undef CVN_TRACK_SS_PAIR

}  // namespace Tracks
