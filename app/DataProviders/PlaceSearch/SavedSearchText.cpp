#include "SavedSearchText.h"

#include "CSearchContext.h"
#include "CenteredPlaceList.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "LanguageSortTable.h"
#include "QueryRun.h"
#include "SearchLocation.h"

#include <QCoreApplication>

namespace ns_PlaceSearch {
namespace {

const char* const kContext = "CListQuery";
// Longer texts are not a saved search; the reader bounds what it splits.
constexpr qsizetype kMaxTextLength = 64 * 1024;

const QString kEscapeBacktick = QStringLiteral("`'");
const QString kEscapeComma = QStringLiteral("`comma");
const QString kEscapeSpace = QStringLiteral("`space");
const QString kEscapeQuote = QStringLiteral("`quote");
const QString kEscapeEq = QStringLiteral("`eq");
const QString kEscapeSemi = QStringLiteral("`semi");

bool SameWord(const QString& a, const char16_t* b)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(a.utf16()), b) ==
           0;
}

ISearchMethod* CentreOf(CListQuery* level)
{
    return level != nullptr && level->HasSearchMethod() != 0 ? level->GetSearchMethodInterface() : nullptr;
}

int SortModeOf(CListQuery* level)
{
    if (auto* centred = dynamic_cast<CCenteredPlaceList*>(level))
        return centred->GetSortMode();
    return level->GetParamsSortMode();
}

QString EscapeName(QString name)
{
    name.replace(QStringLiteral("`"), kEscapeBacktick);
    name.replace(QStringLiteral(","), kEscapeComma);
    name.replace(QStringLiteral(" "), kEscapeSpace);
    return name;
}

QString EscapeFilter(QString filter)
{
    filter.replace(QStringLiteral("`"), kEscapeBacktick);
    filter.replace(QStringLiteral("\""), kEscapeQuote);
    filter.replace(QStringLiteral("="), kEscapeEq);
    filter.replace(QStringLiteral(" "), kEscapeSpace);
    return filter;
}

QString UnescapeName(QString name)
{
    name.replace(kEscapeComma, QStringLiteral(","));
    name.replace(kEscapeSpace, QStringLiteral(" "));
    name.replace(kEscapeBacktick, QStringLiteral("`"));
    return name;
}

QString UnescapeFilter(QString filter)
{
    filter.remove(QLatin1Char('"'));
    filter.replace(kEscapeEq, QStringLiteral("="));
    filter.replace(kEscapeQuote, QStringLiteral("\""));
    filter.replace(kEscapeSpace, QStringLiteral(" "));
    filter.replace(kEscapeBacktick, QStringLiteral("`"));
    return filter;
}

double ToNumber(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

void ReadField(SSavedSearch& search, const QString& field)
{
    const QStringList parts = field.split(QLatin1Char('='), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return;
    const QString& key = parts[0];
    const QString& value = parts[1];
    if (SameWord(key, u"type")) {
        if (SameWord(value, u"O"))
            search.type = SSavedSearch::kTypeObjects;
        else if (SameWord(value, u"I"))
            search.type = SSavedSearch::kTypeIndex;
    } else if (SameWord(key, u"search")) {
        if (SameWord(value, u"by_name"))
            search.locationMode = 0;
        else if (SameWord(value, u"by_nearest"))
            search.locationMode = 1;
        else if (SameWord(value, u"by_default"))
            search.locationMode = 2;
    } else if (SameWord(key, u"sorting")) {
        if (SameWord(value, u"nearest"))
            search.sortMode = 0;
        else if (SameWord(value, u"name"))
            search.sortMode = 1;
        else if (SameWord(value, u"default"))
            search.sortMode = 2;
    } else if (SameWord(key, u"location")) {
        if (SameWord(value, u"fixed"))
            search.fixedCentre = true;
        else if (SameWord(value, u"current_pos"))
            search.fixedCentre = false;
    } else if (SameWord(key, u"lat")) {
        search.latitude = ToNumber(value);
    } else if (SameWord(key, u"lon")) {
        search.longitude = ToNumber(value);
    } else if (SameWord(key, u"filter")) {
        search.filter = UnescapeFilter(value);
    }
}

class ContextLevels : public ISavedSearchLevels {
public:
    explicit ContextLevels(CSearchContext& context) : m_context(context) {}
    CListQuery_Ptr TopLevel() override { return m_context.CurrentLevel(); }
    void PushLevel(const CListQuery_Ptr& level) override { m_context.Push(level); }

private:
    CSearchContext& m_context;
};

}  // namespace

SSavedSearch CaptureSavedSearch(const QList<CListQuery_Ptr>& levels, bool fixedCentre, double longitude,
                                double latitude)
{
    SSavedSearch search;
    search.type = SSavedSearch::kTypeNone;
    CListQuery* top = nullptr;
    for (const CListQuery_Ptr& level : levels) {
        CListQuery* primary = GetPrimary(level.data());
        if (primary == nullptr)
            continue;
        top = primary;
        QString name;
        primary->GetTitle(name);
        if (!name.isEmpty())
            search.names << name;
    }
    if (top == nullptr)
        return search;
    if (AsListFactory(top) != nullptr) {
        search.type = SSavedSearch::kTypeIndex;
    } else if (ISearchMethod* centre = CentreOf(top)) {
        search.type = SSavedSearch::kTypeObjects;
        search.locationMode = centre->GetMethod();
        search.sortMode = SortModeOf(top);
        top->GetFilterText(search.filter);
        search.fixedCentre = fixedCentre;
        search.longitude = longitude;
        search.latitude = latitude;
    }
    return search;
}

QString FormatSavedSearch(const SSavedSearch& search)
{
    QStringList names;
    for (const QString& name : search.names) {
        if (!name.isEmpty())
            names << EscapeName(name);
    }
    QStringList fields{names.join(QStringLiteral(", "))};
    if (search.type == SSavedSearch::kTypeIndex) {
        fields << QStringLiteral("type=I");
    } else if (search.type == SSavedSearch::kTypeObjects) {
        fields << QStringLiteral("type=O");
        static const char* const kSearch[] = {"search=by_name", "search=by_nearest", "search=by_default"};
        if (search.locationMode >= 0 && search.locationMode <= 2)
            fields << QString::fromLatin1(kSearch[search.locationMode]);
        static const char* const kSorting[] = {"sorting=nearest", "sorting=name", "sorting=default"};
        if (search.sortMode >= 0 && search.sortMode <= 2)
            fields << QString::fromLatin1(kSorting[search.sortMode]);
        if (!search.filter.isEmpty())
            fields << QStringLiteral("filter=\"") + EscapeFilter(search.filter) + QStringLiteral("\"");
        if (search.fixedCentre) {
            fields << QStringLiteral("location=fixed") << QStringLiteral("lon=%1").arg(search.longitude, 0, 'f', 7)
                   << QStringLiteral("lat=%1").arg(search.latitude, 0, 'f', 7);
        } else {
            fields << QStringLiteral("location=current_pos");
        }
    }
    for (QString& field : fields)
        field.replace(QStringLiteral(";"), kEscapeSemi);
    return fields.join(QStringLiteral("; "));
}

SSavedSearch ParseSavedSearch(const QString& text)
{
    SSavedSearch search;
    if (text == QStringView(kCurrentsText)) {
        search.searchKind = 2;
        return search;
    }
    if (text == QStringView(kTidesText)) {
        search.searchKind = 3;
        return search;
    }
    QString compact = text.left(kMaxTextLength);
    compact.remove(QLatin1Char(' '));
    QStringList fields = compact.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (QString& field : fields)
        field.replace(kEscapeSemi, QStringLiteral(";"));
    for (const QString& name : fields.first().split(QLatin1Char(','), Qt::KeepEmptyParts))
        search.names << UnescapeName(name);
    for (qsizetype i = 1; i < fields.size(); ++i)
        ReadField(search, fields[i]);
    return search;
}

bool DescendSavedSearch(ISavedSearchLevels& levels, const SSavedSearch& search)
{
    for (const QString& name : search.names) {
        if (name.isEmpty())
            continue;
        CListQuery* top = GetPrimary(levels.TopLevel().data());
        if (top == nullptr || AsListFactory(top) == nullptr)
            continue;
        top->Execute(CQuery::kCallerThread);
        top->BuildItems(true);
        const int row = FindRowByName(*top, name, 0);
        if (row < 0)
            return false;
        for (const IQuery_Ptr& child : top->CreateChildQueries(row)) {
            const CListQuery_Ptr level = qSharedPointerDynamicCast<CListQuery>(child);
            if (level)
                levels.PushLevel(level);
        }
    }
    CListQuery* top = GetPrimary(levels.TopLevel().data());
    if (top == nullptr)
        return true;
    if (search.type == SSavedSearch::kTypeObjects) {
        if (IListFactory* factory = AsListFactory(top)) {
            const CListQuery_Ptr list = factory->CreateList();
            levels.PushLevel(list);
            top = GetPrimary(list.data());
        }
    }
    if (ISearchMethod* centre = CentreOf(top)) {
        if (!search.filter.isEmpty())
            top->SetFilterText(search.filter);
        centre->SetMethod(search.locationMode);
        if (search.sortMode != 2)
            top->SetSortMode(search.sortMode);
    }
    return true;
}

QString SavedTextOf(const CSearchContext& context)
{
    return context.ToSavedText();
}

void ApplySavedSearch(CSearchContext& context, const SSavedSearch& search)
{
    if (context.Levels().isEmpty())
        return;
    if (search.fixedCentre) {
        context.SetSearchCenter(search.longitude, search.latitude);
    } else {
        ClearFixedSearchLocation();
        GeoPosition3D here;
        GetSearchLocation(here);
        context.Details()->referenceLongitude = here.longitude;
        context.Details()->referenceLatitude = here.latitude;
    }
    ContextLevels levels(context);
    DescendSavedSearch(levels, search);
}

std::unique_ptr<CSearchContext> SearchContextFromText(const QString& text, bool regionsOn)
{
    return std::make_unique<CSearchContext>(text, regionsOn);
}

QString DescribeSearch(CListQuery& level)
{
    QStringList parts;
    if (ISearchMethod* centre = CentreOf(GetPrimary(&level))) {
        if (centre->GetMethod() == 0)
            parts << QCoreApplication::translate(kContext, "Alphabetical search");
        else if (centre->GetMethod() == 1)
            parts << QCoreApplication::translate(kContext, "Distance search");
    }
    QString filter;
    level.GetFilterText(filter);
    if (!filter.isEmpty())
        parts << QCoreApplication::translate(kContext, "filter") + QStringLiteral(": \"") + filter + QStringLiteral("\"");
    return parts.join(QStringLiteral(" | "));
}

}  // namespace ns_PlaceSearch
