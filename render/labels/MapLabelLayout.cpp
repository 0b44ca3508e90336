#include "MapLabelLayout.h"

int32_t MapLabelLayout::LabelKindFor(int32_t group, int32_t typeCode, int32_t labelValue)
{
    if (labelValue != 5 && labelValue != 6)
        return kKindShield;
    switch (group) {
    case kGroupPoint:
        switch (typeCode) {
        case 12: return 1;
        case 13: return 2;
        case 14: return 3;
        case 15: return 4;
        case 28:
        case 31: return 0;
        default: return 15;
        }
    case kGroupArea:
        switch (typeCode) {
        case 23: return 12;
        case 24: return 11;
        default: return 16;
        }
    case kGroupLine:
        switch (typeCode) {
        case 2: return 6;
        case 4: return 7;
        case 5: return 8;
        case 6:
        case 8:
        case 9: return 9;
        case 16:
        case 17:
        case 18:
        case 20: return 10;
        default: return 14;
        }
    case kGroupText:
        switch (typeCode) {
        case 1: return 17;
        case 2: return 18;
        default: return 19;
        }
    default:
        return 15;
    }
}
