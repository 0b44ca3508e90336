#include "MergedView.h"

#include "CategoryNames.h"

#include "cvnBCPlace.h"

namespace ns_PlaceSearch {

bool ItemDistanceLess(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b)
{
    ISearchableMapObject* left = a ? a->AsMapObject() : nullptr;
    ISearchableMapObject* right = b ? b->AsMapObject() : nullptr;
    if (left == nullptr || right == nullptr)
        return false;
    return DistanceSortKey(left->GetDistance()) < DistanceSortKey(right->GetDistance());
}

bool ItemNameCodeLess(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b)
{
    QString left;
    QString right;
    if (a)
        a->GetName(left);
    if (b)
        b->GetName(right);
    return left < right;
}

bool PlaceDistanceLess(const cvnBCPlace* a, const cvnBCPlace* b)
{
    const double left = a != nullptr ? static_cast<double>(GetPlaceDistance(*a)) : -1.0;
    const double right = b != nullptr ? static_cast<double>(GetPlaceDistance(*b)) : -1.0;
    return DistanceSortKey(left) < DistanceSortKey(right);
}

CMergedView::CMergedView(int maximumCount) : m_maximumCount(maximumCount) {}

CMergedView::~CMergedView()
{
    m_entries.clear();
    m_sources.clear();
}

int CMergedView::GetCount()
{
    const int count = static_cast<int>(m_entries.size());
    return m_maximumCount >= 0 && count > m_maximumCount ? m_maximumCount : count;
}

void CMergedView::GetItem(ISearchableObject_Ptr& out, int index)
{
    out.reset();
    if (index < 0 || index >= GetCount())
        return;
    const Entry& entry = m_entries[index];
    EntryItem(out, entry.source, entry.row);
}

void CMergedView::EntryItem(ISearchableObject_Ptr& out, int source, int row) const
{
    out.reset();
    if (source < 0 || source >= m_sources.size() || !m_sources[source])
        return;
    m_sources[source]->GetItem(out, row);
}

namespace {

// Rows beyond the radius after the one just taken; a row that is no map object is skipped too.
bool WithinRadius(const ISearchableObject_Ptr& item, float radius)
{
    if (!item || item->IsMapObject() != 1)
        return false;
    ISearchableMapObject* object = item->AsMapObject();
    return object != nullptr && object->GetDistance() <= static_cast<double>(radius);
}

}  // namespace

void CMergedView::AddSource(const IItemList_Ptr& source, float radius)
{
    const int32_t sourceNumber = static_cast<int32_t>(m_sources.size());
    m_sources.append(source);
    const int n = source ? source->GetCount() : 0;
    if (n <= 0)
        return;

    const int m = static_cast<int>(m_entries.size());
    QVector<Entry> merged;
    merged.reserve(m + n);
    int j = 0;
    int i = 0;
    // Each side's item is fetched once and kept until its row is taken.
    ISearchableObject_Ptr left;
    ISearchableObject_Ptr right;
    while (j < m || i < n) {
        bool takeLeft = j < m;
        if (j < m && i < n) {
            if (!left)
                EntryItem(left, m_entries[j].source, m_entries[j].row);
            if (!right)
                source->GetItem(right, i);
            takeLeft = m_less != nullptr && m_less(left, right);
        }
        if (takeLeft) {
            merged.append(m_entries[j]);
            left.reset();
            ++j;
            continue;
        }
        merged.append(Entry{sourceNumber, i});
        right.reset();
        ++i;
        if (radius > 0.0f) {
            while (i < n) {
                source->GetItem(right, i);
                if (WithinRadius(right, radius))
                    break;
                right.reset();
                ++i;
            }
        }
    }
    m_entries = std::move(merged);
}

}  // namespace ns_PlaceSearch
