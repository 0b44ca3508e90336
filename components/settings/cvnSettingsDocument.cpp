#include "cvnSettingsDocument.h"

#include <atomic>
#include <charconv>
#include <string_view>

#include "bvErrorLog.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"

namespace {

constexpr const char* kSource = "cvnSettingsDocument";
constexpr const char16_t* kRootName = u"cvnSettings";
constexpr const char16_t* kGroupName = u"Group";
constexpr const char16_t* kSettingName = u"Setting";
constexpr const char16_t* kNameAttribute = u"name";
constexpr const char16_t* kTypeAttribute = u"type";
constexpr const char16_t* kVersionAttribute = u"version";
constexpr int32_t kTrimTexts = 1;

constexpr int kBuiltInGroups = 8;  // groups 0..7
constexpr int kUnnamedGroup = 8;   // never stored
// Bits 16-23 are 0 in every setting identifier; another value would alias a setting.
constexpr uint32_t kUnusedBits = 0x00FF0000;

constexpr const char* kGroupNames[kBuiltInGroups] = {
    "SM_GROUP_COMMON", "SM_GROUP_GUIDANCE", "SM_GROUP_LDP",          "SM_GROUP_ACTIVE_TRIP",
    "SM_GROUP_MTBF",   "SM_GROUP_ALARMS",   "SM_GROUP_ACTIVE_TRACK", "SM_GROUP_NMEA_OUTPUT",
};

constexpr const char* kSettingNames[] = {
    "SM_SETTING_LANGUAGE",
    "SM_SETTING_UNIT_OF_MEASUREMENT",
    "SM_SETTING_ALERT_TYPE",
    "SM_SETTING_WORLD_REGION",
    "SM_SETTING_TIME_OFFSET",
    "SM_SETTING_OFFROAD_THRESHOLD",
    "SM_SETTING_OFFROAD_APPROACH_DIST",
    "SM_SETTING_SPEAK_ROADNAME",
    "SM_SETTING_SPEAK_RAMPNAME",
    "SM_SETTING_MANDATORY_MANEUVER",
    "SM_SETTING_SOUND_PRIORITY",
    "SM_SETTING_TTS_PRESENT",
    "SM_SETTING_MEASUREMENT_UNIT_OPTIONS",
    "SM_SETTING_LDP_LONG",
    "SM_SETTING_LDP_LAT",
    "SM_SETTING_LDP_ALT",
    "SM_SETTING_LDP_HEADING",
    "SM_SETTING_LDP_GPS_WEEK",
    "SM_SETTING_LDP_GPS_SECOND",
    "SM_SETTING_AT_AUTO_ROUTE",
    "SM_SETTING_AT_ROUTING_PROIRITY",
    "SM_SETTING_AT_EXPLIC_PROIRITY",
    "SM_SETTING_AT_ROUTING_REQ_OUTPUT",
    "SM_SETTING_AT_ROUTE_TRAFFIC_TIMER_DELAY",
    "SM_SETTING_AT_OFFROAD_REROUTE_TIMER_DELAY",
    "SM_SETTING_AT_DETOUR_MIN_SPEED_TIMER_DELAY",
    "SM_SETTING_AT_DETOUR_MIN_SPEED",
    "SM_SETTING_AT_AUTO_DETOUR",
    "SM_SETTING_MTBF_ACTIVE",
    "SM_SETTING_MTBF_LDP_MODE",
    "SM_SETTING_MTBF_ROUTING_MODE",
    "SM_SETTING_MTBF_TRAFFIC_MODE",
    "SM_SETTING_MTBF_ROUTE_CMD_INDEX",
    "SM_SETTING_MTBF_CL_INDEX",
    "SM_SETTING_MTBF_CONTROLFILE_NAME",
    "SM_SETTING_MTBF_LOGFILE_NAME",
    "SM_SETTING_MTBF_LOOP_FILE_CHECK_ID",
    "SM_SETTING_ALARMS_GPS_FIX_ACQUIRED_ALARM_ENABLED",
    "SM_SETTING_ALARMS_GPS_FIX_LOST_ALARM_ENABLED",
    "SM_SETTING_ALARMS_GPS_FIX_LOST_TIMEOUT",
    "SM_SETTING_ALARMS_XTE_ALARM_ENABLED",
    "SM_SETTING_ALARMS_XTE_ALARM_DISTANCE",
    "SM_SETTING_ALARMS_ARRIVAL_ALARM_ENABLED",
    "SM_SETTING_ALARMS_ARRIVAL_ALARM_DISTANCE",
    "SM_SETTING_ALARMS_WP_PROX_ALARM_ENABLED",
    "SM_SETTING_ALARMS_WP_PROX_ALARM_DISTANCE",
    "SM_SETTING_ALARMS_GC_PROX_ALARM_ENABLED",
    "SM_SETTING_ALARMS_GC_PROX_ALARM_DISTANCE",
    "SM_SETTING_ALARMS_PL_PROX_ALARM_ENABLED",
    "SM_SETTING_ALARMS_PL_PROX_ALARM_DISTANCE",
    "SM_SETTING_ALARMS_SUNRISE_ALARM_ENABLED",
    "SM_SETTING_ALARMS_SUNSET_ALARM_ENABLED",
    "SM_SETTING_ALARMS_SUN_ALARM_BEFORE_TIMEOUT",
    "SM_SETTING_ALARMS_SUN_ALARM_AFTER_TIMEOUT",
    "SM_SETTING_ALARMS_CURRENT_DAYNIGHT_MODE",
    "SM_SETTING_ALARMS_ANCHOR_ALARM_ENABLED",
    "SM_SETTING_ALARMS_ANCHOR_ALARM_STARTED",
    "SM_SETTING_ALARMS_ANCHOR_ALARM_DISTANCE",
    "SM_SETTING_ALARMS_ANCHOR_ALARM_LAT",
    "SM_SETTING_ALARMS_ANCHOR_ALARM_LON",
    "SM_SETTING_ALARMS_GEOFENCE_SETTINGS",
    "SM_SETTING_ALARMS_GEOFENCE_BORDER_DISTANCE",
    "SM_SETTING_ALARMS_GEOFENCE_SCAN_DISTANCE",
    "SM_SETTING_ALARMS_GEOFENCE_WARNING_ENABLED",
    "SM_SETTING_ALARMS_GEOFENCE_DETAIL_MAP_ONLY",
    "SM_SETTING_ACTTRK_COLLECT_MODE",
    "SM_SETTING_ACTTRK_MIN_VALUE",
    "SM_SETTING_ACTTRK_STATE",
    "SM_SETTING_ALTITUDE_SOURCE",
    "SM_SETTING_REF_PRESSURE",
    "SM_SETTING_NMEA_PROTOCOL",
};
constexpr int kSettingNameCount = static_cast<int>(sizeof kSettingNames / sizeof kSettingNames[0]);
static_assert(kSettingNameCount == 71, "setting indexes 0 to 70");

std::atomic<cvnSettingNameResolver> g_resolver{nullptr};

struct SettingNames {
    std::u16string group;
    std::u16string setting;
};

bool ResolveNames(uint32_t dataId, SettingNames& names)
{
    if (cvnDataID_Prefix(dataId) != CVN_ID_SETTINGS || (dataId & kUnusedBits) != 0) {
        return false;
    }
    const int group = static_cast<int>((dataId >> 8) & 0xFF);
    const int index = static_cast<int>(dataId & 0xFF);
    const char* groupName = nullptr;
    const char* settingName = nullptr;
    if (group < kBuiltInGroups) {
        if (index >= kSettingNameCount) {
            return false;
        }
        groupName = kGroupNames[group];
        settingName = kSettingNames[index];
    } else if (group != kUnnamedGroup) {
        const cvnSettingNameResolver resolver = g_resolver.load(std::memory_order_acquire);
        if (resolver == nullptr) {
            return false;
        }
        resolver(group, index, &groupName, &settingName);
    }
    if (groupName == nullptr || settingName == nullptr) {
        return false;
    }
    names.group = cvnHost::ToUtf16(groupName);
    names.setting = cvnHost::ToUtf16(settingName);
    return true;
}

// Whether XML 1.0 can hold the text at all (the writer refuses the whole file otherwise).
bool XmlCanCarry(const char16_t* text)
{
    if (text == nullptr) {
        return true;
    }
    for (size_t i = 0; text[i] != 0; ++i) {
        const char16_t c = text[i];
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            return false;
        }
        if (c == 0xFFFE || c == 0xFFFF || (c >= 0xDC00 && c <= 0xDFFF)) {
            return false;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

bool Equal(const char16_t* a, const std::u16string& b) { return a != nullptr && std::u16string_view(a) == b; }

bool HasName(const cvnXmlElement* element, const std::u16string& name)
{
    return Equal(cvnXmlAttribute_GetValue(cvnXmlElement_FindAttribute(element, kNameAttribute)), name);
}

cvnXmlElement* FindNamedChild(const cvnXmlElement* parent, const char16_t* elementName, const std::u16string& name)
{
    for (cvnXmlElement* child = cvnXmlElement_NextChild(parent, nullptr); child != nullptr;
         child = cvnXmlElement_NextChild(parent, child)) {
        if (std::u16string_view(cvnXmlElement_GetName(child)) == elementName && HasName(child, name)) {
            return child;
        }
    }
    return nullptr;
}

// The ASCII form of a number's text; false for anything else. A leading "+" is dropped.
bool NumberText(const char16_t* text, std::string& ascii)
{
    ascii.clear();
    for (; text != nullptr && *text != 0; ++text) {
        if (*text > 0x7F) {
            return false;
        }
        ascii += static_cast<char>(*text);
    }
    if (ascii.size() > 1 && ascii[0] == '+' && ascii[1] != '-') {
        ascii.erase(0, 1);
    }
    return !ascii.empty();
}

template <class TNumber>
bool ParseNumber(const char16_t* text, TNumber& number)
{
    std::string ascii;
    if (!NumberText(text, ascii)) {
        return false;
    }
    const char* last = ascii.data() + ascii.size();
    const std::from_chars_result parsed = std::from_chars(ascii.data(), last, number);
    return parsed.ec == std::errc() && parsed.ptr == last;
}

const char16_t* TypeText(int32_t kind)
{
    switch (kind) {
    case cvnCSettingValue::kString: return u"string";
    case cvnCSettingValue::kInt: return u"int";
    case cvnCSettingValue::kDouble: return u"double";
    case cvnCSettingValue::kBinary: return u"bin";
    default: return u"unknown";
    }
}

void FreeTree(cvnSettingsDocument* document)
{
    cvnXmlDocument_Free(document->document);
    document->document = nullptr;
    document->root = nullptr;
    document->changed = 0;
}

// A new element below parent with its name attribute; null (nothing left behind) on failure.
cvnXmlElement* AddNamedChild(cvnXmlElement* parent, const char16_t* elementName, const std::u16string& name)
{
    cvnXmlElement* child = cvnXmlElement_AddChild(parent, elementName);
    if (child != nullptr && cvnXmlElement_AddAttribute(child, kNameAttribute, name.c_str()) == nullptr) {
        cvnXmlElement_Free(child);
        child = nullptr;
    }
    return child;
}

}  // namespace

cvnSettingsDocument::~cvnSettingsDocument()
{
    cvnSettingsDocument_Write(this);
    FreeTree(this);
}

int cvnSettingsDocument_Open(cvnSettingsDocument* document, const char* path, int create)
{
    if (document == nullptr) {
        return -1;
    }
    if (document->document != nullptr) {
        if (cvnSettingsDocument_Write(document) != 0) {
            return -1;
        }
        FreeTree(document);
    }
    if (path == nullptr) {
        return -1;
    }
    return cvnSettingsDocument_Load(document, path, create);
}

int cvnSettingsDocument_Load(cvnSettingsDocument* document, const char* path, int create)
{
    if (document == nullptr) {
        return -1;
    }
    FreeTree(document);
    if (path == nullptr) {
        return -1;
    }
    document->path = path;

    cvnXmlParser* parser = cvnXmlParser_New();
    if (parser == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "No memory for the settings parser");
        return -1;
    }
    cvnXmlParser_SetOption(parser, kTrimTexts);
    const bool parsed = cvnXmlParser_ParseFile(parser, path) == 1;
    cvnXmlDocument* tree = cvnXmlParser_GetDocument(parser);
    cvnXmlParser_Free(parser);
    cvnXmlElement* root = cvnXmlDocument_GetRoot(tree);
    if (parsed && root != nullptr && std::u16string_view(cvnXmlElement_GetName(root)) == kRootName) {
        // The file is UTF-16LE whatever an edited copy declared.
        cvnXmlDocument_SetEncoding(tree, nullptr);
        document->document = tree;
        document->root = root;
        return 0;
    }
    cvnXmlDocument_Free(tree);
    if (create == 0) {
        return -1;
    }

    tree = cvnXmlDocument_New();
    root = cvnXmlDocument_CreateRoot(tree, kRootName);
    if (root == nullptr) {
        cvnXmlDocument_Free(tree);
        bvErrorLog_Write(kSource, __LINE__, "No memory for a new settings document");
        return -1;
    }
    document->document = tree;
    document->root = root;
    document->changed = 1;
    // A failed write keeps the mark, so that the next write tries again.
    cvnSettingsDocument_Write(document);
    return 0;
}

int cvnSettingsDocument_Write(cvnSettingsDocument* document)
{
    if (document == nullptr) {
        return -1;
    }
    if (document->changed == 0) {
        return 0;
    }
    if (document->document == nullptr) {
        return -1;
    }
    if (cvnXmlDocument_Save(document->document, document->path.c_str()) != 1) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to write the settings file");
        return -1;
    }
    document->changed = 0;
    return 0;
}

cvnXmlElement* cvnSettingsDocument_FindSetting(const cvnSettingsDocument* document, uint32_t dataId)
{
    SettingNames names;
    if (document == nullptr || document->root == nullptr || !ResolveNames(dataId, names)) {
        return nullptr;
    }
    const cvnXmlElement* group = FindNamedChild(document->root, kGroupName, names.group);
    return group != nullptr ? FindNamedChild(group, kSettingName, names.setting) : nullptr;
}

cvnCSettingValue cvnSettingsDocument_GetValue(const cvnSettingsDocument* document, uint32_t dataId)
{
    cvnCSettingValue value;
    const cvnXmlElement* setting = cvnSettingsDocument_FindSetting(document, dataId);
    if (setting == nullptr) {
        return value;
    }
    const char16_t* type = cvnXmlAttribute_GetValue(cvnXmlElement_FindAttribute(setting, kTypeAttribute));
    const char16_t* text = cvnXmlElement_GetText(setting);
    if (text == nullptr) {
        text = u"";
    }
    const std::u16string_view kind = type != nullptr ? type : u"";
    if (kind == u"string") {
        value.SetText(text);
    } else if (kind == u"int") {
        int32_t number = 0;
        if (ParseNumber(text, number)) {
            value.SetInt(number);
        }
    } else if (kind == u"double") {
        double number = 0.0;
        if (ParseNumber(text, number)) {
            value.SetDouble(number);
        }
    } else if (kind == u"bin") {
        value.SetBinaryText(text);
    }
    return value;
}

int cvnSettingsDocument_SetValue(cvnSettingsDocument* document, uint32_t dataId, const cvnCSettingValue& value)
{
    if (document == nullptr || document->root == nullptr) {
        return -1;
    }
    const char16_t* type = TypeText(value.GetKind());
    const char16_t* text = value.GetText();
    if (!XmlCanCarry(text)) {
        return -1;
    }

    if (cvnXmlElement* setting = cvnSettingsDocument_FindSetting(document, dataId)) {
        cvnXmlAttribute* typeAttribute = cvnXmlElement_FindAttribute(setting, kTypeAttribute);
        if (typeAttribute == nullptr) {
            return -1;
        }
        if (cvnXmlElement_SetText(setting, text) != 1) {
            return -1;
        }
        document->changed = 1;
        return cvnXmlAttribute_SetValue(typeAttribute, type) == 1 ? 0 : -1;
    }

    SettingNames names;
    if (!ResolveNames(dataId, names) || !XmlCanCarry(names.group.c_str()) || !XmlCanCarry(names.setting.c_str())) {
        return -1;
    }
    cvnXmlElement* group = FindNamedChild(document->root, kGroupName, names.group);
    const bool newGroup = group == nullptr;
    if (newGroup) {
        group = AddNamedChild(document->root, kGroupName, names.group);
    }
    cvnXmlElement* setting = group != nullptr ? AddNamedChild(group, kSettingName, names.setting) : nullptr;
    if (setting == nullptr || cvnXmlElement_AddAttribute(setting, kTypeAttribute, type) == nullptr ||
        cvnXmlElement_SetText(setting, text) != 1) {
        cvnXmlElement_Free(newGroup ? group : setting);
        bvErrorLog_Write(kSource, __LINE__, "No memory for a setting element");
        return -1;
    }
    document->changed = 1;
    return 0;
}

bool cvnSettingsDocument_CanStore(const cvnCSettingValue& value) { return XmlCanCarry(value.GetText()); }

int cvnSettingsDocument_SetVersion(cvnSettingsDocument* document, int32_t number)
{
    if (document == nullptr || document->root == nullptr) {
        return -1;
    }
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    const std::u16string text(digits, end.ptr);
    if (cvnXmlElement_AddAttribute(document->root, kVersionAttribute, text.c_str()) == nullptr) {
        return -1;
    }
    document->changed = 1;
    return 0;
}

void cvnSettingsDocument_SetNameResolver(cvnSettingNameResolver resolver)
{
    g_resolver.store(resolver, std::memory_order_release);
}
