// How the user wants the saved tracks sorted and filtered: the store query text, the display
// text of the mode, and the mode and favourites switch kept in TRK_SORT_ORDER.
#pragma once

#include "TrackInterfaces.h"

#include <QObject>

namespace Tracks {

class CTrackSSProviderImpl : public QObject, public ITrackSSProvider {
    Q_OBJECT

public:
    enum SortMode { kNearest = 1, kDate = 2, kColor = 3, kName = 4 };

    CTrackSSProviderImpl();
    ~CTrackSSProviderImpl() override;

    void Reset() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override { return {}; }
    bool ConnectSortModeName(const QObject* receiver, const char* member) override;
    bool ConnectChanged(const QObject* receiver, const char* member) override;
    QString GetQuery() override;
    bool GetFavoritesOnly(bool& out) override;
    bool SetFavoritesOnly(const bool on) override;
    bool GetSortMode(int& out) override;
    bool SetSortMode(const int mode) override;
    bool GetNameFilter(QString& out) override;
    bool SetNameFilter(const QString filter) override;
    QString GetSortModeName() override;
    void ClearChanged() override { m_changed = false; }
    bool IsChanged() override { return m_changed; }
    void SortByName() override { SetSortByName(); }
    void SortByDate() override { SetSortByDate(); }
    void SortByNearest() override { SetSortByNearest(); }
    void SortByColor() override { SetSortByColor(); }
    void SelectAll() override { ShowAll(); }
    void SelectFavorites() override { ShowFavorites(); }
    bool SaveToSettings() override;
    bool LoadFromSettings() override;
    bool IsShowingAll() override { return !m_favoritesOnly && m_nameFilter.isEmpty(); }
    void ShowAllRecords() override;
    void ConnectSortByName(const QObject* sender, const char* signal) override;
    void DisconnectSortByName(const QObject* sender, const char* signal) override;
    void ConnectSortByDate(const QObject* sender, const char* signal) override;
    void DisconnectSortByDate(const QObject* sender, const char* signal) override;
    void ConnectSortByNearest(const QObject* sender, const char* signal) override;
    void DisconnectSortByNearest(const QObject* sender, const char* signal) override;
    void ConnectSortByColor(const QObject* sender, const char* signal) override;
    void DisconnectSortByColor(const QObject* sender, const char* signal) override;
    void ConnectShowAll(const QObject* sender, const char* signal) override;
    void DisconnectShowAll(const QObject* sender, const char* signal) override;
    void ConnectShowFavorites(const QObject* sender, const char* signal) override;
    void DisconnectShowFavorites(const QObject* sender, const char* signal) override;

signals:
    void sigSortModeName(QString name);
    void sigChanged(const Tracks::ITrackSSProvider* provider);

public slots:
    virtual void SetSortByName() { SetSortMode(kName); }
    virtual void SetSortByDate() { SetSortMode(kDate); }
    virtual void SetSortByNearest() { SetSortMode(kNearest); }
    virtual void SetSortByColor() { SetSortMode(kColor); }
    virtual void ShowAll() { SetFavoritesOnly(false); }
    virtual void ShowFavorites() { SetFavoritesOnly(true); }

private:
    void NotifyChanged();
    void Reconnect(const QObject* sender, const char* signal, const char* slot);
    void Unconnect(const QObject* sender, const char* signal, const char* slot);

    bool m_favoritesOnly = false;
    int m_sortMode = kName;
    QString m_nameFilter;
    bool m_changed = false;
};

}  // namespace Tracks

Q_DECLARE_METATYPE(const Tracks::ITrackSSProvider*)
