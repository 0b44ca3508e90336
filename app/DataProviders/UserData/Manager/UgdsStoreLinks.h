// The user-data manager behind the links of the application core: the user-data store link
// (deletions, symbol icons and names for the map and the recording switches) and the user-data
// half of the icon resources link (the symbol file's names), whose map half stays the
// program's own. Each is installed by the program after the manager exists.
#pragma once

#include "MapServiceLinks.h"

#include <QByteArray>
#include <QPixmap>

namespace UserDataObjects {

class UgdsManager;

class UgdsUserDataStoreLink final : public IUserDataStoreLink {
public:
    explicit UgdsUserDataStoreLink(UgdsManager& manager) : m_manager(manager) {}

    // The manager's deletion of the kind's objects; 1 when it was done.
    int DeleteObjects(uint32_t kind, const uint32_t* ids, uint32_t count) override;
    QPixmap GetSymbolPixmap(uint32_t kind, int set, int width, int height) override;
    uint16_t FindSymbolByName(int table, const QByteArray& name) override;

private:
    UgdsManager& m_manager;
};

class UgdsIconResourcesLink final : public IIconResourcesLink {
public:
    // mapHalf: the program's link for the map's icon sets (may be null: none).
    UgdsIconResourcesLink(IIconResourcesLink* mapHalf, UgdsManager& manager) : m_map(mapHalf), m_manager(manager) {}

    IIconResourcesLink* MapHalf() const { return m_map; }
    // userData: the name of the symbol with that id in the symbol file's table.
    QByteArray SetName(bool userData, int nameTable, int set) override;
    int SetOfName(bool userData, int nameTable, const QByteArray& name) override;
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override;

private:
    IIconResourcesLink* m_map;
    UgdsManager& m_manager;
};

}  // namespace UserDataObjects
