#include "MarineObjectItems.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace ns_PlaceSearch {

namespace {

const char* const kContext = "CMarineObjectItem";

// Chart data comes from another service: each text and list is cut before it becomes rich
// text that a screen lays out.
constexpr qsizetype kMaxChartText = 1024;
constexpr qsizetype kMaxChartEntries = 256;

QHash<QString, QString> BuildLabelTable()
{
    static const char* const rows[][2] = {
        {"objnam", QT_TRANSLATE_NOOP("CMarineObjectItem", "Name")},
        {"inform", QT_TRANSLATE_NOOP("CMarineObjectItem", "Information")},
        {"persta", QT_TRANSLATE_NOOP("CMarineObjectItem", "Starting period")},
        {"perend", QT_TRANSLATE_NOOP("CMarineObjectItem", "Ending period")},
        {"nation", QT_TRANSLATE_NOOP("CMarineObjectItem", "Country")},
        {"imgfil", QT_TRANSLATE_NOOP("CMarineObjectItem", "Image File")},
        {"catser", QT_TRANSLATE_NOOP("CMarineObjectItem", "Service")},
        {"catsub", QT_TRANSLATE_NOOP("CMarineObjectItem", "Sub service")},
        {"refnam", QT_TRANSLATE_NOOP("CMarineObjectItem", "Ref Name")},
        {"strnam", QT_TRANSLATE_NOOP("CMarineObjectItem", "Street")},
        {"zipcde", QT_TRANSLATE_NOOP("CMarineObjectItem", "Zip")},
        {"citynm", QT_TRANSLATE_NOOP("CMarineObjectItem", "City")},
        {"county", QT_TRANSLATE_NOOP("CMarineObjectItem", "County")},
        {"stanam", QT_TRANSLATE_NOOP("CMarineObjectItem", "State")},
        {"telnum", QT_TRANSLATE_NOOP("CMarineObjectItem", "Phone")},
        {"faxnum", QT_TRANSLATE_NOOP("CMarineObjectItem", "Fax")},
        {"celnum", QT_TRANSLATE_NOOP("CMarineObjectItem", "Cell")},
        {"frenum", QT_TRANSLATE_NOOP("CMarineObjectItem", "Tool free")},
        {"e_mail", QT_TRANSLATE_NOOP("CMarineObjectItem", "E-mail")},
        {"websit", QT_TRANSLATE_NOOP("CMarineObjectItem", "Web-site")},
        {"open_1", QT_TRANSLATE_NOOP("CMarineObjectItem", "Open period 1")},
        {"close1", QT_TRANSLATE_NOOP("CMarineObjectItem", "Close period 1")},
        {"open_2", QT_TRANSLATE_NOOP("CMarineObjectItem", "Open period 2")},
        {"close2", QT_TRANSLATE_NOOP("CMarineObjectItem", "Close period 2")},
        {"brands", QT_TRANSLATE_NOOP("CMarineObjectItem", "Brands")},
        {"prclst", QT_TRANSLATE_NOOP("CMarineObjectItem", "Price list")},
        {"cloday", QT_TRANSLATE_NOOP("CMarineObjectItem", "Closing day")},
    };
    QHash<QString, QString> table;
    for (const auto& row : rows)
        table.insert(QString::fromLatin1(row[0]), QCoreApplication::translate(kContext, row[1]));
    return table;
}

// Plain text for rich text: cut, then escaped.
QString Escaped(const QString& text)
{
    return text.left(kMaxChartText).toHtmlEscaped();
}

template <class T>
QList<T> Bounded(QList<T> list)
{
    if (list.size() > kMaxChartEntries)
        list.resize(kMaxChartEntries);
    return list;
}

void AddPortLines(IMarinePortInfo& port, QStringList& lines)
{
    const QList<MarineService> services = Bounded(port.GetServices());
    const QList<MarineDockageEntry> dockage = Bounded(port.GetDockage());
    const QString mainPort = port.GetMainPortName();
    const QStringList subports = Bounded(port.GetSubportNames());

    if (!mainPort.isEmpty()) {
        lines << QString();
        lines << QCoreApplication::translate(kContext, "<b>Main port:</b> %1").arg(Escaped(mainPort));
    }
    if (!subports.isEmpty()) {
        lines << QString() << QCoreApplication::translate(kContext, "<b>Subports:</b>");
        for (const QString& name : subports)
            lines << Escaped(name);
    }
    if (!services.isEmpty()) {
        lines << QString() << QCoreApplication::translate(kContext, "<b>Services:</b>");
        for (const MarineService& service : services) {
            lines << Escaped(service.name);
            for (const QString& sub : Bounded(service.subServices))
                lines << QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + Escaped(sub);
        }
    }
    if (!dockage.isEmpty()) {
        lines << QString() << QCoreApplication::translate(kContext, "<b>Dockage info:</b>");
        for (const MarineDockageEntry& entry : dockage) {
            QString label = MarineAttributeLabel(entry.code);
            if (label.isEmpty())
                label = entry.code;
            lines << QStringLiteral("<b>") + Escaped(label) + QStringLiteral(":</b> ") + Escaped(entry.value);
        }
    }
}

void AddAttributeLines(IMarineAttributes& attributes, QStringList& lines)
{
    QString text;
    if (attributes.GetFreeText(text))
        lines << QStringLiteral("<br>") + Escaped(text);
    QString information;
    if (attributes.GetAttribute(QStringLiteral("Information"), information))
        lines << QStringLiteral("<br><b>Information:&nbsp;</b>") + Escaped(information);
}

}  // namespace

QString MarineAttributeLabel(const QString& code)
{
    // Filled and translated once, on the first lookup.
    static const QHash<QString, QString> table = BuildLabelTable();
    return table.value(code);
}

QString BuildMarineDescription(IMarineChartObject& object)
{
    QStringList lines;
    if (const IMarineObjectDetails_Ptr details = object.GetDetails()) {
        if (const QSharedPointer<IMarinePortInfo> port = details->GetPortInfo())
            AddPortLines(*port, lines);
        if (const QSharedPointer<IMarineAttributes> attributes = details->GetAttributes())
            AddAttributeLines(*attributes, lines);
    }
    // One substitution pass: a "%2" inside a chart name stays as it is.
    return QStringLiteral("<b>Name:</b> %1<br><b>Category:</b> %2<br>%3")
        .arg(Escaped(object.GetName()), Escaped(object.GetCategoryName()), lines.join(QStringLiteral("<br>")));
}

CMarineObjectItem::CMarineObjectItem(const IMarineChartObject_Ptr& object) : m_object(object) {}

QString& CMarineObjectItem::GetName(QString& out)
{
    out = m_object ? m_object->GetName() : QString();
    return out;
}

QPixmap& CMarineObjectItem::GetIcon(QPixmap& out, int /*width*/, int /*height*/)
{
    out = m_object ? m_object->GetIcon() : QPixmap();
    return out;
}

void CMarineObjectItem::GetDescription(QString& out)
{
    out = m_object ? BuildMarineDescription(*m_object) : QString();
}

double CMarineObjectItem::GetLatitude()
{
    return m_object ? m_object->GetLatitude() : 0.0;
}

double CMarineObjectItem::GetLongitude()
{
    return m_object ? m_object->GetLongitude() : 0.0;
}

CPickedMarineObjectItem::CPickedMarineObjectItem(const IMarineChartObject_Ptr& object) : CMarineObjectItem(object)
{
    GetOrCreateSharedPositionProvider(m_provider);
}

CPickedMarineObjectItem::~CPickedMarineObjectItem() = default;

ISearchableMapObject_Ptr CreatePickedMarineObjectItem(const IMarineChartObject_Ptr& object)
{
    if (!object)
        return {};
    return ISearchableMapObject_Ptr(new CPickedMarineObjectItem(object));
}

}  // namespace ns_PlaceSearch
