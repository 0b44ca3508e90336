#include "AddressDetails.h"

#include "LanguageSortTable.h"
#include "TescaManager.h"

#include <QCoreApplication>

#include <atomic>
#include <utility>

namespace ns_PlaceSearch {

namespace {

// Tri-state: not read yet, off, on.
std::atomic<int> g_regionSwitch{-1};

QString Tr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

const char16_t* Units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

bool BeginsWith(const QString& text, const char16_t* prefix)
{
    return LanguageSortTable::CompareText(LanguageSortTable::Default(), Units(text), prefix) == 0;
}

bool SameText(const QString& text, const char16_t* other)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), Units(text), other) == 0;
}

QString Labelled(const QString& label, const QString& value)
{
    return QStringLiteral("<b>%1:</b> %2").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

void CloseParagraph(QStringList& lines)
{
    if (!lines.isEmpty() && !lines.last().isEmpty())
        lines.append(QString());
}

// Both sides of the street.
struct AddressSlots {
    QString zip[2], city[2], settlement[2], state[2], from[2], to[2];
    QString phone, address;
    QStringList extraNames, extraValues;
};

void Both(QString (&slot)[2], const QString& value)
{
    slot[0] = value;
    slot[1] = value;
}

void SortIntoSlots(const QString& name, const QString& value, AddressSlots& s)
{
    if (name == u"ZIP")
        Both(s.zip, value);
    else if (name == u"City")
        Both(s.city, value);
    else if (name == u"Settlement" || name == u"Settle")
        Both(s.settlement, value);
    else if (name == u"State")
        Both(s.state, value);
    else if (name == u"From Address")
        Both(s.from, value);
    else if (name == u"To Address")
        Both(s.to, value);
    else if (name == u"Left From")
        s.from[0] = value;
    else if (name == u"Left To")
        s.to[0] = value;
    else if (name == u"Right ZIP")
        s.zip[1] = value;
    else if (name == u"Right City")
        s.city[1] = value;
    else if (name == u"Right Settlement" || name == u"Right Settle")
        s.settlement[1] = value;
    else if (name == u"Right State")
        s.state[1] = value;
    else if (name == u"Right From")
        s.from[1] = value;
    else if (name == u"Right To")
        s.to[1] = value;
    else if (name == u"Left Scheme" || name == u"Left Schema" || name == u"Right Scheme" || name == u"Right Schema")
        return;
    else if (name == u"Phone")
        s.phone = value;
    else if (name == u"Address")
        s.address = value;
    else if (!name.isEmpty() && !value.isEmpty()) {
        s.extraNames.append(name);
        s.extraValues.append(value);
    }
}

void AppendAddressBlock(const AddressDetails& details, QStringList& lines)
{
    AddressSlots s;
    for (int i = 0; i < details.attributeNames.size(); ++i)
        SortIntoSlots(details.attributeNames.at(i), details.attributeValues.at(i), s);

    for (int side = 0; side < 2; ++side) {
        if (CompareHouseNumbers(s.from[side], s.to[side]) > 0)
            std::swap(s.from[side], s.to[side]);
    }

    QStringList numbers;
    for (int side = 0; side < 2; ++side) {
        if (IsHouseNumberSet(s.from[side]) || IsHouseNumberSet(s.to[side]))
            numbers << s.from[side] << s.to[side];
    }
    numbers.removeAll(QString());
    QString lowest, highest;
    if (!numbers.isEmpty()) {
        lowest = highest = numbers.first();
        for (const QString& n : std::as_const(numbers)) {
            if (CompareHouseNumbers(n, lowest) < 0)
                lowest = n;
            if (CompareHouseNumbers(n, highest) > 0)
                highest = n;
        }
    }

    QStringList labels, values;
    struct Part {
        const QString* sides;
        const char* plain;
        const char* left;
        const char* right;
    };
    const Part parts[] = {
        {s.zip, QT_TRANSLATE_NOOP("QObject", "ZIP"), QT_TRANSLATE_NOOP("QObject", "Left ZIP"),
         QT_TRANSLATE_NOOP("QObject", "Right ZIP")},
        {s.city, QT_TRANSLATE_NOOP("QObject", "City"), QT_TRANSLATE_NOOP("QObject", "Left City"),
         QT_TRANSLATE_NOOP("QObject", "Right City")},
        {s.settlement, QT_TRANSLATE_NOOP("QObject", "Settlement"), QT_TRANSLATE_NOOP("QObject", "Left Settlement"),
         QT_TRANSLATE_NOOP("QObject", "Right Settlement")},
        {s.state, QT_TRANSLATE_NOOP("QObject", "State"), QT_TRANSLATE_NOOP("QObject", "Left State"),
         QT_TRANSLATE_NOOP("QObject", "Right State")},
    };
    bool sidesDiffer = false;
    for (const Part& p : parts) {
        if (p.sides[0] == p.sides[1]) {
            AppendDetail(labels, values, Tr(p.plain), p.sides[0]);
        } else {
            AppendDetail(labels, values, Tr(p.left), p.sides[0]);
            AppendDetail(labels, values, Tr(p.right), p.sides[1]);
            sidesDiffer = true;
        }
    }
    if (sidesDiffer) {
        AppendHouseNumbers(labels, values, s.from[0], s.to[0], 1);
        AppendHouseNumbers(labels, values, s.from[1], s.to[1], 2);
    } else if (!numbers.isEmpty()) {
        AppendHouseNumbers(labels, values, lowest, highest, 0);
    }
    AppendDetail(labels, values, Tr(QT_TRANSLATE_NOOP("QObject", "Address")), s.address);
    AppendDetail(labels, values, Tr(QT_TRANSLATE_NOOP("QObject", "Phone")), s.phone);
    labels += s.extraNames;
    values += s.extraValues;

    for (int i = 0; i < labels.size(); ++i) {
        const QString& label = labels.at(i);
        const QString& value = values.at(i);
        if (BeginsWith(label, u"@@")) {
            QString heading = label;
            heading.remove(QLatin1Char('@'));
            lines.append(QStringLiteral("<big><u>%1</u></big>").arg(heading.toHtmlEscaped()));
        } else if (SameText(label, u"MEDIA") || value.isEmpty()) {
            continue;
        } else if (BeginsWith(label, u"NONAME")) {
            lines.append(QStringLiteral(" %1").arg(value.toHtmlEscaped()));
        } else {
            lines.append(Labelled(label, value));
        }
    }
}

}  // namespace

bool IsHouseNumberSet(const QString& text)
{
    return !text.isEmpty() && text != u"0";
}

void SplitHouseNumber(const QString& text, int& number, QString& rest)
{
    number = 0;
    int i = 0;
    // Unsigned so that a long run of digits wraps instead of overflowing.
    unsigned value = 0;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        value = value * 10u + static_cast<unsigned>(text.at(i).unicode() - u'0');
        ++i;
    }
    number = static_cast<int>(value);
    rest = text.size() - i >= 2 ? text.mid(i) : QString();
}

int CompareHouseNumbers(const QString& a, const QString& b)
{
    int numberA = 0, numberB = 0;
    QString restA, restB;
    SplitHouseNumber(a, numberA, restA);
    SplitHouseNumber(b, numberB, restB);
    if (numberA != numberB)
        return numberA < numberB ? -1 : 1;
    return LanguageSortTable::Compare(LanguageSortTable::Default(), Units(restA), Units(restB));
}

void AppendDetail(QStringList& labels, QStringList& values, const QString& label, const QString& value)
{
    if (value.isEmpty())
        return;
    labels.append(label);
    values.append(value);
}

void AppendHouseNumbers(QStringList& labels, QStringList& values, const QString& from, const QString& to, int side)
{
    if (side < 0 || side > 2)
        return;
    if (from != to) {
        static const char* const kRanges[] = {QT_TRANSLATE_NOOP("QObject", "Addresses"),
                                              QT_TRANSLATE_NOOP("QObject", "Left Addresses"),
                                              QT_TRANSLATE_NOOP("QObject", "Right Addresses")};
        const QString start = IsHouseNumberSet(from) ? from : QStringLiteral("?");
        labels.append(Tr(kRanges[side]));
        values.append(IsHouseNumberSet(to) ? QStringLiteral("%1 - %2").arg(start, to)
                                           : QStringLiteral("%1 - ?").arg(start));
    } else if (IsHouseNumberSet(from)) {
        static const char* const kSingles[] = {QT_TRANSLATE_NOOP("QObject", "Address"),
                                               QT_TRANSLATE_NOOP("QObject", "Left Address"),
                                               QT_TRANSLATE_NOOP("QObject", "Right Address")};
        labels.append(Tr(kSingles[side]));
        values.append(from);
    }
}

bool IsRegionSwitchOn()
{
    int on = g_regionSwitch.load();
    if (on < 0) {
        const char* value = TescaManager::GetIniString("SPECIAL_ABILITY", "ShowRegionsInPlaceSearch");
        on = value != nullptr && value[0] == '1' ? 1 : 0;
        g_regionSwitch.store(on);
    }
    return on == 1;
}

void ForgetRegionSwitch()
{
    g_regionSwitch.store(-1);
}

QString FormatAddressDetails(const AddressDetails& details)
{
    QStringList lines;
    lines.append(Labelled(Tr(QT_TRANSLATE_NOOP("QObject", "Name")), details.name));
    if (details.hasCategory) {
        if (!details.category.isEmpty())
            lines.append(Labelled(Tr(QT_TRANSLATE_NOOP("QObject", "Category")), details.category));
        if (!details.subcategory.isEmpty() && !BeginsWith(details.subcategory, u"NOSUB"))
            lines.append(Labelled(Tr(QT_TRANSLATE_NOOP("QObject", "Subcategory")), details.subcategory));
    } else if (!details.group.isEmpty()) {
        lines.append(Labelled(Tr(QT_TRANSLATE_NOOP("QObject", "Group")), details.group));
    }
    CloseParagraph(lines);
    if (details.attributeNames.size() == details.attributeValues.size())
        AppendAddressBlock(details, lines);
    CloseParagraph(lines);
    if (IsRegionSwitchOn() && !details.region.isEmpty())
        lines.append(Labelled(Tr(QT_TRANSLATE_NOOP("QObject", "Region")), details.region));
    CloseParagraph(lines);
    if (!details.extraTexts.isEmpty()) {
        QStringList escaped;
        for (const QString& text : details.extraTexts)
            escaped.append(text.toHtmlEscaped());
        lines.append(escaped.join(QStringLiteral("<br><br>")));
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("<br>"));
}

QString GetAddressDetailsAttribute(const AddressDetails& details, const QString& name)
{
    for (int i = 0; i < details.attributeNames.size(); ++i) {
        if (SameText(details.attributeNames.at(i), Units(name)))
            return i < details.attributeValues.size() ? details.attributeValues.at(i) : QString();
    }
    return QString();
}

int GetAttachmentKind(const QString& typeText)
{
    if (typeText.compare(QLatin1String("TXT"), Qt::CaseInsensitive) == 0)
        return kTextAttachment;
    if (typeText.compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0)
        return kPictureAttachment;
    return kOtherAttachment;
}

QString AttachmentText(const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return QString();
    return QString::fromLatin1(static_cast<const char*>(data), size);
}

}  // namespace ns_PlaceSearch
