// The record through which a stored text is read and edited: a field set bound to one of the
// record schemas, fields addressed by mask bits, and a modified flag that the owners look at
// before they save. Plus what every record needs of a stored text: its encoding, its GPX
// version and the fixed namespace texts written into GPX.
//
// Stored texts are byte arrays: FF FE starts UTF-16 little-endian, FE FF (big-endian) is not
// read, anything else is 8-bit UTF-8.
#pragma once

#include "UgdsRecordSchemas.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class IUgdsXmlRecord {
public:
    virtual ~IUgdsXmlRecord() = default;
    virtual int GetRecordType() const = 0;
    virtual int GetGpxForm() const = 0;
    virtual uint32_t GetSetMask() const = 0;
    virtual QString GetValue(uint32_t mask) const = 0;
    virtual int SetValue(uint32_t mask, const QString& text) = 0;
    virtual uint32_t ClearValues(uint32_t mask) = 0;
    virtual uint32_t Parse(const QByteArray& bytes, uint32_t mask) = 0;
    // skipLogs: the store's write option; only the geocache record looks at it.
    virtual uint32_t Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8,
                           bool skipLogs) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
};

class UgdsXmlRecord : public IUgdsXmlRecord {
public:
    // A type and form without a schema leave the record without a field set (IsValid false);
    // its creator drops it.
    UgdsXmlRecord(int recordType, int gpxForm);
    ~UgdsXmlRecord() override;
    UgdsXmlRecord(const UgdsXmlRecord&) = delete;
    UgdsXmlRecord& operator=(const UgdsXmlRecord&) = delete;

    bool IsValid() const { return m_fields != nullptr; }
    UgdsRecordFieldSet* FieldSet() const { return m_fields.get(); }

    int GetRecordType() const override;
    int GetGpxForm() const override;
    uint32_t GetSetMask() const override;
    QString GetValue(uint32_t mask) const override;
    int SetValue(uint32_t mask, const QString& text) override;
    uint32_t ClearValues(uint32_t mask) override;
    uint32_t Parse(const QByteArray& bytes, uint32_t mask) override;
    uint32_t Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool skipLogs) override;
    bool IsModified() const override { return m_modified; }
    void SetModified(bool modified) override { m_modified = modified; }

    // The field set's own write, whatever a derived record adds.
    uint32_t BaseWrite(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8);

private:
    std::unique_ptr<UgdsRecordFieldSet> m_fields;
    bool m_modified = false;
};

// 2 for FF FE, 1 for 8-bit, 0 for FE FF or at most 3 bytes.
int GetTextEncoding(const QByteArray& bytes);
inline constexpr int kTextEncodingUtf8 = 1;
inline constexpr int kTextEncodingUtf16 = 2;
// (major << 16) | minor of the version attribute of the gpx element, or 0.
uint32_t GetGpxVersion(const QByteArray& bytes);
// 1 for GPX 1.0, 2 for GPX 1.1, 0 otherwise; only the types with a GPX layout (1, 2, 7, 9, 15).
int GpxFormOfText(int recordType, const QByteArray& bytes);

// The fixed texts of the GPX files; each is built once and safe to read from any thread.
QString XmlSchemaNamespace();
QString XmlSchemaInstanceNamespace();
QString Gpx11Namespace();
QString CvnExtNamespace();
QString GroundspeakCacheNamespace();
QString GpxCreatorText();
QString CvnExtSchemaLocation();
QString GpxSchemaLocation();

// The extension namespace as 8-bit text, for code on store threads.
inline constexpr char kCvnExtNamespaceText[] = "http://www.corvana.com/cvnext/0/2";
