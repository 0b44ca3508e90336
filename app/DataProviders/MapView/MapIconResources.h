// The program's icon resources link (MapServiceLinks.h): the names of the map's icon sets in
// the drawing-resource file and the pictures of the resource manager's map skin symbols.
//
// The application manager keeps no drawing-resource table of its own yet: the link reads the
// file the ini names ([ZANTRO] DrawResPath) itself, at the first lookup, and again only when
// that path changes. The user-data half (the store's symbol table) is not here yet: it
// answers no name and no set.
#pragma once

#include "MapServiceLinks.h"

#include <QByteArray>
#include <QPixmap>

#include <functional>
#include <memory>
#include <mutex>

class DrawResourceTable;
class ResourceManager;

class MapIconResources final : public IIconResourcesLink {
public:
    // The resource manager of the moment (null: none, no pictures).
    using ResourcesSource = std::function<const ResourceManager*()>;
    // The drawing-resource file as an 8-bit device path; empty: none.
    using PathSource = std::function<QByteArray()>;

    MapIconResources(ResourcesSource resources, PathSource drawResourcePath);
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

    // The program's: the system manager's resource manager and the ini file's path.
    static const ResourceManager* SystemResources();
    static QByteArray IniDrawResourcePath();

private:
    // Called with the lock held; null while the file is not loaded.
    const DrawResourceTable* Table();

    ResourcesSource m_resources;
    PathSource m_path;
    std::mutex m_lock;
    std::unique_ptr<DrawResourceTable> m_table;
    bool m_loaded = false;
    bool m_tried = false;
    QByteArray m_triedPath;
};
