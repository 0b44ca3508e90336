// The place search's category icons come from the user-data manager's custom POI pictures: a
// category's symbol number is a picture id of the index built at start-up. Installed once the
// manager exists, removed before it goes; without a picture index every category shows the
// default icon.
#pragma once

#include <QString>

namespace UserDataObjects {
class UgdsManager;
}

// The picture file of a symbol number as Qt opens it; empty when the index lacks the number.
QString CategoryIconFile(const UserDataObjects::UgdsManager& manager, int symbol);

void InstallCategoryIconFiles(const UserDataObjects::UgdsManager& manager);
void RemoveCategoryIconFiles();
