// The saved-search text: one line that holds the levels a place search walked through and, for a
// list of places on top, its location mode, sort mode, filter and search centre. The writer and
// the reader work on SSavedSearch; the search context gathers it from its levels and descends
// along it through ISavedSearchLevels. Also the short description a list screen shows.
#pragma once

#include "CListQuery.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ns_PlaceSearch {

class CSearchContext;

// The texts the tools menu passes for the marine currents and tides roots.
inline constexpr char16_t kCurrentsText[] = u"#Nav:Currents";
inline constexpr char16_t kTidesText[] = u"#Nav:Tides";

struct SSavedSearch {
    enum Type { kTypeNone, kTypeIndex, kTypeObjects };

    // 0 the POI search; 2 currents, 3 tides (then nothing else is read).
    int searchKind = 0;
    // Root first; the writer leaves empty names out, the reader skips them.
    QStringList names;
    Type type = kTypeIndex;
    int locationMode = 2;
    int sortMode = 2;
    QString filter;
    bool fixedCentre = false;
    double longitude = 0.0;
    double latitude = 0.0;
};

// The name, type, modes and filter of the levels (root first; GetPrimary of each); the centre
// fields come from the caller's process-wide fixed centre. Null levels are skipped.
SSavedSearch CaptureSavedSearch(const QList<CListQuery_Ptr>& levels, bool fixedCentre, double longitude,
                                double latitude);

// The text of a search. kTypeNone writes field 0 alone; kTypeIndex adds "type=I".
QString FormatSavedSearch(const SSavedSearch& search);

// Reads a text; malformed and unknown fields change nothing, so any text gives a search.
SSavedSearch ParseSavedSearch(const QString& text);

// What the descent needs of a search context.
class ISavedSearchLevels {
public:
    virtual ~ISavedSearchLevels() = default;
    // Null when there is no level.
    virtual CListQuery_Ptr TopLevel() = 0;
    virtual void PushLevel(const CListQuery_Ptr& level) = 0;
};

// Opens the levels the names name, from the current top level down, then, when every name was
// found, the list of all places for a type O text and its filter, location and sort modes.
// False when a name was not found (the levels found so far stay, nothing more is applied).
bool DescendSavedSearch(ISavedSearchLevels& levels, const SSavedSearch& search);

// The text of a search context (its ToSavedText): the levels below the root, and the
// process-wide fixed centre when one is set.
QString SavedTextOf(const CSearchContext& context);
// Steps after the root: the search location (in any case), then the descent along the names.
void ApplySavedSearch(CSearchContext& context, const SSavedSearch& search);
// A complete search context for any text: default details of the text's search kind, its root,
// then ApplySavedSearch. Never null. regionsOn turns the regions feature on in the details,
// before the root is built (the root fills the region map only then).
std::unique_ptr<CSearchContext> SearchContextFromText(const QString& text, bool regionsOn = false);

// The list screen's subtitle: the search by the location mode of the level's centre, then the
// level's own filter, joined by " | ".
QString DescribeSearch(CListQuery& level);

}  // namespace ns_PlaceSearch
