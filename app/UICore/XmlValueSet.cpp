#include "XmlValueSet.h"

#include "XmlTextWriter.h"
#include "cvnXml.h"

#include <expat.h>

#include <climits>
#include <string>

namespace {

// Path texts are walked through a copy of at most this many characters (longer ones are
// copied whole).
constexpr qsizetype kPathReserve = 256;
constexpr int kWriteIndent = 3;

bool Empty(const char16_t* text)
{
    return text == nullptr || text[0] == 0;
}

QString Text(const char16_t* text)
{
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

std::u16string Wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

}  // namespace

struct XmlValueSet::ParseState {
    XML_Parser parser = nullptr;
    uint32_t requested = 0;
    QString path;
    int textTarget = -1;

    ParseState() : parser(XML_ParserCreate(nullptr)) { path.reserve(kPathReserve); }
    ~ParseState()
    {
        if (parser != nullptr)
            XML_ParserFree(parser);
    }
    ParseState(const ParseState&) = delete;
    ParseState& operator=(const ParseState&) = delete;
};

struct XmlValueSetHandlers {
    static void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes)
    {
        auto* set = static_cast<XmlValueSet*>(user);
        XmlValueSet::ParseState& state = *set->m_state;
        ++set->m_elementEvents;
        const QString element = QString::fromUtf8(name);
        if (!state.path.isEmpty()) {
            state.path += u';';
            state.path += element;
        } else if (set->m_values[0].isEmpty()) {
            set->m_values[0] = element;
            if (element != Text(set->m_table[0].path)) {
                XML_StopParser(state.parser, XML_FALSE);
                return;
            }
        } else {
            state.path += element;
        }
        for (uint32_t i = 1; i < set->m_count; ++i) {
            const uint32_t bit = 1u << (i - 1);
            if ((state.requested & bit) == 0 || (set->m_present & bit) != 0 || !set->Matches(i, state.path))
                continue;
            const char16_t* attribute = set->m_table[i].attribute;
            if (!Empty(attribute)) {
                const QString wanted = Text(attribute);
                for (const XML_Char** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
                    if (QString::fromUtf8(a[0]) == wanted) {
                        set->m_present |= bit;
                        const QString value = QString::fromUtf8(a[1]);
                        if (!value.isEmpty())
                            set->m_values[static_cast<qsizetype>(i)] = value;
                        break;
                    }
                }
            } else {
                state.textTarget = static_cast<int>(i);
                set->m_present |= bit;
                if (attributes == nullptr || attributes[0] == nullptr)
                    break;
            }
        }
    }

    static void XMLCALL End(void* user, const XML_Char* name)
    {
        auto* set = static_cast<XmlValueSet*>(user);
        XmlValueSet::ParseState& state = *set->m_state;
        ++set->m_elementEvents;
        if ((set->m_present & state.requested) == state.requested) {
            XML_StopParser(state.parser, XML_FALSE);
            return;
        }
        // The name and the ";" before it.
        state.path.chop(QString::fromUtf8(name).size() + 1);
        state.textTarget = -1;
    }

    static void XMLCALL Characters(void* user, const XML_Char* text, int length)
    {
        auto* set = static_cast<XmlValueSet*>(user);
        const int target = set->m_state->textTarget;
        if (target >= 0 && static_cast<uint32_t>(target) < set->m_count)
            set->m_values[target] += QString::fromUtf8(text, length);
    }
};

XmlValueSet::XmlValueSet(const XmlValueEntry* table, uint32_t count, bool keepParser) : m_table(table), m_count(count)
{
    if (!IsValid())
        return;
    m_count = std::min(m_count, kMaxCount);
    m_values.resize(m_count);
    if (keepParser)
        m_state = std::make_unique<ParseState>();
}

XmlValueSet::~XmlValueSet() = default;

bool XmlValueSet::IsValid() const
{
    return m_table != nullptr && m_count != 0 && !Empty(m_table[0].path);
}

bool XmlValueSet::SetTable(const XmlValueEntry* table, uint32_t count)
{
    if (table == m_table && count == m_count)
        return true;
    if (table == nullptr || count == 0 || Empty(table[0].path))
        return false;
    m_table = table;
    m_count = std::min(count, kMaxCount);
    if (m_count != static_cast<uint32_t>(m_values.size())) {
        m_values.resize(m_count);
        // Bits of values the table no longer has.
        if (m_count - 1 < 32)
            m_present &= (1u << (m_count - 1)) - 1;
    }
    return true;
}

uint32_t XmlValueSet::DefinedBits() const
{
    const uint32_t values = m_count == 0 ? 0 : m_count - 1;
    return values >= 32 ? 0xFFFFFFFFu : (1u << values) - 1;
}

QString XmlValueSet::GetValue(uint32_t mask) const
{
    const uint32_t i = mask == 0 ? 0 : 1 + static_cast<uint32_t>(__builtin_ctz(mask));
    return i < m_count && i < static_cast<uint32_t>(m_values.size()) ? m_values[i] : QString();
}

bool XmlValueSet::SetValue(uint32_t mask, const QString& text)
{
    const uint32_t i = mask == 0 ? 0 : 1 + static_cast<uint32_t>(__builtin_ctz(mask));
    if (i >= m_count || i >= static_cast<uint32_t>(m_values.size()))
        return false;
    if (i != 0)
        m_present |= 1u << (i - 1);
    m_values[i] = text;
    return true;
}

uint32_t XmlValueSet::ClearValues(uint32_t mask)
{
    if (!m_values.isEmpty())
        m_values[0].clear();
    if (m_present != 0 && mask != 0) {
        for (uint32_t i = 1; i < m_count && i < static_cast<uint32_t>(m_values.size()); ++i) {
            const uint32_t bit = 1u << (i - 1);
            if (mask & bit) {
                m_values[i].clear();
                m_present &= ~bit;
            }
        }
    }
    return m_present;
}

bool XmlValueSet::Matches(uint32_t index, const QString& path) const
{
    const char16_t* own = m_table[index].path;
    if (Empty(own))
        return path.isEmpty();
    return path == Text(own);
}

uint32_t XmlValueSet::Read(const QByteArray& bytes, uint32_t mask, bool keepParser)
{
    m_elementEvents = 0;
    if (!IsValid() || bytes.isEmpty() || bytes.size() > INT_MAX)
        return 0;
    mask &= DefinedBits();
    if (mask == 0)
        return 0;
    if (!m_values[0].isEmpty())
        ClearValues(mask);
    if (!m_state)
        m_state = std::make_unique<ParseState>();
    if (m_state->parser == nullptr) {
        m_state.reset();
        return 0;
    }
    XML_Parser parser = m_state->parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &XmlValueSetHandlers::Start, &XmlValueSetHandlers::End);
    XML_SetCharacterDataHandler(parser, &XmlValueSetHandlers::Characters);
    m_state->requested = mask;
    XML_Parse(parser, bytes.constData(), static_cast<int>(bytes.size()), XML_TRUE);
    const uint32_t result = m_present & mask;
    if (keepParser) {
        m_state->path.clear();
        m_state->requested = 0;
        m_state->textTarget = -1;
        XML_ParserReset(parser, nullptr);
    } else {
        m_state.reset();
    }
    return result;
}

cvnXmlDocument* XmlValueSet::BuildDocument(const QByteArray& bytes, uint32_t& mask)
{
    if (mask == 0 || !IsValid()) {
        mask = 0;
        return nullptr;
    }
    cvnXmlDocument* document = bytes.isEmpty() ? nullptr : XmlParseDocument(bytes);
    if (document == nullptr)
        document = cvnXmlDocument_New();
    if (document == nullptr) {
        mask = 0;
        return nullptr;
    }
    cvnXmlElement* root = cvnXmlDocument_GetRoot(document);
    if (root == nullptr)
        root = cvnXmlDocument_CreateRoot(document, m_table[0].path);
    uint32_t written = 0;
    if (root != nullptr && m_count >= 2 && Text(cvnXmlElement_GetName(root)) == Text(m_table[0].path)) {
        for (uint32_t i = 1; i < m_count; ++i) {
            const uint32_t bit = 1u << (i - 1);
            if ((mask & bit) == 0)
                continue;
            cvnXmlElement* target = root;
            if (!Empty(m_table[i].path)) {
                const QStringList names = Text(m_table[i].path).split(u';');
                for (const QString& name : names) {
                    const std::u16string wide = Wide(name);
                    cvnXmlElement* child = cvnXmlElement_FindChild(target, wide.c_str());
                    if (child == nullptr)
                        child = cvnXmlElement_AddChild(target, wide.c_str());
                    target = child;
                    if (target == nullptr)
                        break;
                }
            }
            if (target == nullptr)
                break;
            const std::u16string value = Wide(m_values[i]);
            if (!Empty(m_table[i].attribute)) {
                // The tree replaces an attribute of the same name: two would not be well-formed.
                if (cvnXmlElement_AddAttribute(target, m_table[i].attribute, value.c_str()) == nullptr)
                    break;
            } else if (cvnXmlElement_SetText(target, value.c_str()) != 1) {
                break;
            }
            written |= bit;
        }
    }
    mask = written;
    if (written == 0) {
        cvnXmlDocument_Free(document);
        return nullptr;
    }
    return document;
}

uint32_t XmlValueSet::Write(QByteArray& bytes, uint32_t& mask, bool withDeclaration, int encoding)
{
    if (mask == 0 || !IsValid())
        return 0;
    cvnXmlDocument* document = BuildDocument(bytes, mask);
    if (document == nullptr)
        return 0;
    const uint32_t written = mask;
    QByteArray out;
    XmlWriteDocument(out, document, withDeclaration, encoding, kWriteIndent);
    cvnXmlDocument_Free(document);
    if (out.isEmpty())
        return 0;
    bytes = out;
    return written;
}
