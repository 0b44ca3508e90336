#include "CategoryIconFiles.h"

#include "CPoiPictureIndex.h"
#include "CustomCategoryQuery.h"
#include "FileUtils.h"
#include "UgdsManager.h"

QString CategoryIconFile(const UserDataObjects::UgdsManager& manager, int symbol)
{
    const UserDataObjects::CPoiPictureIndex* index = manager.PictureIndex();
    if (index == nullptr)
        return {};
    // Read only: the index is complete once the store opened.
    const auto& pictures = index->Pictures();
    const auto it = pictures.find(symbol);
    if (it == pictures.end() || it->second.isEmpty())
        return {};
    return HostPathOf(it->second);
}

void InstallCategoryIconFiles(const UserDataObjects::UgdsManager& manager)
{
    ns_PlaceSearch::SetCategoryIconFileLookup(
        [&manager](int symbol) { return CategoryIconFile(manager, symbol); });
}

void RemoveCategoryIconFiles() { ns_PlaceSearch::SetCategoryIconFileLookup({}); }
