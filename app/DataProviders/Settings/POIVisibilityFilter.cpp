#include "POIVisibilityFilter.h"

#include <QStringList>

namespace {

const QString kDefault = QStringLiteral("[default]");
const QString kNone = QStringLiteral("[none]");
const QString kEntrySeparator = QStringLiteral("||");

IPoiTableDirectory* g_directory = nullptr;

}  // namespace

int32_t PackPoiCode(int primary, int secondary)
{
    const uint32_t high = static_cast<uint32_t>(secondary + 1) << 16;
    const uint32_t low = static_cast<uint32_t>(primary + 1) & 0xFFFFu;
    return static_cast<int32_t>(high | low);
}

void SetPoiTableDirectory(IPoiTableDirectory* directory)
{
    g_directory = directory;
}

IPoiTableDirectory* GetPoiTableDirectory()
{
    return g_directory;
}

void POIVisibilityFilter::Parse(const QString& text)
{
    if (text == kDefault) {
        m_all = true;
        return;
    }
    if (text == kNone)
        return;
    IPoiTableDirectory* directory = GetPoiTableDirectory();
    for (const QString& part : text.split(kEntrySeparator)) {
        const QStringList fields = part.split(QLatin1Char('|'));
        if (fields.size() != 3 || directory == nullptr)
            continue;
        const PoiTableRef table = directory->FindTable(fields[0].toLatin1(), fields[1].toLatin1());
        if (table == nullptr)
            continue;
        QList<int32_t> codes;
        for (const QString& item : fields[2].split(QLatin1Char(','))) {
            bool ok = false;
            const uint32_t code = item.toUInt(&ok, 16);
            if (ok)
                codes.append(static_cast<int32_t>(code));
        }
        EntryOf(table).codes.append(codes);
    }
}

QString POIVisibilityFilter::ToText() const
{
    QStringList entries;
    IPoiTableDirectory* directory = GetPoiTableDirectory();
    for (const Entry& entry : m_entries) {
        QByteArray database;
        QByteArray table;
        if (directory != nullptr)
            directory->GetNames(entry.table, database, table);
        QStringList codes;
        for (int32_t code : entry.codes)
            codes.append(QStringLiteral("%1").arg(static_cast<uint32_t>(code), 8, 16, QLatin1Char('0')));
        entries.append(QStringLiteral("%1|%2|%3||")
                           .arg(QString::fromLatin1(database), QString::fromLatin1(table), codes.join(QLatin1Char(','))));
    }
    const QString text = entries.join(kEntrySeparator);
    return text.isEmpty() ? kNone : text;
}

POIVisibilityFilter::Entry& POIVisibilityFilter::EntryOf(PoiTableRef table)
{
    const int index = FindTable(table);
    if (index >= 0)
        return m_entries[static_cast<size_t>(index)];
    m_entries.push_back(Entry{table, {}});
    return m_entries.back();
}

void POIVisibilityFilter::AddCode(PoiTableRef table, int primary, int secondary)
{
    if (table == nullptr)
        return;
    EntryOf(table).codes.append(PackPoiCode(primary, secondary));
}

void POIVisibilityFilter::AddCodes(const QList<PoiCategoryCode>& codes)
{
    for (const PoiCategoryCode& code : codes)
        AddCode(code.table, code.primary, code.secondary);
}

bool POIVisibilityFilter::IsVisible(PoiTableRef table, int primary, int secondary) const
{
    if (m_all)
        return true;
    const int index = FindTable(table);
    return index >= 0 && m_entries[static_cast<size_t>(index)].codes.contains(PackPoiCode(primary, secondary));
}

bool POIVisibilityFilter::IsAnyVisible(const QList<PoiCategoryCode>& codes) const
{
    for (const PoiCategoryCode& code : codes) {
        if (IsVisible(code.table, code.primary, code.secondary))
            return true;
    }
    return false;
}

PoiTableRef POIVisibilityFilter::GetTable(int index) const
{
    return index >= 0 && index < GetTableCount() ? m_entries[static_cast<size_t>(index)].table : nullptr;
}

QList<int32_t> POIVisibilityFilter::GetCodes(int index) const
{
    return index >= 0 && index < GetTableCount() ? m_entries[static_cast<size_t>(index)].codes : QList<int32_t>{};
}

int POIVisibilityFilter::FindTable(PoiTableRef table) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].table == table)
            return static_cast<int>(i);
    }
    return -1;
}
