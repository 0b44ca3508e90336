// The rows a place-search list shows besides its places: the special rows above the
// categories, the category and group rows of the category levels, the source-group rows of
// the merged category root, and the POI detail item a POI list makes for one place. Each row
// also names the icon that stands for it on the map and the map records behind it.
#pragma once

#include "PlaceLists.h"
#include "PlaceSearchObjects.h"
#include "SearchFrontLinks.h"
#include "ShortcutRows.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <cstdint>

class cvnBCPlace;
class PlaceOutput;

namespace ns_PlaceSearch {

// A map record that a row stands for: two 16-bit id halves and the word of its source's
// region; (-1, -1) when the row has no single place.
struct SMapRef {
    int16_t firstHalf = -1;
    int16_t secondHalf = -1;
    int32_t source = 0;
    bool operator==(const SMapRef&) const = default;
};

// The row's side the map view reads.
class IItemIconSource : public IObjectCategories {
public:
    virtual QList<SMapRef> GetMapRefs() = 0;
};

// The region's position among its database's regions, 0 without one: the region word of the
// rows' map references.
int32_t SourceRegionWord(const SPlaceSource& source);

// With translate, the translated name of the place's category; otherwise the place's own
// name. Empty for a null place.
QString PlaceDisplayName(const cvnBCPlace* place, bool translate);
// The place's own name; without one "[ %1 ]" with its translated category name.
QString PlaceNameOrCategory(const cvnBCPlace& place);
// The name mode of the parameters' context (its coded-identifiers byte); false without one.
bool TranslatesCategoryNames(const SSourceQueryParams* params);

// The special rows: the entries of ShortcutRows.h with the icon side all four share (the
// empty icon reference, one reference without a place).
template <class TEntry>
class CSpecialRowOf : public TEntry, public IItemIconSource {
public:
    using TEntry::TEntry;
    IObjectCategories* GetCategories() override { return this; }
    // At the size the image file gives.
    QPixmap& GetIcon(QPixmap& out, int /*width*/, int /*height*/) override { return TEntry::GetIcon(out, 0, 0); }
    void GetIconRef(ObjectIconRef& out) override { out = ObjectIconRef(); }
    QList<SMapRef> GetMapRefs() override { return {SMapRef{}}; }
};

class CSearchByNameRow : public CSpecialRowOf<CSearchByNameEntry> {
public:
    // flag set: the name search starts from the whole search context.
    CSearchByNameRow(const CListQuery_Ptr& level, int32_t flag);
    int32_t Flag() const { return m_flag; }

private:
    int32_t m_flag;
};
using CAllSubcategoriesRow = CSpecialRowOf<CAllSubcategoriesEntry>;
using CTravelAgentRow = CSpecialRowOf<CTravelAgentEntry>;
using CAaaRow = CSpecialRowOf<CAaaEntry>;

// A row over one place of a level's output. Neither the place nor the parameters are owned:
// both belong to the level's item accessor, which outlives its rows.
class CPlaceRowBase : public ISearchableObject, public IItemIconSource {
public:
    // The output's place at index; none outside it.
    CPlaceRowBase(const PlaceOutput* output, int index, const SSourceQueryParams* params);

    IObjectCategories* GetCategories() override { return this; }
    QString& GetName(QString& out) override;
    const cvnBCPlace* Place() const { return m_place; }

protected:
    int32_t RegionWord() const;

    const cvnBCPlace* m_place = nullptr;
    const SSourceQueryParams* m_params = nullptr;
};

class CCategoryRow : public CPlaceRowBase {
public:
    static constexpr int kType = 2;
    using CPlaceRowBase::CPlaceRowBase;
    int GetType() override { return kType; }
    // The category's symbol of set 5 with no specific symbol.
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    QList<SMapRef> GetMapRefs() override;
};

class CGroupRow : public CPlaceRowBase {
public:
    static constexpr int kType = 5;
    using CPlaceRowBase::CPlaceRowBase;
    int GetType() override { return kType; }
    // The coordinates icon.
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    QList<SMapRef> GetMapRefs() override;
};

// One place behind a source-group row. The places belong to the group list's store.
struct SSourceGroupRef {
    const SPlaceSource* source = nullptr;
    const cvnBCPlace* place = nullptr;
    const cvnBCPlace* parent = nullptr;
    int32_t level = 0;
};

// One interned category name of a category group list with the places of every source that
// carry it.
class CSourceGroupRow : public ISearchableObject, public IItemIconSource {
public:
    static constexpr int kType = 1;
    static constexpr int kNoIconKind = 7;
    static constexpr uint16_t kNoIconCategory = 0xFFFF;

    CSourceGroupRow(const QString& name, int32_t number);

    IObjectCategories* GetCategories() override { return this; }
    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    // The coordinates icon until a place gave the row its symbol.
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    // One per reference, in the order they were added.
    QList<SMapRef> GetMapRefs() override;

    // The first place that is no group entry gives the row its symbol; then the reference
    // is appended.
    void AddReference(const SSourceGroupRef& reference);

    int32_t Number() const { return m_number; }
    int32_t IconKind() const { return m_iconKind; }
    uint16_t IconCategory() const { return m_iconCategory; }
    const QVector<SSourceGroupRef>& References() const { return m_references; }

private:
    QString m_name;
    int32_t m_number;
    int32_t m_iconKind = kNoIconKind;
    uint16_t m_iconCategory = kNoIconCategory;
    QVector<SSourceGroupRef> m_references;
};

// The details of one point of interest (a place with detail sections) as a map object. The
// place is shared with the list that made the item, so the item may outlive the list's rows.
// Its icon side is the map-object base's own.
class CPOIDetailItem : public CMapObjectBase {
public:
    static constexpr int kType = 4;
    static constexpr int kSymbolSet = 5;

    // category and subcategory: those of the list that made the item, its own copies (either
    // may be null).
    CPOIDetailItem(const Place_Ptr& place, const SSourceQueryParams& params, Place_Ptr category = {},
                   Place_Ptr subcategory = {});

    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetIconRef(ObjectIconRef& out) override;
    QList<SMapRef> GetMapRefs();
    // The place's own: its name, category and subcategory, its attributes in order and its
    // region.
    void GetDescription(QString& out) override;
    // The place's own distance; -1.0 when unknown.
    double GetDistance() override;
    double GetLatitude() override;
    double GetLongitude() override;
    // Name, position and the icon numbers of GetIcon, then the place's attributes in order,
    // so that a route point or destination made from it keeps its symbol and address.
    void GetAddressData(IPOIAddressData_Ptr& out) override;

    const Place_Ptr& Place() const { return m_place; }
    const Place_Ptr& CategoryPlace() const { return m_category; }
    const Place_Ptr& SubcategoryPlace() const { return m_subcategory; }

private:
    Place_Ptr m_place;
    SSourceQueryParams m_params;
    Place_Ptr m_category;
    Place_Ptr m_subcategory;
};

}  // namespace ns_PlaceSearch
