// Rows that sit above a category list's categories: "Search by Name", "All subcategories",
// "Travel Agent" and "AAA". Tapping one opens queries built over the list query that shows it;
// the lists that add these rows decide from the context's flags whether each one appears.
#pragma once

#include "CListQuery.h"
#include "PlaceSearchObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ns_PlaceSearch {

class ISpecialEntry : public ISearchableObject {
public:
    virtual void CreateQueries(QList<IQuery_Ptr>& out) = 0;
    // The names of the regions the entry's queries cover.
    virtual void GetRegionNames(QStringList& out) = 0;
};
using ISpecialEntry_Ptr = QSharedPointer<ISpecialEntry>;

// What the four rows share: type 0 (no map object), the name and reserved value of their code,
// and the list query that shows them, which the queries they open are made from.
class CSpecialEntryBase : public ISpecialEntry {
public:
    CSpecialEntryBase(const CListQuery_Ptr& parent, int code, const QString& iconPath);

    int GetType() override { return 0; }
    int GetReservedValue() override { return m_code; }
    QString& GetName(QString& out) override;
    // A null pixmap for an entry without an icon of its own.
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    // The names of the regions of the last query the entry opens.
    void GetRegionNames(QStringList& out) override;

    const CListQuery_Ptr& Parent() const { return m_parent; }

private:
    CListQuery_Ptr m_parent;
    int m_code;
    QString m_iconPath;
};

class CSearchByNameEntry : public CSpecialEntryBase {
public:
    // startFromContext: the name search starts from the search context, not from the parent.
    CSearchByNameEntry(const CListQuery_Ptr& parent, bool startFromContext);
    // Emits RequestStrFilter() so the screen asks for a name, then opens the group query of the
    // base list with the parent's filter text.
    void CreateQueries(QList<IQuery_Ptr>& out) override;
    void GetRegionNames(QStringList& out) override;
    bool StartsFromContext() const { return m_fromContext; }

private:
    bool m_fromContext;
};

class CAllSubcategoriesEntry : public CSpecialEntryBase {
public:
    explicit CAllSubcategoriesEntry(const CListQuery_Ptr& parent);
    void CreateQueries(QList<IQuery_Ptr>& out) override;
};

class CTravelAgentEntry : public CSpecialEntryBase {
public:
    explicit CTravelAgentEntry(const CListQuery_Ptr& parent);
    // Nothing unless the context's flag is set and it names the travel-agent regions.
    void CreateQueries(QList<IQuery_Ptr>& out) override;
};

class CAaaEntry : public CSpecialEntryBase {
public:
    explicit CAaaEntry(const CListQuery_Ptr& parent);
    // Nothing unless the context's flag is set and it names the AAA regions.
    void CreateQueries(QList<IQuery_Ptr>& out) override;
};

}  // namespace ns_PlaceSearch
