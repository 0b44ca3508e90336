#include "cvnMapServiceDouble.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "CMapList.h"
#include "RoutingReadersHook.h"
#include "cvnDrawResourceWriter.h"

class CMapHandle {
public:
    explicit CMapHandle(int serial) : m_serial(serial) {}
    int Serial() const { return m_serial; }

private:
    int m_serial;
};

namespace cvnMapServiceDouble {
namespace {

struct State {
    std::mutex lock;
    Behaviour behaviour;
    Observed observed;
    int nextSerial = 1;
};

State& S()
{
    static State state;
    return state;
}

// A map set of the list: its path and nothing else.
class MapEntry final : public CMapEntry {
public:
    explicit MapEntry(std::string name) : m_name(std::move(name)) {}
    const char* GetName() override { return m_name.c_str(); }
    uint32_t GetLayerCount() const override { return 0; }
    uint16_t GetMapCount() const override { return 0; }
    CMapInfoEntry* GetMapAt(uint16_t) const override { return nullptr; }
    int32_t GetMapKind() const override { return 1; }
    CMapInfoEntry* FindMap(const char*) const override { return nullptr; }
    const char* GetVersionText() const override { return nullptr; }
    int32_t GetReserved8() const override { return 0; }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved10() const override { return 0; }
    int32_t GetReserved11() const override { return 0; }
    const char* GetComment() const override { return ""; }
    const char* GetExtraText() const override { return nullptr; }
    int32_t GetReserved14() const override { return 0; }
    int32_t GetReserved15() const override { return 0; }
    int32_t GetMapType() override { return 0; }
    uint16_t GetLanguageCount() const override { return 0; }
    const int32_t* GetLanguages() const override { return nullptr; }
    CMapSetDescriptorRef** GetDescriptorRef() override { return &m_descriptor; }

private:
    std::string m_name;
    CMapSetDescriptorRef* m_descriptor = nullptr;
};

// One entry per opened file, in order.
class MapList final : public CMapList {
public:
    explicit MapList(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            m_entries.push_back(std::make_unique<MapEntry>(name));
        }
    }
    CMapEntry* GetBaseMap() const override { return nullptr; }
    uint32_t GetTotalLayerCount() const override { return 0; }
    CMapEntry* FindByName(const char*) const override { return nullptr; }
    int32_t GetReserved() const override { return 0; }
    uint16_t GetCount() const override { return static_cast<uint16_t>(m_entries.size()); }
    CMapEntry* GetAt(uint16_t index) const override
    {
        return index < m_entries.size() ? m_entries[index].get() : nullptr;
    }
    CMapInfoEntry* FindMapByIndex(uint32_t) const override { return nullptr; }
    CMapInfoEntry* FindMap(const uint16_t*) const override { return nullptr; }
    int32_t GetLanguage() const override { return 0; }
    uint16_t GetMapCount() const override { return 0; }
    void GetLayerInfo(CMapLayerInfo& out, uint16_t) const override { out = CMapLayerInfo{}; }
    void GetMapInfo(CMapSummary& out, uint16_t) const override { out = CMapSummary{}; }
    void Install() override {}

private:
    std::vector<std::unique_ptr<MapEntry>> m_entries;
};

class MapDbSet : public IMapDbSet {
public:
    ~MapDbSet() override
    {
        std::lock_guard<std::mutex> hold(S().lock);
        S().observed.calls.push_back("DeleteSet");
        --S().observed.liveSets;
        S().observed.handlesOut -= static_cast<int>(m_handles.size());
    }

    int OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params, int flags) override
    {
        std::lock_guard<std::mutex> hold(S().lock);
        Observed& o = S().observed;
        o.calls.push_back("OpenMaps");
        o.openedFiles.clear();
        for (uint16_t i = 0; i < count; ++i) {
            o.openedFiles.emplace_back(paths[i]);
        }
        o.params = *params;
        o.openFlags = flags;
        if (S().behaviour.openResult == 0) {
            m_list = std::make_unique<MapList>(o.openedFiles);
        }
        return S().behaviour.openResult;
    }
    CMapList* GetMapList() override { return m_list.get(); }
    int IsOpen() override
    {
        std::lock_guard<std::mutex> hold(S().lock);
        return m_list != nullptr && S().behaviour.mapsOpen ? 1 : 0;
    }
    CMapHandle* AcquireMap(int mode) override
    {
        std::lock_guard<std::mutex> hold(S().lock);
        if (mode != kExpectedMode || static_cast<int>(m_handles.size()) >= S().behaviour.handleLimit) {
            S().observed.calls.push_back("AcquireMap refused");
            return nullptr;
        }
        auto handle = std::make_unique<CMapHandle>(S().nextSerial++);
        CMapHandle* given = handle.get();
        m_handles[given] = std::move(handle);
        if (m_firstLent == nullptr) {
            m_firstLent = given;
        }
        ++S().observed.handlesOut;
        S().observed.calls.push_back("AcquireMap " + std::to_string(given->Serial()));
        return given;
    }
    bool ReleaseMap(CMapHandle* handle) override
    {
        std::lock_guard<std::mutex> hold(S().lock);
        auto found = m_handles.find(handle);
        const bool kept = S().behaviour.keepFirstLent && handle == m_firstLent;
        if (found == m_handles.end() || S().behaviour.refuseRelease || kept) {
            S().observed.calls.push_back("ReleaseMap refused");
            return false;
        }
        S().observed.calls.push_back("ReleaseMap " + std::to_string(handle->Serial()));
        m_handles.erase(found);
        --S().observed.handlesOut;
        return true;
    }
    int Close() override
    {
        std::lock_guard<std::mutex> hold(S().lock);
        S().observed.calls.push_back("Close");
        if (S().behaviour.closeResult != 0) {
            return S().behaviour.closeResult;
        }
        m_list.reset();
        return 0;
    }

    // The only mode the handle manager asks for.
    static constexpr int kExpectedMode = 3;

private:
    std::unique_ptr<MapList> m_list;
    std::map<CMapHandle*, std::unique_ptr<CMapHandle>> m_handles;
    const CMapHandle* m_firstLent = nullptr;
};

}  // namespace

void Reset()
{
    Install();
    std::lock_guard<std::mutex> hold(S().lock);
    const int liveSets = S().observed.liveSets;
    const int handlesOut = S().observed.handlesOut;
    S().behaviour = Behaviour{};
    S().observed = Observed{};
    // Sets a test left behind still count.
    S().observed.liveSets = liveSets;
    S().observed.handlesOut = handlesOut;
    S().nextSerial = 1;
}

Behaviour& Configure() { return S().behaviour; }

Observed Observe()
{
    std::lock_guard<std::mutex> hold(S().lock);
    return S().observed;
}

std::vector<std::string> TakeCalls()
{
    std::lock_guard<std::mutex> hold(S().lock);
    std::vector<std::string> calls;
    calls.swap(S().observed.calls);
    return calls;
}

void Note(const std::string& call)
{
    std::lock_guard<std::mutex> hold(S().lock);
    S().observed.calls.push_back(call);
}

int Serial(const CMapHandle* handle) { return handle != nullptr ? handle->Serial() : 0; }

}  // namespace cvnMapServiceDouble

namespace cvnMapServiceDouble {
namespace {

IMapDbSet* CreateSet(const EngMemoryArea* engineMemory, int mode, const EngMemoryArea* trafficArea,
                     const EngMemoryArea* area)
{
    std::lock_guard<std::mutex> hold(S().lock);
    Observed& o = S().observed;
    o.calls.push_back("Create");
    if (S().behaviour.createFails) {
        return nullptr;
    }
    o.engineMemory = *engineMemory;
    o.mode = mode;
    o.trafficGiven = trafficArea != nullptr;
    o.traffic = trafficArea != nullptr ? *trafficArea : EngMemoryArea{};
    o.areaGiven = area != nullptr;
    ++o.liveSets;
    return new MapDbSet;
}

void SetOpenCallback(EngOpenCallback callback)
{
    std::lock_guard<std::mutex> hold(S().lock);
    S().observed.calls.push_back("SetOpenCallback");
    S().observed.callback = callback;
}

}  // namespace

void Install()
{
    CMapDbSetMaker maker;
    maker.create = &CreateSet;
    maker.setOpenCallback = &SetOpenCallback;
    EngInstallMapDbSetMaker(&maker);
    InstallRoutingReadersHook([] { Note("RegisterRoutingConfigReaders"); });
}

}  // namespace cvnMapServiceDouble

namespace cvnMapServiceDouble {

std::string DrawResourceBytes()
{
    return cvnDrawResourceWriter::Bytes(cvnDrawResourceWriter::LayCounts(kDrawResCounts));
}

}  // namespace cvnMapServiceDouble
