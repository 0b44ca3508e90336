// The feature-text object of a map session: a feature reader of its own over the session's
// layer data, with the attribute table and the layer data record whose decoder the texts go
// through. It belongs to the session's thread.
#pragma once

#include <cstdint>
#include <memory>

class CAttributeTable;
class CFeatureReader;
class CMapSet;
class IAttributeValueDecoder;
class IFeatureTables;

class CFeatureTextBase {
public:
    virtual ~CFeatureTextBase() = default;
};

class CFeatureText final : public CFeatureTextBase {
public:
    static constexpr uint8_t kNoKind = 255;

    // table and dataRecord may be null; tables are the layer tables the reader reads through.
    CFeatureText(CMapSet& session, const CAttributeTable* table, IAttributeValueDecoder* dataRecord,
                 IFeatureTables* tables = nullptr);
    ~CFeatureText() override;
    CFeatureText(const CFeatureText&) = delete;
    CFeatureText& operator=(const CFeatureText&) = delete;

    // False when the reader could not be made.
    bool IsValid() const { return m_reader != nullptr; }
    CFeatureReader* Reader() const { return m_reader.get(); }
    CMapSet& Session() const { return m_session; }
    const CAttributeTable* Table() const { return m_table; }
    IAttributeValueDecoder* DataRecord() const { return m_dataRecord; }
    uint8_t Kind() const { return m_kind; }

private:
    CMapSet& m_session;
    const CAttributeTable* m_table;
    IAttributeValueDecoder* m_dataRecord;
    std::unique_ptr<CFeatureReader> m_reader;
    uint8_t m_kind = kNoKind;
};
