// The process-wide set of open map databases: owns the engine and the list of opened maps,
// lends at most 16 map handles (the engine's lent maps) and relays the engine's problem
// reports to the application. Used from the thread that starts the application; lending and
// returning go through the engine's map lock, the loan counter takes no lock of its own.
#pragma once

#include "CMapEngine.h"
#include "IMapDbSet.h"
#include "IMapOpenChooser.h"

#include <cstdint>
#include <memory>

class CMapList;
class CMapRoadNetwork;
class CNameGroupSet;
class CMapSetConfig;
class CRoadNetwork;
class CSemTypeSets;

class CRoutingPairLists;

class CMapDbSet final : public IMapDbSet {
public:
    static constexpr uint16_t kMaxLoans = kMaxHandles;
    static constexpr int kFailed = static_cast<int>(0x80040003u);
    // The fixed engine buffers behind the caller's main block.
    static constexpr uint32_t kFirstBufferBytes = 50000;
    static constexpr uint32_t kSecondBufferBytes = 300000;
    // Name groups the address database keeps for each map of the set: its configured groups,
    // its POI group and one for each layer no group claims.
    static constexpr uint32_t kGroupsPerMap = 1024;

    // The existing set, or a new one over the caller's memory (second and third blocks may be
    // null). Nothing without a main block; the later calls' arguments are ignored.
    static CMapDbSet* Create(const EngMemoryArea* main, int startOption, const EngMemoryArea* second,
                             const EngMemoryArea* third);
    static CMapDbSet* GetInstance();
    // The feature types the open maps' configurations declare (the address database's
    // semantic-type sets); empty while no maps are open.
    static const CSemTypeSets& FeatureTypes();
    // Makes this the set the handle manager creates.
    static void InstallMaker();
    // The application's problem callback; the engine reports through the set's relay.
    static void SetOpenCallback(EngOpenCallback callback);

    // A set over a complete start record, beside the process-wide one (which it leaves alone).
    CMapDbSet(const CMapEngineStartParams& params, int startOption);
    ~CMapDbSet() override;
    CMapDbSet(const CMapDbSet&) = delete;
    CMapDbSet& operator=(const CMapDbSet&) = delete;

    // 0 when the set is open afterwards, else kFailed. A copy of the drawing resources goes to
    // the engine's start as its callbacks object, which the engine keeps; flags is not used.
    int OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params, int flags) override;
    // The same with a chooser (may be null), which picks the language unless every map offers
    // the same single one, and decides per map file whether it is used.
    int OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params,
                 IMapOpenChooser* chooser);
    CMapList* GetMapList() override { return m_list; }
    int IsOpen() override { return m_open ? 1 : 0; }
    // Flags bits 0 and 1 go to the engine. Null with kMaxLoans out, without an engine or when
    // the engine lends none.
    CMapHandle* AcquireMap(int flags) override;
    bool ReleaseMap(CMapHandle* handle) override;
    // Shuts the engine down. Maps still lent end with it and the loans are forgotten, so that
    // the next OpenMaps lends kMaxLoans again.
    int Close() override;

    bool HasDetailedMap() const { return HasMapOfType(2); }
    bool HasLightMap() const { return HasMapOfType(4); }
    bool GetContextFlag() const { return m_contextFlag; }
    uint16_t GetLoanCount() const { return m_loans; }
    static const char* GetEngineVersion() { return "83B"; }
    bool HasMapOfType(int32_t type) const;
    // The road network of the open maps while they have a routing configuration, else null.
    CRoadNetwork* GetRoadNetwork();

    // Sets each pair's hasTopo3d by whether the map file's container holds "topo3d.ini" (the
    // containers must be mounted, as they are once the engine exists); the number of paths.
    static uint16_t MarkMapsWithTopo3d(const CMapOpenRequest& request, CMapFlagPair* pairs);
    // Each map set of the configuration takes the use flag of the first path that names it,
    // ignoring letter case; map sets no path names keep theirs.
    static void ApplyMapFlags(const CMapOpenRequest& request, const CMapFlagPair* pairs, CMapSetConfig& config);

private:
    // The language the configuration opens with: the one all maps share, else the chooser's,
    // else the first of the union of their languages.
    static void ChooseLanguage(CMapSetConfig& config, IMapOpenChooser* chooser, const CMapOpenRequest& request);
    // 1, or 0 when the pairs cannot be allocated.
    static int ChooseMapFlags(CMapSetConfig& config, IMapOpenChooser& chooser, const CMapOpenRequest& request);
    // A new group set for the configuration's maps in the engine's name pool, installed unless a
    // set that is not ours is; the one it replaces goes.
    void InstallNameGroups(CMapSetConfig& config);
    void RemoveNameGroups();
    // The routing layers' traffic history pairs (in the traffic history sets the layers' codes
    // name) and range pairs (beside the layers' files), opened with the maps and registered
    // with the engine's layers; freed before the engine's layers go.
    void OpenRoutingPairs();
    void CloseRoutingPairs();

    CMapEngineStartParams m_params;
    // The caller's record is gone once OpenMaps returned; the engine keeps this one.
    CDrawResourceParams m_resources;
    int m_startOption;
    bool m_open = false;
    bool m_contextFlag = false;
    CMapList* m_list = nullptr;
    CMapEngine* m_engine = nullptr;
    uint16_t m_loans = 0;
    std::unique_ptr<CNameGroupSet> m_groups;
    std::unique_ptr<CMapRoadNetwork> m_roads;
    CRoutingPairLists* m_routingPairs = nullptr;
};

// Bytes in use and the limit of one engine allocator.
struct EngMemoryUse {
    uint32_t used = 0;
    uint32_t limit = 0;
};

// The engine pool's use into pool and that of the allocator over the second memory block into
// second: 1, or 0 (both untouched) while the engine's allocators do not exist.
int EngGetMemoryUse(EngMemoryUse* pool, EngMemoryUse* second);
