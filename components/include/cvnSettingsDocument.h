// A settings document: the XML file of the saved settings, held as an XML tree.
//
//   <cvnSettings version="n">
//      <Group name="SM_GROUP_COMMON">
//         <Setting name="SM_SETTING_LANGUAGE" type="int">2</Setting>
//
// The file is UTF-16LE with a byte-order mark and is always replaced whole (temporary file,
// flushed, renamed over), so that a crash or a power loss leaves the old file or the new one.
// Element texts are trimmed of surrounding white space on reading.
//
// A setting identifier 0x1B000000 | group << 8 | index names its group and setting:
// groups 0 to 7 through the built-in tables (index 0 to 70), group 8 never, groups 9 and up
// through the resolver that the user interface installs. Identifiers of another form name
// nothing and are neither read nor written.
//
// Not locked: the owner serialises the calls.
#pragma once

#include <cstdint>
#include <string>

#include "cvnCSettingValue.h"
#include "cvnXml.h"

// Names a group 9..255 and index 0..255; a null name (or no resolver) names nothing. The names
// are ASCII or UTF-8 and stay valid after the call.
using cvnSettingNameResolver = void (*)(int group, int index, const char** groupName, const char** settingName);

struct cvnSettingsDocument {
    cvnSettingsDocument() = default;
    // Writes the document when it is marked changed, then frees it.
    ~cvnSettingsDocument();
    cvnSettingsDocument(const cvnSettingsDocument&) = delete;
    cvnSettingsDocument& operator=(const cvnSettingsDocument&) = delete;

    std::string path;  // 8-bit (UTF-8) device path of the file
    cvnXmlDocument* document = nullptr;
    cvnXmlElement* root = nullptr;
    uint8_t changed = 0;  // 1 when the tree differs from the file
};

// Writes a loaded document first when it is changed (a failed write: -1, the old document
// stays), frees it, then loads path. 0 or -1 (also for a null path).
int cvnSettingsDocument_Open(cvnSettingsDocument* document, const char* path, int create);
// Frees a tree it holds (without writing) and reads path. A file that is missing, does not
// parse or whose root is not "cvnSettings": -1, unless create is set; then the file is
// replaced by an empty settings document. The changed mark is clear when the tree matches
// the file, and stays set when that replacement could not be written. 0 or -1.
int cvnSettingsDocument_Load(cvnSettingsDocument* document, const char* path, int create);
// Replaces the file by the tree when the document is marked changed: 0 (also with nothing to
// do); -1 without a tree or when the file cannot be written (the mark stays, the old file is
// untouched).
int cvnSettingsDocument_Write(cvnSettingsDocument* document);

// The stored value, read by its type attribute ("string", "int", "double", "bin"); empty
// when the identifier names nothing, nothing is stored, the type is another one, or the text
// is not a number of that type (or not Base64).
cvnCSettingValue cvnSettingsDocument_GetValue(const cvnSettingsDocument* document, uint32_t dataId);
// Stores the value's text form with its type ("unknown" for an empty value), in place when
// the setting exists, else at the end of its group (a new group at the end of the root).
// -1 without a tree, for an identifier that names nothing, for a text XML cannot carry
// (control characters other than tab, line feed and carriage return, U+FFFE, U+FFFF,
// unpaired surrogates), or when an element cannot be made. 0 marks the document changed.
int cvnSettingsDocument_SetValue(cvnSettingsDocument* document, uint32_t dataId, const cvnCSettingValue& value);
// Whether SetValue can store the value's text (see above).
bool cvnSettingsDocument_CanStore(const cvnCSettingValue& value);
// Sets the root's version attribute to the decimal number: 0, -1 without a tree.
int cvnSettingsDocument_SetVersion(cvnSettingsDocument* document, int32_t number);
// Installs the resolver for groups 9 and up (process-wide; null removes it).
void cvnSettingsDocument_SetNameResolver(cvnSettingNameResolver resolver);
// The Setting element of the identifier, or null.
cvnXmlElement* cvnSettingsDocument_FindSetting(const cvnSettingsDocument* document, uint32_t dataId);
