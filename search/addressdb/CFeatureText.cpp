#include "CFeatureText.h"

#include "CFeatureReader.h"
#include "CMapSet.h"

#include <new>

CFeatureText::CFeatureText(CMapSet& session, const CAttributeTable* table, IAttributeValueDecoder* dataRecord,
                           IFeatureTables* tables)
    : m_session(session),
      m_table(table),
      m_dataRecord(dataRecord),
      m_reader(new (std::nothrow) CFeatureReader(session.GetLayerData(), tables))
{
}

CFeatureText::~CFeatureText() = default;
