#include "UgdsSortedList.h"

#include "UgdsHeap.h"
#include "UgdsTrace.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace UgdsLists {

namespace {

// less(i): the value lies below entry i; equal(i): it is entry i.
template <typename Less, typename Equal>
int Search(int count, Less less, Equal equal)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (less(mid))
            hi = mid;
        else if (equal(mid))
            return mid;
        else
            lo = mid + 1;
    }
    return -(lo + 1);
}

}  // namespace

int FindSorted(uint32_t value, const uint32_t* list, int count)
{
    return Search(
        count, [&](int i) { return value < list[i]; }, [&](int i) { return value == list[i]; });
}

int FindPair(uint32_t key, uint32_t id, const uint32_t* keys, const uint32_t* ids, int count)
{
    return Search(
        count, [&](int i) { return key < keys[i] || (key == keys[i] && id < ids[i]); },
        [&](int i) { return key == keys[i] && id == ids[i]; });
}

int FindLast(uint32_t value, const uint32_t* list, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (list[i] == value)
            return i;
    }
    return -1;
}

int EntryAddToStrip(uint32_t* list, int count, uint32_t id, bool complain)
{
    const int found = FindSorted(id, list, count);
    if (found >= 0) {
        if (!complain)
            return found;
        UGDS_Trace("EntryAddToStrip: Try to add ID %08X to strip %08X twice!", id,
                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list)));
        return -1;
    }
    const int at = -found - 1;
    std::memmove(list + at + 1, list + at, sizeof(uint32_t) * static_cast<size_t>(count - at));
    list[at] = id;
    return at;
}

int RemoveFromStrip(uint32_t* list, int count, uint32_t id, bool complain)
{
    const int found = FindSorted(id, list, count);
    if (found < 0) {
        if (!complain)
            return -found - 1;
        UGDS_Trace("Try to RemoveFromStrip absented ID %08X from strip %i.", id,
                   static_cast<int>(reinterpret_cast<uintptr_t>(list)));
        return -1;
    }
    std::memmove(list + found, list + found + 1, sizeof(uint32_t) * static_cast<size_t>(count - found - 1));
    return found;
}

int IntersectSorted(uint32_t* a, int countA, const uint32_t* b, int countB)
{
    int i = 0, j = 0, out = 0;
    while (i < countA && j < countB) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            a[out++] = a[i];
            ++i;
            ++j;
        }
    }
    return out;
}

int MarkCommon(uint32_t* a, int countA, const uint32_t* b, int countB)
{
    int i = 0, j = 0, marked = 0;
    while (i < countA && j < countB) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            a[i] |= 1;
            ++marked;
            ++i;
            ++j;
        }
    }
    return marked;
}

namespace {

// Keeps the entries of s (doubled) whose double is (or is not) marked, halved, in order.
int KeepMarked(uint32_t* s, int countS, bool marked)
{
    int out = 0;
    for (int i = 0; i < countS; ++i) {
        if (((s[i] & 1) != 0) == marked)
            s[out++] = s[i] >> 1;
    }
    return out;
}

void MarkFound(const uint32_t* listed, int count, uint32_t* s, int countS)
{
    for (int i = 0; i < countS; ++i)
        s[i] <<= 1;
    for (int i = 0; i < count; ++i) {
        const uint32_t doubled = listed[i] << 1;
        // A marked entry is one above its double: look for both.
        int at = FindSorted(doubled, s, countS);
        if (at < 0)
            at = FindSorted(doubled | 1, s, countS);
        if (at >= 0)
            s[at] |= 1;
    }
}

}  // namespace

int IntersectUnsorted(uint32_t* u, int countU, uint32_t* s, int countS)
{
    if (countS >= countU) {
        std::sort(u, u + countU);
        // The result goes over s: walk s against the sorted u.
        return IntersectSorted(s, countS, u, countU);
    }
    MarkFound(u, countU, s, countS);
    return KeepMarked(s, countS, true);
}

int RemoveListed(const uint32_t* r, int countR, uint32_t* s, int countS)
{
    MarkFound(r, countR, s, countS);
    return KeepMarked(s, countS, false);
}

int KeepUnlisted(uint32_t* l, int countL, const uint32_t* s, int countS)
{
    int out = 0;
    for (int i = 0; i < countL; ++i) {
        if (FindSorted(l[i], s, countS) < 0)
            l[out++] = l[i];
    }
    return out;
}

int MergeSorted(const uint32_t* a, int countA, const uint32_t* b, int countB, uint32_t* out)
{
    int i = 0, j = 0, n = 0;
    while (i < countA && j < countB) {
        if (a[i] < b[j]) {
            out[n++] = a[i++];
        } else if (b[j] < a[i]) {
            out[n++] = b[j++];
        } else {
            out[n++] = a[i++];
            ++j;
        }
    }
    while (i < countA)
        out[n++] = a[i++];
    while (j < countB)
        out[n++] = b[j++];
    return n;
}

int OrderBy(const uint32_t* o, int countO, const uint32_t* s, int countS, uint32_t* out)
{
    if (countS <= 0)
        return 0;
    if (countS > 128) {
        uint32_t* target = out;
        uint32_t* work = nullptr;
        if (out == s) {
            work = static_cast<uint32_t*>(UgdsHeap::Alloc(sizeof(uint32_t) * static_cast<size_t>(countS)));
            if (work == nullptr)
                return -1;
            target = work;
        }
        // An identifier listed twice in o is output once: a mark per entry of s, since
        // searching the output for it made long lists quadratic.
        auto* seen = static_cast<uint8_t*>(UgdsHeap::Alloc(static_cast<size_t>(countS)));
        if (seen == nullptr) {
            UgdsHeap::Free(work);
            return -1;
        }
        std::memset(seen, 0, static_cast<size_t>(countS));
        int n = 0;
        for (int i = 0; i < countO && n < countS; ++i) {
            const int k = FindSorted(o[i], s, countS);
            if (k >= 0 && !seen[k]) {
                seen[k] = 1;
                target[n++] = o[i];
            }
        }
        UgdsHeap::Free(seen);
        if (work != nullptr) {
            std::memcpy(out, work, sizeof(uint32_t) * static_cast<size_t>(n));
            UgdsHeap::Free(work);
        }
        return n;
    }
    std::pair<uint32_t, uint32_t> pairs[128];
    int n = 0;
    for (int i = 0; i < countS; ++i) {
        for (int p = 0; p < countO; ++p) {
            if (o[p] == s[i]) {
                pairs[n++] = {static_cast<uint32_t>(p), s[i]};
                break;
            }
        }
    }
    std::sort(pairs, pairs + n);
    for (int i = 0; i < n; ++i)
        out[i] = pairs[i].second;
    return n;
}

void ReverseList(uint32_t* list, int count)
{
    if (count > 1)
        std::reverse(list, list + count);
}

}  // namespace UgdsLists
