#include "MapIconResources.h"

#include "DrawResourceTable.h"
#include "ResourceManager.h"
#include "SystemManager.h"
#include "TescaManager.h"

#include <utility>

namespace {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The record texts end inside the file's blob: the loader checked each.
bool SameName(const char* text, const QByteArray& name)
{
    qsizetype i = 0;
    for (; text[i] != '\0' && i < name.size(); ++i) {
        if (FoldAscii(text[i]) != FoldAscii(name[i]))
            return false;
    }
    return text[i] == '\0' && i == name.size();
}

}  // namespace

MapIconResources::MapIconResources(ResourcesSource resources, TableSource drawResources)
    : m_resources(std::move(resources)), m_table(std::move(drawResources))
{
}

MapIconResources::~MapIconResources() = default;

QByteArray MapIconResources::SetName(bool userData, int nameTable, int set)
{
    if (userData || nameTable < 0 || nameTable >= DrawResourceTable::kTableCount)
        return QByteArray();
    const DrawResourceTable* table = m_table ? m_table() : nullptr;
    if (table == nullptr)
        return QByteArray();
    const DrawResourceRecord* records = table->GetTable(nameTable);
    for (uint32_t i = 0; i < table->GetCount(nameTable); ++i) {
        if (records[i].id == set)
            return QByteArray(records[i].name);
    }
    return QByteArray();
}

int MapIconResources::SetOfName(bool userData, int nameTable, const QByteArray& name)
{
    if (userData || nameTable < 0 || nameTable >= DrawResourceTable::kTableCount || name.isEmpty())
        return 0;
    const DrawResourceTable* table = m_table ? m_table() : nullptr;
    if (table == nullptr)
        return 0;
    const DrawResourceRecord* records = table->GetTable(nameTable);
    for (uint32_t i = 0; i < table->GetCount(nameTable); ++i) {
        if (SameName(records[i].name, name))
            return records[i].id;
    }
    return 0;
}

QPixmap MapIconResources::SymbolIcon(int table, int identifier, int width, int height)
{
    const ResourceManager* resources = m_resources ? m_resources() : nullptr;
    return resources != nullptr ? CachedSkinImage(resources->MapSkin(), table, identifier, width, height) : QPixmap();
}

const ResourceManager* MapIconResources::SystemResources()
{
    return SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
}

const DrawResourceTable* MapIconResources::SystemDrawResources()
{
    const TescaManager* tesca = SystemManager::Exists() ? SystemManager::Instance()->GetTescaManager() : nullptr;
    return tesca != nullptr ? tesca->GetDrawResources() : nullptr;
}
