// The entries a category list may show besides its categories, each leading to a ready-made
// search: "Search by Name", "All subcategories" and the partner directories "Travel Agent" and
// "AAA". The search front makes them, each only when its bit is set in the context's flags.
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

// Not a map object, type 0; named and coded by the special code; keeps its parent query (the
// list query whose list shows the entry).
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
    // Asks the screen for a name, then opens the base query's group query with the parent's
    // filter text.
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
