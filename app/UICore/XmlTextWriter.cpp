#include "XmlTextWriter.h"

#include <QString>

namespace {

// The text writer reserves this much up front: most records fit.
constexpr qsizetype kReservedCharacters = 16384;

QString Text(const char16_t* text)
{
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

void AppendEscaped(QString& out, const char16_t* text)
{
    if (text == nullptr)
        return;
    for (const char16_t* c = text; *c != 0; ++c) {
        switch (*c) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&apos;"); break;
        default: out += QChar(*c); break;
        }
    }
}

bool HasText(const cvnXmlElement* element)
{
    return element->text != nullptr && element->text[0] != 0;
}

void Spaces(QString& out, int indent, int depth)
{
    if (indent > 0)
        out += QString(static_cast<qsizetype>(indent) * depth, u' ');
}

void LineBreak(QString& out, int indent)
{
    if (indent >= 0)
        out += u'\n';
}

void WriteElement(QString& out, const cvnXmlElement* element, bool top, int indent, int depth)
{
    Spaces(out, indent, depth);
    out += u'<';
    out += Text(element->name);
    for (const cvnXmlAttribute* a = element->firstAttribute; a != nullptr; a = a->next) {
        out += u' ';
        out += Text(a->name);
        out += QLatin1String("=\"");
        AppendEscaped(out, a->value);
        out += u'"';
    }
    const bool hasChildren = element->firstChild != nullptr;
    if (!HasText(element) && !hasChildren && !top) {
        out += QLatin1String("/>");
        LineBreak(out, indent);
        return;
    }
    out += u'>';
    if (hasChildren)
        LineBreak(out, indent);
    for (const cvnXmlElement* child = element->firstChild; child != nullptr; child = child->nextSibling)
        WriteElement(out, child, false, indent, depth + 1);
    if (HasText(element))
        AppendEscaped(out, element->text);
    else
        Spaces(out, indent, depth);
    out += QLatin1String("</");
    out += Text(element->name);
    out += u'>';
    LineBreak(out, indent);
}

}  // namespace

void XmlWriteElement(QByteArray& out, const cvnXmlElement* element, bool withDeclaration, int encoding, int indent)
{
    out.clear();
    if (element == nullptr)
        return;
    const bool utf16 = encoding == kXmlEncodingUtf16;
    QString text;
    text.reserve(kReservedCharacters);
    if (withDeclaration) {
        text += utf16 ? QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")
                      : QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        LineBreak(text, indent);
    }
    WriteElement(text, element, true, indent, 0);
    if (!utf16) {
        out = text.toUtf8();
        return;
    }
    out.reserve(2 + text.size() * 2);
    out.append(static_cast<char>(0xFF));
    out.append(static_cast<char>(0xFE));
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
}

void XmlWriteDocument(QByteArray& out, const cvnXmlDocument* document, bool withDeclaration, int encoding, int indent)
{
    out.clear();
    if (document == nullptr)
        return;
    if (encoding == 0 && document->encoding != nullptr) {
        const QString named = Text(document->encoding);
        if (named.compare(QLatin1String("UTF-16"), Qt::CaseInsensitive) == 0)
            encoding = kXmlEncodingUtf16;
        else if (named.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
            encoding = kXmlEncodingUtf8;
    }
    XmlWriteElement(out, document->root, withDeclaration, encoding, indent);
}

cvnXmlDocument* XmlParseDocument(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    cvnXmlParser* parser = cvnXmlParser_New();
    if (parser == nullptr)
        return nullptr;
    cvnXmlParser_SetOption(parser, 0);
    const int32_t parsed = cvnXmlParser_Parse(parser, bytes.constData(), static_cast<size_t>(bytes.size()));
    cvnXmlDocument* document = cvnXmlParser_GetDocument(parser);
    cvnXmlParser_Free(parser);
    if (parsed != 1) {
        cvnXmlDocument_Free(document);
        return nullptr;
    }
    return document;
}
