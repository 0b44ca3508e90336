// Record-range iterators: how a key cursor walks the rows of its sorted range. The plain
// iterator steps record numbers; the index iterator steps index records, each naming one
// target row; the run iterator steps index records that each name a run of rows. Iterators
// live in engine memory (EngAlloc); operator new answers null when it runs out.
#pragma once

#include <cstddef>
#include <cstdint>

// {current record, 0} for the plain iterator, {row, index record} for the index ones;
// {0, 0} is no position.
struct CDbKeyPosition {
    uint32_t record = 0;
    uint32_t index = 0;
    bool operator==(const CDbKeyPosition&) const = default;
};

// The table whose index records an index or run iterator reads (the place index table, the
// place-group database): the two 32-bit words of index record n; false when it cannot.
class IDbIndexRecordSource {
public:
    virtual ~IDbIndexRecordSource() = default;
    virtual bool ReadIndexRecord(uint32_t n, uint32_t* firstWord, uint32_t* secondWord) = 0;
};

class CDbRangeIterator {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    virtual ~CDbRangeIterator() = default;
    // All answer non-zero on success.
    virtual int GoTo(const CDbKeyPosition& position) = 0;
    virtual int Next() = 0;
    virtual int Prev() = 0;
    virtual int First() = 0;
    virtual int Last() = 0;
    virtual int GetPosition(CDbKeyPosition* position) = 0;
    virtual int Reset() = 0;
    virtual int GoToRecord(uint32_t record) = 0;
    // The last (first) position of the group of the current one: the positions sharing its
    // index record; with the plain iterator the end (start) of the range.
    virtual int MoveToGroupStart();
    virtual int MoveToGroupEnd();

    // The range a key cursor gives it.
    void SetBounds(uint32_t first, uint32_t last)
    {
        m_first = first;
        m_last = last;
    }
    uint32_t FirstBound() const { return m_first; }
    uint32_t LastBound() const { return m_last; }

protected:
    uint32_t m_first = 0;
    uint32_t m_last = 0;
};

class CDbRecordRangeIterator final : public CDbRangeIterator {
public:
    int GoTo(const CDbKeyPosition& position) override;
    int Next() override;
    int Prev() override;
    int First() override;
    int Last() override;
    int GetPosition(CDbKeyPosition* position) override;
    int Reset() override;
    int GoToRecord(uint32_t record) override;
    // Every record is a group of its own index 0: straight to the range's end (start), where
    // the base's step-by-step walk would end.
    int MoveToGroupStart() override;
    int MoveToGroupEnd() override;

private:
    uint32_t m_current = 0;
};

class CDbIndexRangeIterator final : public CDbRangeIterator {
public:
    explicit CDbIndexRangeIterator(IDbIndexRecordSource* owner) : m_owner(owner) {}
    int GoTo(const CDbKeyPosition& position) override;
    int Next() override;
    int Prev() override;
    int First() override;
    int Last() override;
    int GetPosition(CDbKeyPosition* position) override;
    int Reset() override { return 1; }
    int GoToRecord(uint32_t record) override;

private:
    uint32_t m_target = 0;
    uint32_t m_current = 0;
    IDbIndexRecordSource* m_owner;
};

class CDbRunRangeIterator final : public CDbRangeIterator {
public:
    // Bits of an index record's first word: the run's first row and its length - 1.
    static constexpr uint32_t kRowMask = 0x00FFFFFF;
    static constexpr uint32_t kRunShift = 24;
    static constexpr uint32_t kRunMask = 0x7F;

    explicit CDbRunRangeIterator(IDbIndexRecordSource* owner) : m_owner(owner) {}
    int GoTo(const CDbKeyPosition& position) override;
    int Next() override;
    int Prev() override;
    int First() override;
    int Last() override;
    int GetPosition(CDbKeyPosition* position) override;
    int Reset() override;
    int GoToRecord(uint32_t record) override;

private:
    struct Run {
        uint32_t row = 0;
        uint32_t length = 0;   // 0: not read
        uint32_t LastRow() const { return row + length - 1; }
    };
    bool ReadRun(uint32_t record, Run* run) const;

    Run m_firstRun;
    Run m_lastRun;
    Run m_run;
    uint32_t m_row = 0;
    uint32_t m_current = 0;
    IDbIndexRecordSource* m_owner;
};
