#include "TimeRestrictionText.h"

#include "CTimeRule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr size_t kDayFlags = 3;   // seven flags, Sunday first

}  // namespace

size_t FormatTimeRestrictionText(const CTimeRule& rule, char* out, size_t size)
{
    if (out == nullptr || size == 0) {
        return 0;
    }
    out[0] = '\0';
    if (rule.IsEmpty()) {
        return 0;
    }
    const unsigned sh = rule.StartHour();
    const unsigned sm = rule.StartMinute();
    const unsigned eh = rule.EndHour();
    const unsigned em = rule.EndMinute();
    const char* prefix = rule.Negated() ? "NOT" : "";
    const unsigned v1 = rule.Number(3, 4);
    const unsigned v2 = rule.Number(7, 4);
    const unsigned v3 = rule.Number(11, 4);
    const unsigned v4 = rule.Number(15, 4);
    char text[kTimeRestrictionTextMax + 1];
    int written = -1;
    switch (rule.Kind()) {
    case '1': {
        char days[80] = "";
        for (size_t i = 0; i < 7; ++i) {
            if (rule.text[kDayFlags + i] == 'Y') {
                std::strcat(days, kDayNames[i]);
                std::strcat(days, " ");
            }
        }
        written = std::snprintf(text, sizeof text, "%s Restricted on %s since %02u:%02u to %02u:%02u", prefix, days,
                                sh, sm, eh, em);
        break;
    }
    case 'A':
        written = std::snprintf(text, sizeof text, "%s Restricted since %02u:%02u %u.%u.%u to %02u:%02u %u.%u.%u",
                                prefix, sh, sm, v1, rule.Number(7, 2), rule.Number(9, 2), eh, em, v3,
                                rule.Number(15, 2), rule.Number(17, 2));
        break;
    case 'B':
        written = std::snprintf(text, sizeof text, "%s Restricted since %02u:%02u %u to %02u:%02u %u day of each year",
                                prefix, sh, sm, v1, eh, em, v3);
        break;
    case 'C':
        written = std::snprintf(text, sizeof text,
                                "%s Restricted since %02u:%02u %u to %02u:%02u %u day of each month", prefix, sh, sm,
                                v1, eh, em, v3);
        break;
    case 'D':
        written = std::snprintf(text, sizeof text,
                                "%s Restricted since %02u:%02u %u of %u week within month to %02u:%02u %u of %u week "
                                "within month",
                                prefix, sh, sm, v1, v2, eh, em, v3, v4);
        break;
    case 'E':
        written = std::snprintf(text, sizeof text,
                                "%s Restricted since %02u:%02u %u of %u week within year to %02u:%02u %u of %u week "
                                "within year",
                                prefix, sh, sm, v1, v2, eh, em, v3, v4);
        break;
    case 'F':
        written = std::snprintf(text, sizeof text,
                                "%s Restricted since %02u:%02u %u week within month to %02u:%02u %u week within month",
                                prefix, sh, sm, v1, eh, em, v3);
        break;
    case 'G':
        written = std::snprintf(text, sizeof text,
                                "%s Restricted since %02u:%02u %u week within year to %02u:%02u %u week within year",
                                prefix, sh, sm, v1, eh, em, v3);
        break;
    case 'H':
        written = std::snprintf(text, sizeof text, "%s Restricted on %02u:%02u-%02u:%02u %u month in year", prefix,
                                sh, sm, eh, em, v1);
        break;
    case 'I':
        written = std::snprintf(text, sizeof text, "%s Restricted on %02u:%02u-%02u:%02u %u.%u each year ", prefix,
                                sh, sm, eh, em, v1, v2);
        break;
    default:
        return 0;
    }
    if (written < 0) {
        return 0;
    }
    const size_t length = std::min({static_cast<size_t>(written), kTimeRestrictionTextMax, size - 1});
    std::memcpy(out, text, length);
    out[length] = '\0';
    return length;
}

size_t FormatTimeRestrictionText(const char* code, char* out, size_t size)
{
    return FormatTimeRestrictionText(CTimeRule(code), out, size);
}
