#include "ShortcutRows.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "ResultGroups.h"
#include "SearchFrontLinks.h"

namespace ns_PlaceSearch {

namespace {

const char* const kSearchByNameIcon = ":/Icons/i_SearchByName.mif";
const char* const kTravelAgentIcon = ":/Icons/i_travelagent.mif";
const char* const kAaaIcon = ":/Icons/i_AAA.mif";

// Both affiliate rows open one place list under their own name, kept to the affiliate's own
// categories and regions.
CListQuery_Ptr MakeAffiliateList(ISearchFrontMaker& maker, const CListQuery& parent, const QString& title,
                                 const QList<int32_t>& categories, const QString& regionText)
{
    const CListQuery_Ptr list = maker.MakePlaceListQuery(parent.Params(), title, QStringList{regionText});
    if (list)
        maker.RestrictCategories(*list, categories);
    return list;
}

}  // namespace

CSpecialEntryBase::CSpecialEntryBase(const CListQuery_Ptr& parent, int code, const QString& iconPath)
    : m_parent(parent), m_code(code), m_iconPath(iconPath)
{
}

QString& CSpecialEntryBase::GetName(QString& out)
{
    out = GetSpecialCategoryName(m_code);
    return out;
}

QPixmap& CSpecialEntryBase::GetIcon(QPixmap& out, int width, int height)
{
    out = QPixmap();
    if (m_iconPath.isEmpty())
        return out;
    out = QPixmap(m_iconPath);
    if (!out.isNull() && width > 0 && height > 0 && out.size() != QSize(width, height))
        out = out.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return out;
}

void CSpecialEntryBase::GetRegionNames(QStringList& out)
{
    out.clear();
    QList<IQuery_Ptr> queries;
    CreateQueries(queries);
    if (!queries.isEmpty() && queries.last())
        queries.last()->GetRegionNames(out);
}

CSearchByNameEntry::CSearchByNameEntry(const CListQuery_Ptr& parent, bool startFromContext)
    : CSpecialEntryBase(parent, kSearchByNameCode, QString::fromLatin1(kSearchByNameIcon)),
      m_fromContext(startFromContext)
{
}

void CSearchByNameEntry::CreateQueries(QList<IQuery_Ptr>& out)
{
    out.clear();
    const CListQuery_Ptr& parent = Parent();
    if (!parent)
        return;
    if (CQuery_EventsMngrImpl* events = parent->EventsManager())
        emit events->RequestStrFilter();
    ISearchFrontMaker* maker = GetSearchFrontMaker();
    CListQuery_Ptr base = parent;
    if (m_fromContext)
        base = maker != nullptr ? maker->MakePlaceListQuery(parent->Params(), QString(), {}) : CListQuery_Ptr();
    if (!base)
        return;
    if (maker != nullptr)
        maker->PrepareQuery(*base);
    const IQuery_Ptr query = CreateGroupQuery(*base);
    if (!query)
        return;
    QString filter;
    parent->GetFilterText(filter);
    query->SetFilterText(filter);
    out.append(query);
}

void CSearchByNameEntry::GetRegionNames(QStringList& out)
{
    out.clear();
    if (!m_fromContext && Parent())
        Parent()->GetRegionNames(out);
}

CAllSubcategoriesEntry::CAllSubcategoriesEntry(const CListQuery_Ptr& parent)
    : CSpecialEntryBase(parent, kAllSubcategoriesCode, QString())
{
}

void CAllSubcategoriesEntry::CreateQueries(QList<IQuery_Ptr>& out)
{
    out.clear();
    if (!Parent())
        return;
    if (const IQuery_Ptr query = CreateGroupQuery(*Parent()))
        out.append(query);
}

CTravelAgentEntry::CTravelAgentEntry(const CListQuery_Ptr& parent)
    : CSpecialEntryBase(parent, kTravelAgentCode, QString::fromLatin1(kTravelAgentIcon))
{
}

void CTravelAgentEntry::CreateQueries(QList<IQuery_Ptr>& out)
{
    out.clear();
    const CListQuery_Ptr& parent = Parent();
    ISearchFrontMaker* maker = GetSearchFrontMaker();
    if (!parent || !parent->Context() || maker == nullptr)
        return;
    const SearchContext& context = *parent->Context();
    if ((context.flags & SearchContext::kTravelAgent) == 0 || context.travelAgentRegionText.isEmpty())
        return;
    QList<int32_t> numbers;
    if (ICategoryNameCache* cache = GetCategoryNameCache()) {
        for (const QString& id : context.categoryIdentifiers)
            numbers.append(cache->EntryForCategoryName(GetCategoryIdDisplayName(id, context.codedIdentifiers != 0)));
    }
    QString title;
    GetName(title);
    const CListQuery_Ptr first =
        MakeAffiliateList(*maker, *parent, title, context.travelAgentCategories, context.travelAgentRegionText);
    if (!first)
        return;
    if (!numbers.isEmpty()) {
        if (const CListQuery_Ptr second = maker->MakePlaceListQuery(parent->Params(), QString(), {}))
            maker->LinkCategories(*first, *second, numbers);
    }
    out.append(first);
}

CAaaEntry::CAaaEntry(const CListQuery_Ptr& parent) : CSpecialEntryBase(parent, kAaaCode, QString::fromLatin1(kAaaIcon))
{
}

void CAaaEntry::CreateQueries(QList<IQuery_Ptr>& out)
{
    out.clear();
    const CListQuery_Ptr& parent = Parent();
    ISearchFrontMaker* maker = GetSearchFrontMaker();
    if (!parent || !parent->Context() || maker == nullptr)
        return;
    const SearchContext& context = *parent->Context();
    if ((context.flags & SearchContext::kAAA) == 0 || context.aaaRegionText.isEmpty())
        return;
    QString title;
    GetName(title);
    if (const CListQuery_Ptr list = MakeAffiliateList(*maker, *parent, title, context.aaaCategories, context.aaaRegionText))
        out.append(list);
}

}  // namespace ns_PlaceSearch
