#include "UgdsStoreLinks.h"

#include "UgdsManager.h"

#include <cstdint>

namespace UserDataObjects {

int UgdsUserDataStoreLink::DeleteObjects(uint32_t kind, const uint32_t* ids, uint32_t count)
{
    // The manager's own deletion: its change notices and the recorder's stop go with it.
    if (ids == nullptr || count == 0 || count > static_cast<uint32_t>(INT32_MAX))
        return 0;
    return m_manager.DeleteObjects(static_cast<UGDS_Object_e>(kind), ids, static_cast<int>(count)) ? 1 : 0;
}

QPixmap UgdsUserDataStoreLink::GetSymbolPixmap(uint32_t kind, int set, int width, int height)
{
    if (set <= 0 || set > 0xFFFF)
        return {};
    return m_manager.GetSymbolPixmap(kind, static_cast<uint16_t>(set), width, height);
}

uint16_t UgdsUserDataStoreLink::FindSymbolByName(int table, const QByteArray& name)
{
    return m_manager.FindSymbolByName(table, name.constData(), nullptr);
}

QByteArray UgdsIconResourcesLink::SetName(bool userData, int nameTable, int set)
{
    if (!userData)
        return m_map != nullptr ? m_map->SetName(false, nameTable, set) : QByteArray();
    if (set <= 0 || set > 0xFFFF)
        return {};
    SymbolEntry entry;
    entry.id = static_cast<uint16_t>(set);
    return m_manager.GetSymbolById(nameTable, entry) ? QByteArray(entry.name) : QByteArray();
}

int UgdsIconResourcesLink::SetOfName(bool userData, int nameTable, const QByteArray& name)
{
    if (!userData)
        return m_map != nullptr ? m_map->SetOfName(false, nameTable, name) : 0;
    return m_manager.FindSymbolByName(nameTable, name.constData(), nullptr);
}

QPixmap UgdsIconResourcesLink::SymbolIcon(int table, int identifier, int width, int height)
{
    return m_map != nullptr ? m_map->SymbolIcon(table, identifier, width, height) : QPixmap();
}

}  // namespace UserDataObjects
