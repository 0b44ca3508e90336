#include "KeyboardKeys.h"

#include <QCoreApplication>
#include <QFont>
#include <QPixmap>
#include <QSize>

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches (the font cache
// first) keep copies past the widgets, and a literal's characters would go with the library.

namespace cvnKeyboards {

QFont MakeFont(const KeyFont& wanted)
{
    QFont font;
    if (wanted.family)
        font.setFamily(QString::fromLatin1(wanted.family));
    font.setPointSize(wanted.pointSize);
    if (wanted.bold)
        font.setBold(true);
    return font;
}

cvnKeyButton* BuildKey(const KeyRecord& record, QWidget* parent)
{
    auto* key = new cvnKeyButton(parent);
    key->setObjectName(QString::fromUtf8(record.name));
    if (record.minimumWidth > 0)
        key->setMinimumSize(QSize(record.minimumWidth, 0));
    if (record.keyCode == Qt::Key_Shift)
        key->setCheckable(true);
    if (record.font.pointSize > 0)
        key->setFont(MakeFont(record.font));
    if (record.strings == Strings::Letters || record.strings == Strings::LettersLowerBaseTranslated)
        key->setText(QString::fromUtf8(record.text));
    key->setButtonType(record.type);
    if (record.faces) {
        key->setNormalBmp(QPixmap(QString::fromLatin1(record.faces->normal)));
        key->setFocusedBmp(QPixmap(QString::fromLatin1(record.faces->focused)));
        key->setPressedBmp(QPixmap(QString::fromLatin1(record.faces->pressed)));
        if (record.faces->toggled)
            key->setToggledBmp(QPixmap(QString::fromLatin1(record.faces->toggled)));
    }
    switch (record.strings) {
    case Strings::Variants:
        key->setKeyStringUpper(QString::fromUtf8(record.upper));
        key->setKeyStringLower(QString::fromUtf8(record.lower));
        break;
    case Strings::Fixed:
    case Strings::Blank:
    case Strings::Letters:
        key->setKeyStringUpper(QString::fromUtf8(record.upper));
        key->setKeyStringLower(QString::fromUtf8(record.lower));
        key->setProperty("transBaseUpper", QString::fromUtf8(record.upper));
        key->setProperty("transBaseLower", QString::fromUtf8(record.lower));
        break;
    case Strings::LettersCaptionTranslated:
    case Strings::LettersLowerBaseTranslated:
        key->setKeyStringUpper(QString::fromUtf8(record.upper));
        key->setKeyStringLower(QString::fromUtf8(record.lower));
        key->setProperty("transBaseUpper", QString::fromUtf8(record.upper));
        if (record.strings == Strings::LettersCaptionTranslated)
            key->setProperty("transBaseLower", QString::fromUtf8(record.lower));
        break;
    case Strings::None:
    case Strings::Translated:
    case Strings::Cleared:
    case Strings::Page:
        break;
    }
    if (record.extended)
        key->setHasExtChar(true);
    if (record.strings != Strings::Page && record.keys && *record.keys)
        key->setKeys(QString::fromLatin1(record.keys));
    if (record.roundRadius > 0)
        key->setRoundRadius(record.roundRadius);
    if (record.keyCode != kNoKey)
        key->setKeyCode(record.keyCode);
    if (record.secondKeyCode != kNoKey)
        key->setSecondKeyCode(record.secondKeyCode);
    return key;
}

void RetranslateKey(cvnKeyButton* key, const KeyRecord& record, const char* context)
{
    if (!key)
        return;
    const auto tr = [context](const char* source) { return QCoreApplication::translate(context, source); };
    switch (record.strings) {
    case Strings::Variants:
        key->setText(tr(record.text));
        key->setProperty("transBaseUpper", tr(record.upper));
        key->setProperty("transBaseLower", tr(record.lower));
        break;
    case Strings::Translated:
        key->setText(tr(record.text));
        key->setKeyStringUpper(tr(record.upper));
        key->setKeyStringLower(tr(record.lower));
        key->setProperty("transBaseUpper", tr(record.upper));
        key->setProperty("transBaseLower", tr(record.lower));
        break;
    case Strings::Fixed:
        key->setText(tr(record.text));
        break;
    case Strings::Cleared:
        key->setKeyStringUpper(QString());
        key->setKeyStringLower(QString());
        key->setProperty("transBaseUpper", QString());
        key->setProperty("transBaseLower", QString());
        break;
    case Strings::Page:
        key->setKeyStringUpper(tr(record.upper));
        key->setKeyStringLower(tr(record.lower));
        key->setProperty("transBaseUpper", tr(record.upper));
        key->setProperty("transBaseLower", tr(record.lower));
        key->setKeys(tr(record.keys));
        break;
    case Strings::LettersCaptionTranslated:
        key->setText(tr(record.text));
        break;
    case Strings::LettersLowerBaseTranslated:
        key->setProperty("transBaseLower", tr(record.lower));
        break;
    case Strings::None:
    case Strings::Blank:
    case Strings::Letters:
        break;
    }
    if (record.strings != Strings::Page && !record.keys)
        key->setKeys(QString());
    if (record.desiredFocus)
        key->setDesiredFocus(tr(record.desiredFocus));
}

}  // namespace cvnKeyboards
