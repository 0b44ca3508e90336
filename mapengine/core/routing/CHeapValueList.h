// Growable list of plain values on the process heap (malloc / free), the form of the
// routing configuration's lists.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T>
class CHeapValueList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CHeapValueList(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    CHeapValueList(const CHeapValueList&) = delete;
    CHeapValueList& operator=(const CHeapValueList&) = delete;
    ~CHeapValueList() { Free(); }

    // 1 when the capacity is at least count or was raised to exactly count; 0 when memory
    // runs out (the list is then unchanged).
    int Reserve(uint32_t count)
    {
        if (count <= m_capacity)
            return 1;
        auto* data = static_cast<T*>(std::malloc(static_cast<size_t>(count) * sizeof(T)));
        if (data == nullptr)
            return 0;
        if (m_count != 0)
            std::memcpy(data, m_data, static_cast<size_t>(m_count) * sizeof(T));
        std::free(m_data);
        m_data = data;
        m_capacity = count;
        return 1;
    }
    // A full list first grows by the growth step. 0 when it cannot grow (nothing appended).
    int Add(T value)
    {
        if (m_count == m_capacity) {
            const uint32_t step = m_growthStep == 0 ? 1 : m_growthStep;
            if (m_capacity > UINT32_MAX - step || !Reserve(m_capacity + step))
                return 0;
        }
        m_data[m_count++] = value;
        return 1;
    }
    // Empties the list and gives its buffer back.
    void Free()
    {
        std::free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_count = 0;
    }

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    const T* Data() const { return m_data; }
    T operator[](uint32_t i) const { return m_data[i]; }

private:
    T* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_growthStep;
};
