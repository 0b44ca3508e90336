// A fixed list of values at element paths of a small XML text. Reading streams the text
// through expat and stops at the end of the first element after which every requested value
// is known; writing merges the values into the tree of the existing text (or a new one) and
// writes it back with three spaces of indentation.
//
// The table (borrowed) holds pairs (element path, attribute name). Entry 0 names the root
// element. Entry i (1 <= i < count) is value i, bit i - 1 of a mask: its path is the names
// of the elements below the root joined by ";" ("wpt;ele"), null or empty for the root
// itself; its attribute is null or empty when the value is the element's text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

struct cvnXmlDocument;

struct XmlValueEntry {
    const char16_t* path;
    const char16_t* attribute;
};

class XmlValueSet {
public:
    // The root entry and 32 values.
    static constexpr uint32_t kMaxCount = 33;

    // With keepParser the expat parser is made now and reset after each read instead of
    // being made again.
    XmlValueSet(const XmlValueEntry* table, uint32_t count, bool keepParser);
    ~XmlValueSet();
    XmlValueSet(const XmlValueSet&) = delete;
    XmlValueSet& operator=(const XmlValueSet&) = delete;

    // A table, a count other than 0 and a root name that is not empty.
    bool IsValid() const;
    bool SetTable(const XmlValueEntry* table, uint32_t count);
    uint32_t GetCount() const { return m_count; }

    // The value of the mask's lowest set bit; mask 0 is value 0 (the root name the last
    // read saw). Null past the table.
    QString GetValue(uint32_t mask) const;
    bool SetValue(uint32_t mask, const QString& text);
    // Clears value 0 and the masked values; the remaining present mask.
    uint32_t ClearValues(uint32_t mask);
    uint32_t GetPresentMask() const { return m_present; }

    // The requested values found in the text. A foreign root gives 0; malformed text keeps
    // what was found before the error.
    uint32_t Read(const QByteArray& bytes, uint32_t mask, bool keepParser);
    // Merges the masked values into the text (an attribute the element has is replaced):
    // mask and the result become the bits written, 0 when nothing was written (the bytes stay
    // as they were).
    uint32_t Write(QByteArray& bytes, uint32_t& mask, bool withDeclaration, int encoding);
    // Write's tree before it is serialised (the caller frees it); mask becomes the bits
    // written; null when nothing was written.
    cvnXmlDocument* BuildDocument(const QByteArray& bytes, uint32_t& mask);

    // Start and end handler calls of the last read: how far it went before stopping.
    uint32_t LastReadElementEvents() const { return m_elementEvents; }

    struct ParseState;

private:
    bool Matches(uint32_t index, const QString& path) const;
    uint32_t DefinedBits() const;

    const XmlValueEntry* m_table = nullptr;
    uint32_t m_count = 0;
    uint32_t m_present = 0;
    QVector<QString> m_values;
    std::unique_ptr<ParseState> m_state;
    uint32_t m_elementEvents = 0;

    friend struct XmlValueSetHandlers;
};
