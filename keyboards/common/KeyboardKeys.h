// One key of a keyboard plug-in as a constant record, and the two steps every plug-in runs on it:
// building the key (untranslated values) and setting its texts again (translated values). The
// records hold only literals, so a plug-in's tables need no code at load; nothing here keeps state.
#pragma once

#include <QtCore/qglobal.h>
#include <Qt>

#include "cvnKeyButton.h"

// Marks a key's source text for the translation tools; the text itself goes into the record.
#define CVN_KEY_TEXT(text) QT_TRANSLATE_NOOP("Keyboard", text)

class QFont;
class QWidget;

namespace cvnKeyboards {

// A key's four faces, as resource paths (case-sensitive as written); no toggled face: not set.
struct FaceFiles {
    const char* normal;
    const char* focused;
    const char* pressed;
    const char* toggled;
};

// A key's font: no point size means no font is set and the key inherits its parent's. A null
// family keeps the inherited family. "Arial" is Liberation Sans here.
struct KeyFont {
    const char* family;
    int pointSize;
    bool bold;
};

constexpr KeyFont kNoFont{nullptr, 0, false};

QFont MakeFont(const KeyFont& wanted);

// Which strings a key has and who sets them.
enum class Strings {
    None,        // no strings; retranslation clears keys unless the record names them
    Variants,    // key strings untranslated at build (extended characters); retranslation sets text and bases
    Translated,  // text, key strings and bases all set by retranslation
    Fixed,       // key strings and bases set at build untranslated; retranslation sets only the text
    Blank,       // empty key strings and bases set at build: the key shows and types nothing
    Cleared,     // key strings and bases emptied by retranslation (the space bar)
    Letters,     // text, key strings and bases set at build untranslated; retranslation only clears keys
    Page,        // key strings and bases translated from the text; keys translated from the page name
    LettersCaptionTranslated,    // as Letters, but no text at build: retranslation translates it
    LettersLowerBaseTranslated,  // as Letters, but no lower base at build: retranslation translates it
};

struct KeyRecord {
    const char* name;
    KeyFont font;
    cvnKeyButton::ButtonType type;
    const FaceFiles* faces;
    Strings strings;
    // Sources (UTF-8) of the button text and of the upper and lower key strings.
    const char* text;
    const char* upper;
    const char* lower;
    Qt::Key keyCode;
    Qt::Key secondKeyCode;
    const char* desiredFocus;
    // Set at build (and then left alone by retranslation) unless the kind is Page, where it is the
    // source of the page's name; null: retranslation clears it.
    const char* keys;
    bool extended;
    // 0: not set.
    int minimumWidth;
    int roundRadius;
};

constexpr Qt::Key kNoKey = Qt::Key_unknown;

// Creates the key under its parent with every value the build gives it. A key whose code is
// Shift is made checkable: its toggling flips the keyboard's shift state.
cvnKeyButton* BuildKey(const KeyRecord& record, QWidget* parent);

// Sets the key's translated values in the given translation context, each looked up anew, in
// the order text, upper, lower, upper base, lower base, keys. A null key is skipped.
void RetranslateKey(cvnKeyButton* key, const KeyRecord& record, const char* context);

// A character key whose five values all come from one source text at retranslation (digits,
// symbols).
constexpr KeyRecord CharacterKey(const char* name, const KeyFont& font, const FaceFiles* faces, const char* character)
{
    return {name, font, cvnKeyButton::Regular, faces, Strings::Translated, character, character, character, kNoKey,
            kNoKey, nullptr, nullptr, false, 0, 0};
}

// A letter key translated at retranslation: text and lower string the small letter.
constexpr KeyRecord TranslatedLetter(const char* name, const KeyFont& font, const FaceFiles* faces, const char* upper,
                                     const char* lower)
{
    return {name, font, cvnKeyButton::Regular, faces, Strings::Translated, lower, upper, lower, kNoKey, kNoKey,
            nullptr, nullptr, false, 0, 0};
}

// A letter key with extended characters: its strings are the build's, its text the plain letter.
constexpr KeyRecord VariantsLetter(const char* name, const KeyFont& font, const FaceFiles* faces, const char* text,
                                   const char* upper, const char* lower)
{
    return {name, font, cvnKeyButton::Regular, faces, Strings::Variants, text, upper, lower, kNoKey, kNoKey,
            nullptr, nullptr, true, 0, 0};
}

// A letter key that no translation changes.
constexpr KeyRecord FixedLetter(const char* name, const KeyFont& font, const FaceFiles* faces, const char* upper,
                                const char* lower, bool extended = false)
{
    return {name, font, cvnKeyButton::Regular, faces, Strings::Letters, lower, upper, lower, kNoKey, kNoKey,
            nullptr, nullptr, extended, 0, 0};
}

// A letter key fixed at build but for one value that retranslation translates (the text, or the
// lower base from the lower string).
constexpr KeyRecord FixedLetterOneTranslated(const char* name, const KeyFont& font, const FaceFiles* faces,
                                             Strings strings, const char* text, const char* upper,
                                             const char* lower, bool extended = false)
{
    return {name, font, cvnKeyButton::Regular, faces, strings, text, upper, lower, kNoKey, kNoKey,
            nullptr, nullptr, extended, 0, 0};
}

// A control key sending its code (and a second code when held); keys names what retranslation
// leaves (null: it clears keys).
constexpr KeyRecord ControlKey(const char* name, const KeyFont& font, const FaceFiles* faces, Qt::Key code,
                               const char* keys = nullptr, Qt::Key secondCode = kNoKey,
                               Strings strings = Strings::None, int minimumWidth = 0)
{
    return {name, font, cvnKeyButton::Control, faces, strings, nullptr, nullptr, nullptr, code, secondCode,
            nullptr, keys, false, minimumWidth, 0};
}

// A paging key: its label and the page it shows both come through the translation.
constexpr KeyRecord PagingKey(const char* name, const KeyFont& font, const FaceFiles* faces, const char* label,
                              const char* page, int minimumWidth)
{
    return {name, font, cvnKeyButton::Paging, faces, Strings::Page, label, label, label, kNoKey, kNoKey, nullptr,
            page, false, minimumWidth, 0};
}

}  // namespace cvnKeyboards
