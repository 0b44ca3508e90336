#include "CStreetRecordCache.h"

#include "CDbSearchCursor.h"

bool CStreetRecordCache::SetRecord(int32_t record, uint32_t flags)
{
    if (record != m_values.record || record == -1) {
        m_flags = 0;
        m_name[0] = '\0';
        m_values = CStreetRecordValues{};
        m_values.record = record;
    }
    if (record == -1 || m_table == nullptr || record < 1 ||
        static_cast<uint32_t>(record) > m_table->GetRecordCount()) {
        return false;
    }
    return Load(flags);
}

bool CStreetRecordCache::Load(uint32_t flags)
{
    if (m_table == nullptr || m_values.record < 1) {
        return false;
    }
    const auto record = static_cast<uint32_t>(m_values.record);
    if ((flags & kRecord) != 0 && !Has(kRecord)) {
        CSearchSource source;
        if (!m_table->ReadPositionRecord(record, &source)) {
            return false;
        }
        m_values.nameId = source.nameId;
        m_values.fourth = -1;
        m_flags |= kRecord;
    }
    if ((flags & kZipRef) != 0 && !Has(kZipRef)) {
        uint32_t zip = 0;
        uint32_t rangePlace = 0;
        int flag = 0;
        if (!m_table->GetZipLinkValue(record, &zip, &rangePlace, &flag)) {
            return false;
        }
        m_values.zipRef = static_cast<int32_t>(zip);
        m_flags |= kZipRef;
    }
    if ((flags & kPlace) != 0 && !Has(kPlace)) {
        if (!m_table->ReadPlaceFields(record, &m_place, nullptr)) {
            return false;
        }
        m_flags |= kPlace;
    }
    if ((flags & (kName | kParts)) != 0 && !Has(kName)) {
        if (!Has(kRecord) && !Load(kRecord)) {
            m_flags |= kFailed;
            return false;
        }
        // Raw names: the parts lie behind their markup.
        if (!m_table->ReadFieldText(m_values.nameId, m_name, sizeof m_name, 0)) {
            // The parts depend on the name: a caller that asked for them alone must see them
            // missing.
            if ((flags & kName) == 0) {
                m_flags |= kFailed;
            }
            return false;
        }
        m_flags |= kName;
    }
    if ((flags & kParts) != 0 && !Has(kParts)) {
        SplitNameMarkup(m_name, &m_parts, m_display);
        m_flags |= kParts;
    }
    return true;
}

void CStreetRecordCache::Need(uint32_t flags)
{
    if (!Has(flags) && !Load(flags)) {
        m_flags |= kFailed;
    }
}

uint32_t CStreetRecordCache::GetNameId()
{
    Need(kRecord);
    return m_values.nameId;
}

const CStreetRecordValues& CStreetRecordCache::GetValues()
{
    Need(kRecord);
    return m_values;
}

int32_t CStreetRecordCache::GetPlaceRef()
{
    Need(kZipRef);
    return m_values.zipRef;
}

const CZipPlaceFields& CStreetRecordCache::GetPlaceFields()
{
    Need(kPlace);
    return m_place;
}

const CStreetNameParts& CStreetRecordCache::GetNameParts()
{
    Need(kParts);
    return m_parts;
}

const char* CStreetRecordCache::GetDisplayName()
{
    Need(kParts);
    return m_display;
}

const char* CStreetRecordCache::GetNameText()
{
    Need(kName);
    return m_name;
}
