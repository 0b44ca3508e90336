// What the map selection flow and its screens hold of the selection model: its signals, the
// map type nodes of the tree, deleting all maps and saving the selection.
#pragma once

#include <memory>

class QObject;

namespace ns_MapManager {

class CPresentationList;

class IMapSelectionModel {
public:
    virtual ~IMapSelectionModel() = default;
    // method is a signature text as SLOT() or SIGNAL() make it.
    virtual void ConnectDataStateChanged(const QObject* receiver, const char* method) = 0;
    // Direct: receivers drop their node pointers before the old tree is deleted.
    virtual void ConnectDataChanging(const QObject* receiver, const char* method) = 0;
    virtual void ConnectDataChanged(const QObject* receiver, const char* method) = 0;
    // The map type nodes, sorted by type number.
    virtual CPresentationList& GetTypes() = 0;
    // Union of the map types' storage flags; 0 without map types.
    virtual int GetAllStorageFlags() = 0;
    // Deletes every world, detailed, overlay and image map but the default collection's; true.
    virtual bool DeleteAllMaps() = 0;
    // Stores the check states and, when the checked files differ from the loaded ones, the
    // files the map manager is to load.
    virtual void Save() = 0;
};

// A model over the program's map manager (an empty one without it).
std::shared_ptr<IMapSelectionModel> CreateMapSelectionModel();

}  // namespace ns_MapManager
