// The description text of a place: the record that collects its name, category, address
// attributes and free texts, and the formatter that turns it into the rich text the detail
// screens show. Every text that comes from the map or the place database is escaped, so only
// the formatter's own <b>, <big>, <u> and <br> ever act as markup.
#pragma once

#include <QString>
#include <QStringList>

namespace ns_PlaceSearch {

struct AddressDetails {
    QString region;
    QString name;
    QString category;
    QString subcategory;
    QString group;
    // Category and subcategory when true, the group when false; every filler sets it.
    bool hasCategory = false;
    QStringList attributeNames;
    QStringList attributeValues;
    // Shown last, e.g. the contents of attached text files; plain text.
    QStringList extraTexts;
};

// The whole description, lines joined by "<br>"; never ends in "<br>".
QString FormatAddressDetails(const AddressDetails& details);

// The house-number range (from, to) as at most one pair: side 0 both sides, 1 left, 2 right.
void AppendHouseNumbers(QStringList& labels, QStringList& values, const QString& from, const QString& to, int side);
// Only when the value is not empty.
void AppendDetail(QStringList& labels, QStringList& values, const QString& label, const QString& value);

// False for "" and "0".
bool IsHouseNumberSet(const QString& text);
// The leading decimal number, and the rest only when at least two characters follow it.
void SplitHouseNumber(const QString& text, int& number, QString& rest);
// -1, 0 or 1: by number, then by rest in the language order.
int CompareHouseNumbers(const QString& a, const QString& b);

// The value of the first attribute of that name in the language order; a null text when none.
QString GetAddressDetailsAttribute(const AddressDetails& details, const QString& name);

// The region line's switch ([SPECIAL_ABILITY] ShowRegionsInPlaceSearch), read at the first
// formatting and kept; forgetting it makes the next formatting read it again (tests).
bool IsRegionSwitchOn();
void ForgetRegionSwitch();

// Attachment kinds by type text, case-insensitive: "TXT" 0, "JPG" 1, anything else 4.
constexpr int kTextAttachment = 0;
constexpr int kPictureAttachment = 1;
constexpr int kOtherAttachment = 4;
constexpr int kAttachmentListCount = 4;
int GetAttachmentKind(const QString& typeText);
// The bytes of an attached text file as text, one character per byte (Latin-1); empty for
// null data or a size of 0 or less. Plain text: escape it before it joins rich text.
QString AttachmentText(const void* data, int size);

}  // namespace ns_PlaceSearch
