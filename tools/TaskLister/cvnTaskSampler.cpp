#include "cvnTaskSampler.h"

#include "cvnHost.h"
#include "cvnHostTasks.h"

#include <algorithm>

namespace {

// How long Terminate waits for the program's end.
constexpr uint32_t kEndWaitMs = 2000;

class HostTaskSource final : public cvnITaskSource {
public:
    std::vector<Task> Tasks() override
    {
        std::vector<Task> tasks;
        for (const cvnHost::TaskEntry& entry : cvnHost::ListTasks())
            tasks.push_back({entry.processId, entry.name, entry.startTicks});
        return tasks;
    }
    std::vector<ThreadTime> Threads(uint32_t processId) override
    {
        std::vector<ThreadTime> threads;
        for (const cvnHost::ThreadTime& t : cvnHost::TaskThreadTimes(processId))
            threads.push_back({t.threadId, static_cast<uint32_t>(t.userMs)});
        return threads;
    }
    std::vector<Module> Modules(uint32_t processId) override
    {
        std::vector<Module> modules;
        for (const cvnHost::TaskModule& m : cvnHost::TaskModules(processId))
            modules.push_back({m.name, static_cast<uint32_t>(m.baseAddress),
                               static_cast<uint32_t>(std::min<uint64_t>(m.size, 0xFFFFFFFFu))});
        return modules;
    }
    std::optional<Mapping> MappedMemory(uint32_t processId) override
    {
        const std::optional<cvnHost::TaskMemory> memory = cvnHost::TaskMappedMemory(processId);
        if (!memory)
            return std::nullopt;
        return Mapping{memory->lowestAddress, memory->residentBytes};
    }
    uint32_t TickCount() override { return cvnHost::TickCount(); }
    uint32_t IdleTime() override { return cvnHost::IdleTimeMs(); }
    Space Memory() override
    {
        const std::optional<cvnHost::SpaceFigures> figures = cvnHost::ProgramMemoryFigures();
        return figures ? Space{figures->total, figures->free} : Space{};
    }
    Space Storage() override
    {
        const std::optional<cvnHost::SpaceFigures> figures = cvnHost::StorageFigures();
        return figures ? Space{figures->total, figures->free} : Space{};
    }
    bool End(const Task& task) override
    {
        return cvnHost::EndTask({task.processId, task.name, task.startTicks}, kEndWaitMs);
    }
};

}  // namespace

std::unique_ptr<cvnITaskSource> cvnMakeHostTaskSource()
{
    return std::make_unique<HostTaskSource>();
}

uint32_t cvnTaskSampler::ThreadUserTimeDelta(uint32_t threadId, uint32_t userMs)
{
    const auto [record, fresh] = m_threads.try_emplace(threadId, ThreadRecord{userMs, true});
    if (fresh)
        return 0;
    const uint32_t delta = userMs - record->second.userMs;
    record->second.userMs = userMs;
    record->second.seen = true;
    return delta;
}

void cvnTaskSampler::SampleProcesses()
{
    for (auto& [id, record] : m_threads)
        record.seen = false;
    const std::vector<cvnITaskSource::Task> tasks = m_source.Tasks();
    std::size_t count = 0;
    for (const cvnITaskSource::Task& task : tasks) {
        if (count == kMaxProcesses)
            break;
        ProcessRow& row = m_processes[count++];
        row.task = task;
        row.cpuMs = 0;
        const uint32_t t0 = m_source.TickCount();
        for (const cvnITaskSource::ThreadTime& thread : m_source.Threads(task.processId))
            row.cpuMs += ThreadUserTimeDelta(thread.threadId, thread.userMs);
        const uint32_t t1 = m_source.TickCount();
        row.sampleStamp = t0 + (t1 - t0) / 2;
    }
    std::erase_if(m_threads, [](const auto& entry) { return !entry.second.seen; });
    m_processCount = count;
}

uint32_t cvnTaskSampler::ProcessCpuPercent(std::size_t index)
{
    if (index >= kMaxProcesses)
        return 0;
    ProcessRow& row = m_processes[index];
    const uint32_t interval = row.shownStamp != 0 ? row.sampleStamp - row.shownStamp : row.sampleStamp;
    row.shownStamp = row.sampleStamp;
    if (interval == 0)
        return row.lastShare;
    const uint64_t share = static_cast<uint64_t>(row.cpuMs) * 100 / interval;
    row.lastShare = static_cast<uint32_t>(std::min<uint64_t>(share, 100));
    return row.lastShare;
}

void cvnTaskSampler::SampleModules(std::size_t index)
{
    m_moduleCount = 0;
    if (index >= m_processCount)
        return;
    for (const cvnITaskSource::Module& module : m_source.Modules(m_processes[index].task.processId)) {
        if (m_moduleCount == kMaxModules)
            break;
        m_modules[m_moduleCount++] = {module.name, module.size, module.baseAddress};
    }
}

bool cvnTaskSampler::SampleSections()
{
    SectionRow rows[kMaxSections];
    std::size_t count = 0;
    for (const cvnITaskSource::Task& task : m_source.Tasks()) {
        if (count == kMaxSections)
            break;
        const std::optional<cvnITaskSource::Mapping> memory = m_source.MappedMemory(task.processId);
        if (!memory) {
            cvnHost::DebugOutput(u"ERROR: ROMChain not fould! (is you NK up-to-date?)\r\n");
            return false;
        }
        std::u16string name = task.name.substr(0, kMaxSectionName);
        // Never half a character.
        if (name.size() == kMaxSectionName && name.back() >= 0xD800 && name.back() <= 0xDBFF)
            name.pop_back();
        const uint64_t pages = memory->residentBytes / kPageBytes;
        rows[count++] = {std::move(name), memory->address,
                         static_cast<uint32_t>(std::min<uint64_t>(pages, 0xFFFFFFFFu))};
    }
    std::move(rows, rows + count, m_sections);
    m_sectionCount = count;
    return true;
}

void cvnTaskSampler::ReadMemoryFigures()
{
    const cvnITaskSource::Space space = m_source.Memory();
    m_figures.total = space.total;
    m_figures.free = std::min(space.free, space.total);
    m_figures.used = m_figures.total - m_figures.free;
}

void cvnTaskSampler::ReadStorageFigures()
{
    const cvnITaskSource::Space space = m_source.Storage();
    m_figures.total = space.total;
    m_figures.free = std::min(space.free, space.total);
    m_figures.used = m_figures.total - m_figures.free;
}

void cvnTaskSampler::StartCpuLoad()
{
    m_figures.previousTick = m_source.TickCount();
    m_figures.previousIdle = m_source.IdleTime();
}

void cvnTaskSampler::ReadCpuLoad()
{
    const uint32_t now = m_source.TickCount();
    const uint32_t idle = m_source.IdleTime();
    const uint32_t elapsed = now - m_figures.previousTick;
    // Two readings in one millisecond keep the load as it was.
    if (elapsed != 0) {
        const uint64_t idleShare = static_cast<uint64_t>(idle - m_figures.previousIdle) * 100 / elapsed;
        m_figures.cpuLoad = 100 - static_cast<int>(std::min<uint64_t>(idleShare, 100));
    }
    m_figures.previousIdle = idle;
    m_figures.previousTick = now;
}

bool cvnTaskSampler::Terminate(std::size_t index)
{
    // A row past the count holds a program of an older sample.
    if (index >= m_processCount)
        return false;
    return m_source.End(m_processes[index].task);
}
