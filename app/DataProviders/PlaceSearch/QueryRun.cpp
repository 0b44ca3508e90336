#include "QueryRun.h"

#include "CListQuery.h"
#include "LanguageSortTable.h"
#include "PlaceDatabases.h"
#include "cvnZephraManager.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace ns_PlaceSearch {

namespace {

int CompareNames(const QString& a, const QString& b)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(a.utf16()),
                                      reinterpret_cast<const char16_t*>(b.utf16()));
}

bool NamesMatch(const QString& sourceName, const QString& fileName)
{
    return !sourceName.isEmpty() && CompareNames(sourceName, fileName) == 0;
}

template <size_t N, class T>
void Put(std::array<uint8_t, N>& block, size_t offset, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(block.data() + offset, &value, sizeof(T));
}

}  // namespace

int32_t ClassifySources(const QStringList& fileNames, const SearchContext& details)
{
    int32_t bits = 0;
    for (const QString& name : fileNames) {
        if (NamesMatch(details.aaaRegionText, name))
            bits |= SearchContext::kAAA;
        else if (NamesMatch(details.travelAgentRegionText, name))
            bits |= SearchContext::kTravelAgent;
        else if (NamesMatch(details.code4000000RegionText, name))
            bits |= SearchContext::kCode4000000;
    }
    if (bits == SearchContext::kTravelAgent)
        return bits;
    if ((bits == SearchContext::kAAA || bits == SearchContext::kCode4000000) && fileNames.size() == 1)
        return bits;
    return 0;
}

int FindRowByName(CListQuery& query, const QString& name, int from)
{
    const IItemList_Ptr items = query.BuildItems(false);
    if (!items)
        return -1;
    const int count = items->GetCount();
    for (int row = from < 0 ? 0 : from; row < count; ++row) {
        ISearchableObject_Ptr item;
        items->GetItem(item, row);
        if (!item)
            continue;
        QString itemName;
        item->GetName(itemName);
        if (CompareNames(itemName, name) == 0)
            return row;
    }
    return -1;
}

int IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (CompareNames(names[i], name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString SourceNameForCode(const SearchContext& details, int32_t code)
{
    return details.RegionTextFor(code);
}

QString SourceFileName(const QByteArray& path)
{
    const QString text = QString::fromLocal8Bit(path);
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? text : text.mid(cut + 1);
}

QString SourceFileName(const IPlaceDatabase* database)
{
    return database != nullptr ? SourceFileName(database->GetPath()) : QString();
}

CMapHandle* GetDbHandle()
{
    CMapHandle* handle = nullptr;
    if (cvnZephraManager::ObtainDbHandle(handle) != 0)
        return nullptr;
    return handle;
}

void FillPOIDetailBlock(POIDetailBlock& block, uint8_t flag, const std::optional<BlockPosition>& position)
{
    const BlockPosition at = position.value_or(BlockPosition{});
    Put(block, 0, flag);
    Put(block, 8, at.longitude);
    Put(block, 16, at.latitude);
    Put(block, 24, int32_t{512});
}

void FillGroupBlock(GroupBlock& block, int32_t flag, const BlockPosition& position, int32_t value24, uint8_t byte28,
                    uint8_t byte30, uint8_t byte31, uint8_t byte32, uint8_t byte33, int32_t value36)
{
    Put(block, 0, flag);
    Put(block, 8, position.longitude);
    Put(block, 16, position.latitude);
    Put(block, 24, value24);
    Put(block, 28, byte28);
    Put(block, 30, byte30);
    Put(block, 31, byte31);
    Put(block, 32, byte32);
    Put(block, 33, byte33);
    Put(block, 34, uint8_t{1});
    Put(block, 35, uint8_t{1});
    Put(block, 36, value36);
}

void FillGroupDetailBlock(GroupDetailBlock& block, uint8_t flag, const std::optional<BlockPosition>& position)
{
    const BlockPosition at = position.value_or(BlockPosition{});
    Put(block, 0, flag);
    Put(block, 1, uint8_t{1});
    Put(block, 8, at.longitude);
    Put(block, 16, at.latitude);
    Put(block, 24, int32_t{-1});
}

}  // namespace ns_PlaceSearch
