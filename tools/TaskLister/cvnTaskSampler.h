// What the process manager shows: the running programs with the share of processor time
// their threads used since the previous sample, one program's modules, every program's
// memory section, and the memory, storage and processor-load figures. The tables are
// fixed-size with a count; a sample fills them from row 0 and leaves the rows past the count
// as an earlier, longer sample left them. Everything runs on the program's one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the figures come from: the host's view of the device, or a test's.
class cvnITaskSource {
public:
    struct Task {
        uint32_t processId = 0;
        std::u16string name;
        uint64_t startTicks = 0;
    };
    struct ThreadTime {
        uint32_t threadId = 0;
        uint32_t userMs = 0;
    };
    struct Module {
        std::u16string name;
        uint32_t baseAddress = 0;
        uint32_t size = 0;
    };
    struct Space {
        uint64_t total = 0;
        uint64_t free = 0;
    };
    struct Mapping {
        uint64_t address = 0;        // where the process's mapped memory begins
        uint64_t residentBytes = 0;  // of it, what is in memory
    };
    virtual ~cvnITaskSource() = default;
    virtual std::vector<Task> Tasks() = 0;
    virtual std::vector<ThreadTime> Threads(uint32_t processId) = 0;
    virtual std::vector<Module> Modules(uint32_t processId) = 0;
    // Nothing when the process's memory cannot be read.
    virtual std::optional<Mapping> MappedMemory(uint32_t processId) = 0;
    virtual uint32_t TickCount() = 0;
    virtual uint32_t IdleTime() = 0;
    virtual Space Memory() = 0;
    virtual Space Storage() = 0;
    // Ends the task when it is still the one listed; false when it could not be ended.
    virtual bool End(const Task& task) = 0;
};
// The host's: this device root's programs (cvnHostTasks.h).
std::unique_ptr<cvnITaskSource> cvnMakeHostTaskSource();

class cvnTaskSampler {
public:
    static constexpr std::size_t kMaxProcesses = 256;
    static constexpr std::size_t kMaxModules = 256;
    static constexpr std::size_t kMaxSections = 33;
    // Characters of a section's name.
    static constexpr std::size_t kMaxSectionName = 31;
    static constexpr uint32_t kPageBytes = 4096;

    struct ProcessRow {
        cvnITaskSource::Task task;
        uint32_t cpuMs = 0;
        uint32_t shownStamp = 0;
        uint32_t sampleStamp = 0;
        uint32_t lastShare = 0;
    };
    struct ModuleRow {
        std::u16string name;
        uint32_t size = 0;
        uint32_t baseAddress = 0;
    };
    struct SectionRow {
        std::u16string name;
        uint64_t sectionAddress = 0;
        uint32_t pageCount = 0;
    };
    struct Figures {
        uint64_t total = 0;
        uint64_t free = 0;
        uint64_t used = 0;
        int cpuLoad = 0;
        uint32_t previousTick = 0;
        uint32_t previousIdle = 0;
    };

    explicit cvnTaskSampler(cvnITaskSource& source) : m_source(source) {}

    void SampleProcesses();
    // The share to show for a row (0 to 100); it moves the row's shown stamp on. A row whose
    // interval is 0 shows its last share again.
    uint32_t ProcessCpuPercent(std::size_t row);
    // The modules of the program in that process row; a row past the count gives none.
    void SampleModules(std::size_t row);
    // The section census: one row for each program, its name, where its memory begins and its
    // pages in memory. A program that cannot be read fails the whole census (a census without
    // it would understate the total): false, the table as it stood.
    bool SampleSections();
    void ReadMemoryFigures();
    void ReadStorageFigures();
    void StartCpuLoad();
    void ReadCpuLoad();
    void ReleaseThreadTimes() { m_threads.clear(); }
    // Ends the program of the process row, after checking that the row is within the count.
    bool Terminate(std::size_t row);

    std::size_t ProcessCount() const { return m_processCount; }
    std::size_t ModuleCount() const { return m_moduleCount; }
    std::size_t SectionCount() const { return m_sectionCount; }
    const ProcessRow& Process(std::size_t row) const { return m_processes[row]; }
    const ModuleRow& Module(std::size_t row) const { return m_modules[row]; }
    const SectionRow& Section(std::size_t row) const { return m_sections[row]; }
    const Figures& SystemFigures() const { return m_figures; }
    std::size_t ThreadRecords() const { return m_threads.size(); }

private:
    struct ThreadRecord {
        uint32_t userMs = 0;
        bool seen = false;
    };
    uint32_t ThreadUserTimeDelta(uint32_t threadId, uint32_t userMs);

    cvnITaskSource& m_source;
    ProcessRow m_processes[kMaxProcesses];
    std::size_t m_processCount = 0;
    ModuleRow m_modules[kMaxModules];
    std::size_t m_moduleCount = 0;
    SectionRow m_sections[kMaxSections];
    std::size_t m_sectionCount = 0;
    Figures m_figures;
    std::map<uint32_t, ThreadRecord> m_threads;
};
