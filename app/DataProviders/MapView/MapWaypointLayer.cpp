#include "MapWaypointLayer.h"

#include "IMapRenderer.h"
#include "SettingsItems.h"
#include "UgdsApi.h"

#include <algorithm>

namespace {

IWaypointLayerLink* g_link = nullptr;

const char* const kFoundName = "FOUND";
const char* const kNotFoundName = "NOT_FOUND";
const char* const kNeedsMaintenanceName = "NEEDS_MAINTENANCE";

QList<cvnData*> WaypointItems()
{
    return MakeSettingItems({cvnMdWayPointUserData::kShowGeocachesId, cvnMdWayPointUserData::kShowWaypointsId,
                             cvnMdWayPointUserData::kShowMediaPointsId,
                             cvnMdWayPointUserData::kShowGeocachesFilterId});
}

// A skin of the program's resource manager, without making the system manager for it.
cvnMdWayPointSources ProgramSources()
{
    cvnMdWayPointSources sources;
    sources.store = UserLayerStore();
    if (IWaypointLayerLink* link = GetWaypointLayerLink())
        sources.pointSymbols = link->PointSymbols();
    sources.userDataSkin = InstalledUserDataSkin();
    // The store's skin may load after the layer is made: asked at each lookup.
    sources.storeSkin = [] { return InstalledStoreSkin(); };
    return sources;
}

}  // namespace

void SetWaypointLayerLink(IWaypointLayerLink* link) { g_link = link; }
IWaypointLayerLink* GetWaypointLayerLink() { return g_link; }

cvnMdWayPointUserData::cvnMdWayPointUserData() : cvnMdWayPointUserData(ProgramSources()) {}

cvnMdWayPointUserData::cvnMdWayPointUserData(cvnMdWayPointSources sources)
    : CvnDataConsumer(WaypointItems()),
      cvnMdPointUserData(MapDrawKindItem::kMapUnits, 1),
      m_store(sources.store),
      m_storeSkin(std::move(sources.storeSkin))
{
    FindSymbolStyles(sources.pointSymbols, sources.userDataSkin);
    // Values the settings store holds arrive inside this call.
    SubscribeAll();
}

cvnMdWayPointUserData::~cvnMdWayPointUserData()
{
    // The slot writes the flags: no delivery may still run once they go.
    UnsubscribeAll();
    Finish();
}

void cvnMdWayPointUserData::FindSymbolStyles(const std::vector<cvnMdPointSymbol>* symbols, const ISkinCache* skin)
{
    if (symbols == nullptr)
        return;
    // Wider than the table's 16 bits: a table that uses index 0xFFFF still gets its entry.
    uint32_t count = 0;
    for (const cvnMdPointSymbol& symbol : *symbols)
        count = std::max<uint32_t>(count, uint32_t{symbol.index} + 1);
    m_symbolStyles.assign(count, nullptr);
    if (skin == nullptr)
        return;
    for (const cvnMdPointSymbol& symbol : *symbols) {
        // The first entry of each name counts.
        if (m_foundSymbol == 0 && symbol.name == kFoundName)
            m_foundSymbol = symbol.index;
        else if (m_notFoundSymbol == 0 && symbol.name == kNotFoundName)
            m_notFoundSymbol = symbol.index;
        else if (m_needsMaintenanceSymbol == 0 && symbol.name == kNeedsMaintenanceName)
            m_needsMaintenanceSymbol = symbol.index;
        m_symbolStyles[symbol.index] = skin->FindStyles(kPointSymbolCategory, symbol.index);
    }
}

const SymbolVariants* cvnMdWayPointUserData::SymbolStyle(uint32_t index) const
{
    return index < m_symbolStyles.size() ? m_symbolStyles[index] : nullptr;
}

void cvnMdWayPointUserData::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id != kShowGeocachesId && id != kShowWaypointsId && id != kShowMediaPointsId && id != kShowGeocachesFilterId)
        return;
    if (id == kShowWaypointsId || id == kShowGeocachesId) {
        cvnCSettingValue value;
        if (ReadSettingItem(FindData(id, index), value))
            (id == kShowWaypointsId ? m_showWaypointNames : m_showGeocacheNames) = value.GetInt() == kWithNames;
    }
    // The other two change what the store answers: the map is drawn again for them as well.
    emit UpdateRequested();
}

int32_t cvnMdWayPointUserData::DivisorOf(int32_t zoomLevel)
{
    if (zoomLevel <= kWholeWordsLevel)
        return 1;
    const int32_t level = std::min<int32_t>(zoomLevel, static_cast<int32_t>(kScaleLevelCount) - 1);
    return 2 * (level - 3) * (level - 3);
}

int32_t cvnMdWayPointUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    m_zoomLevel = zoomLevel;
    m_divisor = DivisorOf(zoomLevel);
    cvnMdStoreTransform transform = StoreUnitTransform();
    transform.scaleX *= m_divisor;
    transform.scaleY *= m_divisor;
    SetStoreTransform(transform);
    Finish();
    SetReference(zoomLevel > kFineDetailLevel ? 1 : 0);
    if (m_store == nullptr || area == nullptr)
        return 0;
    // A refused search holds nothing: there is nothing to end (and ending here would end
    // another kind's search that this thread runs).
    if (m_store->CP_BeginSearch(area[0], area[1], area[2], area[3], ZoomLevelScale(zoomLevel), 0) == 0)
        return 0;
    m_searchOpen = true;
    return 1;
}

void cvnMdWayPointUserData::Finish()
{
    // Only a search of this layer's: the store ends whatever search runs.
    if (!m_searchOpen)
        return;
    m_searchOpen = false;
    if (m_store != nullptr)
        m_store->CP_EndSearch();
}

int32_t cvnMdWayPointUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_searchOpen)
        return 0;
    const auto divisor = static_cast<uint32_t>(m_divisor > 0 ? m_divisor : 1);
    while (const UgdsCellPoint* point = m_store->CP_GetNext()) {
        const uint32_t kind = KindOf(point->id);
        const SymbolVariants* style = nullptr;
        if (kind == kCustomPoiKind) {
            style = CustomPoiStyle(point->symbol);
            if (style == nullptr)
                continue;
        } else {
            style = SymbolStyle(point->symbol);
        }
        const char16_t* label = nullptr;
        if (m_zoomLevel < kNameLevelLimit) {
            if (kind == kWaypointKind || kind == kSpeedTrapKind || kind == kCustomPoiKind ||
                kind == kChildWaypointKind) {
                if (m_showWaypointNames)
                    label = CopyLabel(*point);
            } else if (kind == kGeocacheKind) {
                if (m_showGeocacheNames)
                    label = CopyLabel(*point);
                ApplyGeocacheStatusSymbol(*point, style);
            }
            // Media points never carry a name.
        }
        FillRecord(part, point->id, label, point->lon / divisor, point->lat / divisor, style);
        return 1;
    }
    return 0;
}

const SymbolVariants* cvnMdWayPointUserData::CustomPoiStyle(uint16_t symbol)
{
    const auto cached = m_customPoiStyles.find(symbol);
    if (cached != m_customPoiStyles.end())
        return cached->second;
    const ISkinCache* skin = m_storeSkin ? m_storeSkin() : nullptr;
    // Before the skin is loaded nothing is kept: its styles may still come.
    if (skin == nullptr)
        return nullptr;
    // One lookup per symbol, also for one the skin lacks.
    const SymbolVariants* style = skin->FindStyles(kPointSymbolCategory, symbol);
    m_customPoiStyles.emplace(symbol, style);
    return style;
}

void cvnMdWayPointUserData::ApplyGeocacheStatusSymbol(const UgdsCellPoint& point, const SymbolVariants*& style) const
{
    int symbol = 0;
    switch (point.flags & kStateMask) {
    case kStateFound: symbol = m_foundSymbol; break;
    case kStateNotFound: symbol = m_notFoundSymbol; break;
    case kStateNeedsMaintenance: symbol = m_needsMaintenanceSymbol; break;
    default: return;
    }
    if (symbol <= 0)
        return;
    if (const SymbolVariants* state = SymbolStyle(static_cast<uint32_t>(symbol)))
        style = state;
}

const char16_t* cvnMdWayPointUserData::CopyLabel(const UgdsCellPoint& point)
{
    size_t length = 0;
    while (length + 1 < m_label.size() && point.name[length] != 0) {
        m_label[length] = point.name[length];
        ++length;
    }
    m_label[length] = 0;
    return m_label.data();
}
