// The point objects of the user store that lie in view: waypoints, geocaches, media points,
// speed traps and custom points of interest, each with its symbol. Below zoom level 14 the
// names follow SHOW_WAYPOINTS and SHOW_GEOCACHES (2: with names) and a geocache shows the
// symbol of its found state. Which kinds the store answers is its own visibility mask, which
// the user-data manager sets from the same settings; this layer decides symbols, names,
// precision and redraws, and asks for a redraw on every change of the four settings.
//
// At coarse zoom levels the store's words are divided by a divisor, so that many points
// collapse to one position and the renderer converts smaller numbers; the transform
// multiplies the divisor back.
//
// UI thread: the settings arrive through the consumer base, the renderer pulls the points.
#pragma once

#include "CvnDataConsumer.h"
#include "MapUserLayerItems.h"
#include "SettingsSchema.h"
#include "UgdsPointRecord.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class ISkinCache;
class UgdsApi;
struct SymbolVariants;

// One entry of the point symbol table (table 0 of the user symbol tables).
struct cvnMdPointSymbol {
    QByteArray name;
    uint16_t index = 0;
};

// The user-data manager's side: the point symbol table of its symbol tables. Installed at
// start-up by the manager (with the store, SetUserLayerStore); until then the program's layer
// has none.
class IWaypointLayerLink {
public:
    virtual ~IWaypointLayerLink() = default;
    // In table order; null while the symbol tables are not loaded.
    virtual const std::vector<cvnMdPointSymbol>* PointSymbols() = 0;
};
// Not owned; null removes the link.
void SetWaypointLayerLink(IWaypointLayerLink* link);
IWaypointLayerLink* GetWaypointLayerLink();

// What the layer is made with.
struct cvnMdWayPointSources {
    // Held from construction on; null: nothing is drawn.
    UgdsApi* store = nullptr;
    // Read at construction; null: the symbol tables are not loaded.
    const std::vector<cvnMdPointSymbol>* pointSymbols = nullptr;
    // The user-data skin; null when it is not loaded.
    const ISkinCache* userDataSkin = nullptr;
    // The store's skin ("\USR\UGDS.msd") of the moment; empty or null: none.
    std::function<const ISkinCache*()> storeSkin;
};

class cvnMdWayPointUserData : public CvnDataConsumer, public cvnMdPointUserData {
    Q_OBJECT

public:
    static constexpr uint32_t kShowGeocachesId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_GEOCACHES);
    static constexpr uint32_t kShowWaypointsId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_WAYPOINTS);
    static constexpr uint32_t kShowMediaPointsId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_MEDIA_POINTS);
    static constexpr uint32_t kShowGeocachesFilterId =
        SettingsSchema::CurrentSettingId(SettingsSchema::Key::SHOW_GEOCACHES_FILTER);
    // The setting value that shows names.
    static constexpr int kWithNames = 2;

    // The kind bit of a store id is 1 << (id & 0xF).
    static constexpr uint32_t kWaypointKind = 0x1;
    static constexpr uint32_t kGeocacheKind = 0x2;
    static constexpr uint32_t kMediaPointKind = 0x4;
    static constexpr uint32_t kSpeedTrapKind = 0x8;
    static constexpr uint32_t kCustomPoiKind = 0x10;
    static constexpr uint32_t kChildWaypointKind = 0x20;
    static constexpr uint32_t KindOf(uint32_t id) { return 1u << (id & 0xF); }

    // A geocache's state, bits 13-15 of the point's state word.
    static constexpr uint32_t kStateMask = 0xE000;
    static constexpr uint32_t kStateFound = 0x0000;
    static constexpr uint32_t kStateNotFound = 0x2000;
    static constexpr uint32_t kStateNeedsMaintenance = 0x8000;

    // Names and state symbols are drawn below this zoom level; above kFineDetailLevel the
    // points get point detail 1.
    static constexpr int32_t kNameLevelLimit = 14;
    static constexpr int32_t kFineDetailLevel = 15;
    // Levels up to this one keep the store's words whole.
    static constexpr int32_t kWholeWordsLevel = 7;

    // Made with the installed link and the resource manager's skins.
    cvnMdWayPointUserData();
    explicit cvnMdWayPointUserData(cvnMdWayPointSources sources);
    ~cvnMdWayPointUserData() override;
    cvnMdWayPointUserData(const cvnMdWayPointUserData&) = delete;
    cvnMdWayPointUserData& operator=(const cvnMdWayPointUserData&) = delete;

    // 1 up to level 7, else 2 (level - 3)^2: 50 at 8, 288 at 15, 1152 at 27.
    static int32_t DivisorOf(int32_t zoomLevel);

    // One pass: the store's map point search over the area, held until Finish. 0 when there
    // is no store or it refused the search.
    int32_t Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6]) override;
    int32_t Next(OverlayPart* part) override;
    void Finish() override;

    int32_t Divisor() const { return m_divisor; }
    bool SearchOpen() const { return m_searchOpen; }
    bool ShowsWaypointNames() const { return m_showWaypointNames; }
    bool ShowsGeocacheNames() const { return m_showGeocacheNames; }
    // Highest index of the point symbol table + 1; 0 while the tables are not loaded.
    uint32_t SymbolCount() const { return static_cast<uint32_t>(m_symbolStyles.size()); }
    // The user-data skin's style of a point symbol; null when there is none.
    const SymbolVariants* SymbolStyle(uint32_t index) const;
    int FoundSymbol() const { return m_foundSymbol; }
    int NotFoundSymbol() const { return m_notFoundSymbol; }
    int NeedsMaintenanceSymbol() const { return m_needsMaintenanceSymbol; }
    // Custom points of interest: the symbol indexes looked up in the store's skin so far.
    size_t CachedCustomPoiStyles() const { return m_customPoiStyles.size(); }

signals:
    void UpdateRequested();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    void FindSymbolStyles(const std::vector<cvnMdPointSymbol>* symbols, const ISkinCache* skin);
    // The store skin's style of a custom point of interest; null: the point is not drawn.
    const SymbolVariants* CustomPoiStyle(uint16_t symbol);
    // The state symbol of a geocache in place of its own, when the skin has one.
    void ApplyGeocacheStatusSymbol(const UgdsCellPoint& point, const SymbolVariants*& style) const;
    const char16_t* CopyLabel(const UgdsCellPoint& point);

    UgdsApi* m_store = nullptr;
    std::function<const ISkinCache*()> m_storeSkin;
    int32_t m_divisor = 0;
    std::vector<const SymbolVariants*> m_symbolStyles;
    bool m_showGeocacheNames = false;
    bool m_showWaypointNames = false;
    int32_t m_zoomLevel = 0;
    int m_notFoundSymbol = 0;
    int m_foundSymbol = 0;
    int m_needsMaintenanceSymbol = 0;
    std::map<uint16_t, const SymbolVariants*> m_customPoiStyles;
    bool m_searchOpen = false;
    // The current record's name, cut to the store's length: the record is the store's.
    std::array<char16_t, kUgdsCpNameUnits> m_label{};
};
