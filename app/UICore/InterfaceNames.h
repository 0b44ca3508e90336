// The names and small tables the screens of several areas share: the geocache types with their
// award keys and icons, the data-field icons, the application's files and folders, flow and
// widget names looked up at run time, keyboard catalog keys and text fragments. Built before
// main and never changed.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace InterfaceNames {

struct GeocacheType {
    int32_t type;      // one bit per type
    const char* key;   // the awards file counts the finds of the type under this key
    QString name;      // shown; the same text as the key
    const char* icon;  // file name
};
inline constexpr int kGeocacheTypeCount = 13;
// Read in row order; the awards provider totals the row of type 0x0010 apart from the rest.
extern const std::array<GeocacheType, kGeocacheTypeCount> kGeocacheTypes;

// Icons by data-field type (0 to 40).
inline constexpr int kDataFieldTypeCount = 41;
extern const std::array<QString, kDataFieldTypeCount> kDataFieldIcons;

// Below the application directory.
inline constexpr char kKeyboardsFolder[] = "\\App\\Keyboards\\";
inline constexpr char kStartupResources[] = "\\APP\\Startup.bin";
inline constexpr char kFirstStartMarker[] = "\\APP\\Setting.XML";

// Keyboard catalog: the files' root element (not checked), their attributes, the coordinate
// type, and the language whose text keyboard serves when none matches.
inline constexpr char kKeyboardsRoot[] = "KEYBOARDS_CONFIGURATION";
inline constexpr char kKeyboardName[] = "name";
inline constexpr char kKeyboardType[] = "type";
inline constexpr char kKeyboardLanguage[] = "langID";
inline constexpr char kKeyboardLayout[] = "layout";
inline constexpr char kKeyboardTranslation[] = "translation";
inline constexpr char kCoordinateKeyboardType[] = "Coord";
inline constexpr char kFallbackKeyboardLanguage[] = "EN";

// Flow and screen instances.
inline constexpr char kVerticalProfileFlow[] = "VerticalProfileFlow";
inline constexpr char kWptDetailsFlowMapInstance[] = "WptDetailsFlowMapInstance";
inline constexpr char kWptDetailsFlowInstance[] = "WptDetailsFlowInstance";
inline constexpr char kGcChildWptDetailsFlow[] = "GcChildWptDetailsFlow";
inline constexpr char kEditFieldNoteScreen[] = "editFieldNoteScreen";

// Widgets of layouts and keyboards.
inline constexpr char kEmotionSymbolsListItem[] = "EmotionSymbolsListItem";
inline constexpr char kEmotionText[] = "text";
inline constexpr char kEmotionAbbreviation[] = "abbr";
inline constexpr char kEmotionSymbols[] = "emotionSymbols";
inline constexpr char kSymbolKey[] = "symbolKey";
inline constexpr char kAlphaGrid[] = "gridLayout_Alpha";
// The keys that stay usable while the emotion symbols are shown.
inline constexpr const char* kEmotionKeys[] = {"btnBackspace", "moveRight", "moveLeft", "symbolKey", "okKey"};

// Field-note rich text.
inline constexpr char kParagraphStart[] = "<p style=";
inline constexpr char kParagraphEnd[] = "</p>";
inline constexpr char kPictureStart[] = "<img src=\"";
inline constexpr char kPictureEnd[] = "/>";

// Separators of the map list's tree keys, levels 0 to 3: one to four pilcrows.
extern const std::array<QString, 4> kMapListSeparators;

// Placeholders.
inline constexpr char kPairNotAvailable[] = "--- / ---";
inline constexpr char kFieldEmpty[] = "-----";
// The track lists' "N/A": translated once before main, so it keeps the source text.
extern const QString kTrackListNotAvailable;

}  // namespace InterfaceNames
