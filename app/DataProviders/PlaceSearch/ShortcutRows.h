// Shortcut rows of a category list ("Search by Name", "All subcategories", "Travel Agent",
// "AAA"): a tap starts a search of its own instead of opening a category. Each row holds the
// list it is shown in, because what it opens is built from that list's parameters.
#pragma once

#include "CListQuery.h"
#include "PlaceSearchObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ns_PlaceSearch {

class ISpecialEntry : public ISearchableObject {
public:
    // Where a tap leads.
    virtual void CreateQueries(QList<IQuery_Ptr>& out) = 0;
    // The regions a tap would search, for the screen to show.
    virtual void GetRegionNames(QStringList& out) = 0;
};
using ISpecialEntry_Ptr = QSharedPointer<ISpecialEntry>;

// None of the rows is a map object; the reserved value carries the row's code, which is how
// screens and flows tell a shortcut from a category.
class CSpecialEntryBase : public ISpecialEntry {
public:
    CSpecialEntryBase(const CListQuery_Ptr& parent, int code, const QString& iconPath);

    int GetType() override { return 0; }
    int GetReservedValue() override { return m_code; }
    QString& GetName(QString& out) override;
    // Null for a row drawn without an icon.
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    // Those of the last query a tap opens: the one the user ends up in.
    void GetRegionNames(QStringList& out) override;

    const CListQuery_Ptr& Parent() const { return m_parent; }

private:
    CListQuery_Ptr m_parent;
    int m_code;
    QString m_iconPath;
};

class CSearchByNameEntry : public CSpecialEntryBase {
public:
    // startFromContext: search every place of the context rather than narrowing this list.
    CSearchByNameEntry(const CListQuery_Ptr& parent, bool startFromContext);
    // The screen is asked for a name first (RequestStrFilter); the opened query keeps the
    // list's filter so the typed name refines what is already shown.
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
    // Empty while the affiliate is switched off or has no region to search.
    void CreateQueries(QList<IQuery_Ptr>& out) override;
};

class CAaaEntry : public CSpecialEntryBase {
public:
    explicit CAaaEntry(const CListQuery_Ptr& parent);
    // Empty while the affiliate is switched off or has no region to search.
    void CreateQueries(QList<IQuery_Ptr>& out) override;
};

}  // namespace ns_PlaceSearch
