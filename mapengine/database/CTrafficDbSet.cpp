#include "CTrafficDbSet.h"

#include "CTrafficAccess.h"
#include "EngHooks.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"
#include "IEngLock.h"

#include <atomic>
#include <new>

namespace {

std::atomic<CTrafficDbSet*> g_instance{nullptr};

}  // namespace

void* CTrafficDbSet::operator new(size_t size) noexcept { return EngAlloc(size); }

void CTrafficDbSet::operator delete(void* block) noexcept { EngFree(block); }

CTrafficDbSet* CTrafficDbSet::Instance()
{
    return g_instance.load();
}

CTrafficDbSet::CTrafficDbSet(uint16_t mapCount) : m_mapCount(mapCount), m_lock(EngCreateLock())
{
    g_instance.store(this);
}

CTrafficDbSet::~CTrafficDbSet()
{
    Close();
    CTrafficDbSet* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

bool CTrafficDbSet::EnsureEntries()
{
    if (!m_entries) {
        m_entries.reset(new (std::nothrow) CTrafficDbEntry[m_mapCount]);
    }
    return m_entries != nullptr;
}

int CTrafficDbSet::SetDatabase(uint32_t map, const char* name, int newerForm, int version3, int version4)
{
    if (map >= m_mapCount || !EnsureEntries()) {
        return 0;
    }
    CTrafficDbEntry& entry = m_entries[map];
    entry.name = name != nullptr ? name : "";
    entry.newerForm = newerForm;
    entry.version3 = version3;
    entry.version4 = version4;
    return 1;
}

int CTrafficDbSet::AddLocation(uint32_t map, const CLocationDbEntry& location)
{
    if (map >= m_mapCount || !EnsureEntries()) {
        return 0;
    }
    m_entries[map].locations.push_back(location);
    return 1;
}

int CTrafficDbSet::Open()
{
    if (!m_entries) {
        return 0;
    }
    // A task left by an open that failed half-way is no success either.
    if (m_task != nullptr) {
        return m_open ? 1 : 0;
    }
    m_names.clear();
    for (uint32_t map = 0; map < m_mapCount; ++map) {
        if (!m_entries[map].name.empty()) {
            if (!m_names.empty()) {
                m_names += ';';
            }
            m_names += m_entries[map].name;
        }
    }
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = nullptr;
    if (db.OpenTask(&task, nullptr) != 0) {
        return 0;
    }
    if (db.Open(m_names.c_str(), "s", task) != 0) {
        db.CloseTask(task);
        return 0;
    }
    m_task = task;
    bool ok = true;
    for (uint32_t map = 0; map < m_mapCount && ok; ++map) {
        CTrafficDbEntry& entry = m_entries[map];
        if (entry.name.empty()) {
            continue;
        }
        const int32_t number = db.DbNum(entry.name.c_str(), task);
        if (number == kEngDbUnknownName || number < 0) {
            ok = false;
            break;
        }
        entry.database = number;
        uint8_t header[kEngDbHeaderSize] = {};
        if (db.Internals(task, kEngDbHeaderTopic, 0, number, header, sizeof header) != 0) {
            ok = false;
            break;
        }
        entry.changed = EngLe32(header) != EngLe32(header + 4) ? 1 : 0;
    }
    m_open = ok;
    m_names.clear();
    return ok ? 1 : 0;
}

void CTrafficDbSet::Close()
{
    m_open = false;
    if (m_task != nullptr) {
        IEngDbCalls& db = EngDbCalls();
        db.Close(m_task);
        db.CloseTask(m_task);
        m_task = nullptr;
    }
    m_names.clear();
    m_entries.reset();
    delete m_lock;
    m_lock = nullptr;
}

int CTrafficDbSet::IsMapOpen(uint32_t map) const
{
    return m_open && map < m_mapCount && m_entries && m_entries[map].database != -1 ? 1 : 0;
}

const CTrafficDbEntry* CTrafficDbSet::GetEntry(uint32_t map) const
{
    if (map >= m_mapCount || !m_entries || m_entries[map].database == -1) {
        return nullptr;
    }
    return &m_entries[map];
}

CTrafficAccess* CTrafficDbSet::CreateAccess(CAttributeTables& tables, uint16_t map, ITrafficEventSources& sources)
{
    if (!m_open) {
        return nullptr;
    }
    return new (std::nothrow) CTrafficAccess(tables, *this, map, sources);
}

int CTrafficDbSet::DeleteAccess(CTrafficAccess* access)
{
    delete access;
    return 1;
}
