// The waypoints' sort-and-search provider: its state as the store's query text and back, the
// symbol list in recent order and the recent symbols; the symbol list and its items.
#pragma once

#include "WaypointInterfaces.h"

#include <QPixmap>
#include <QVector>

namespace Waypoints {

class CWaypointsSSProvider : public IWaypointsSSProvider, public UserDataObjects::IUdoQueryText {
public:
    void Reset() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override;
    bool AddRecentSymbol(int symbolId) override;

    bool GetFavoritesOnly(bool* out) override;
    bool SetFavoritesOnly(const bool* on) override;
    bool GetSortKind(int* out) override;
    bool SetSortKind(const int* kind) override;
    bool GetNameFilter(QString* out) override;
    bool SetNameFilter(const QString& name) override;
    void SetParentFilter(const QString& code) override { m_parentFilter = code; }
    bool HasParentFilter() override { return !m_parentFilter.isEmpty(); }
    UserDataObjects::IUdoQueryText* QueryText() override { return this; }

    bool Parse(const QString& text) override;
    bool BuildQuery(QString& out) override;
    QString BuildQueryWithPosition() override;

private:
    uint8_t m_flags = 0;
    int m_sortKind = 1;
    QString m_nameFilter;
    QString m_parentFilter;
};

class CSymbolItem : public UserDataObjects::ISymbolItem {
public:
    CSymbolItem(uint32_t kind, uint16_t id, const char* displayName) : m_kind(kind), m_id(id), m_name(displayName) {}
    QString GetName() override;
    QPixmap GetPixmap(int width, int height) override;
    uint16_t GetId() override { return m_id; }

private:
    uint32_t m_kind;
    uint16_t m_id;
    const char* m_name;
    QPixmap m_icon;
};

class CSymbolList : public UserDataObjects::ISymbolList {
public:
    // The store kind's symbol table; the waypoints' own (kind 1) in recent order.
    explicit CSymbolList(uint32_t kind);
    int Count() override { return static_cast<int>(m_entries.size()); }
    UserDataObjects::ISymbolItemPtr GetItem(int index) override;
    bool IsWaypointKind() override { return m_kind == 1; }

private:
    uint32_t m_kind;
    QVector<UserDataObjects::SymbolEntry> m_entries;
};

}  // namespace Waypoints
