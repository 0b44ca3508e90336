// The program's icon resources link (MapServiceLinks.h): the names of the map's icon sets in
// the drawing-resource file and the pictures of the resource manager's map skin symbols.
//
// The names come from the application manager's drawing-resource table, which its platform
// step loads from the file the ini names ([ZANTRO] DrawResPath). The user-data half (the
// store's symbol table) is not here yet: it answers no name and no set.
#pragma once

#include "MapServiceLinks.h"

#include <QByteArray>
#include <QPixmap>

#include <functional>

class DrawResourceTable;
class ResourceManager;

class MapIconResources final : public IIconResourcesLink {
public:
    // The resource manager of the moment (null: none, no pictures).
    using ResourcesSource = std::function<const ResourceManager*()>;
    // The drawing-resource table of the moment (null: none loaded, no names).
    using TableSource = std::function<const DrawResourceTable*()>;

    MapIconResources(ResourcesSource resources, TableSource drawResources);
    ~MapIconResources() override;
    MapIconResources(const MapIconResources&) = delete;
    MapIconResources& operator=(const MapIconResources&) = delete;

    // The name of the first record of the name table whose id is the set.
    QByteArray SetName(bool userData, int nameTable, int set) override;
    // The id of the first record of the name table with that name, compared without regard
    // to the case of ASCII letters.
    int SetOfName(bool userData, int nameTable, const QByteArray& name) override;
    // The picture of (table, identifier) in the map skin at the size, through the pixmap
    // cache. Interface thread only, as every pixmap.
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override;

    // The program's: the system manager's resource manager and its application manager's
    // drawing resources.
    static const ResourceManager* SystemResources();
    static const DrawResourceTable* SystemDrawResources();

private:
    ResourcesSource m_resources;
    TableSource m_table;
};
