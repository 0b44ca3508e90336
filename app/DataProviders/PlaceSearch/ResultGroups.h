// The result groups of a place search over the address and place databases: one list entry
// per group (for example one per category name) that opens a query over the group's places.
// A group takes the symbol of its first place that has one.
#pragma once

#include "CListQuery.h"
#include "CategoryNames.h"
#include "PlaceSearchObjects.h"
#include "SearchFrontLinks.h"

#include <QList>
#include <QPixmap>
#include <QString>

#include <cstdint>

class CMapHandle;

namespace ns_PlaceSearch {

// Where a place of a group comes from, the place, the category place of a subcategory place,
// and an attached object (null for plain places).
struct ResultGroupEntry {
    CMapHandle* dbHandle = nullptr;
    int32_t map = 0;
    Place_Ptr place;
    Place_Ptr secondPlace;
    ISearchableObject_Ptr attached;
};

class CResultGroup : public ISearchableObject, public IObjectCategories {
public:
    static constexpr int kType = 1;
    static constexpr int kNoTypeCodeYet = -1;

    CResultGroup(const QString& name, const QString& key);

    IObjectCategories* GetCategories() override { return this; }
    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    // Per entry, in order: the place's category and subcategory codes.
    void GetCategoryCodes(QList<uint32_t>& out) override;
    // Per entry, in order: the place's codes with the entry's map as the value.
    QList<PlaceCategoryCodes> GetEntryCategoryCodes() const;

    const QString& Name() const { return m_name; }
    const QString& Key() const { return m_key; }
    int SymbolKind() const { return m_symbolKind; }
    int TypeCode() const { return m_typeCode; }
    const QList<ResultGroupEntry>& Entries() const { return m_entries; }

private:
    friend void AddGroupEntry(CResultGroup& group, const ResultGroupEntry& entry);

    QString m_name;
    QString m_key;
    int m_symbolKind = kNoSymbolKind;
    int m_typeCode = kNoTypeCodeYet;
    QList<ResultGroupEntry> m_entries;
};
using CResultGroup_Ptr = QSharedPointer<CResultGroup>;

// Appends a copy; the first entry whose place is not a group list place (kind 15) gives the
// group its symbol.
void AddGroupEntry(CResultGroup& group, const ResultGroupEntry& entry);

// The default icon while the group has no symbol, else the symbol at that size.
QPixmap GetResultGroupIcon(const CResultGroup& group, int width, int height);

// The query the group opens: null when it opens nothing (or the search front is not there).
IQuery_Ptr CreateResultGroupQuery(const CResultGroup& group, const QueryParams& parent, bool skipAttached);

// The group query of a list query's query group; null when it offers none.
IQuery_Ptr CreateGroupQuery(CListQuery& query);

}  // namespace ns_PlaceSearch
