#include "cvnRCProfile.h"

const char* const kRCProfileNames[kRCProfileCount] = {
    "QUICKEST", "SHORTEST", "AVOID_FWY", "PREFER_FWY", "AVOID_TOLL_WAY", "SHORTEST_DIST_ATR",
    "LEAST_USE_FWY_ATR", "MOST_USE_FWY_ATR", "PEDESTRIAN", "BIKE", "EASY", "HIGHWAY_1", "HIGHWAY_3",
    "EXPRESS_WAY",
};

const char* const kRCManeuverNames[kRCManeuverKinds] = {
    "FORWARD", "SLIGHT_LEFT", "LEFT", "HARD_LEFT", "PSEUDO_U_TURN", "HARD_RIGHT", "RIGHT", "SLIGHT_RIGHT",
    "ROUND_ABOUT_ENTRY", "ROUND_ABOUT_THRO", "ROUND_ABOUT_EXIT", "REAL_UTURN",
};

const char* const kRCAttributeNames[kRCAttributeCount] = {
    "C_A", "PAVED", "URBAN", "HIGHWAY_TYPE", "EXPL_TYPE", "TOLL_WAY", "FERRY",
};

const char* const kRCActionNames[kRCActionCount] = {"AVOID", "PREFER", "EXCLUDE", "EXCL_OPP"};

cvnRCDistanceClass cvnRCDistanceClass::Default(uint32_t levels)
{
    cvnRCDistanceClass c;
    c.iterations.resize(levels);
    if (levels > 0) {
        c.iterations[0].solveType = 1;
    }
    return c;
}

cvnRCProfile cvnRCProfile::Defaults(uint32_t levels)
{
    cvnRCProfile p;
    p.classes.push_back(cvnRCDistanceClass::Default(levels));
    p.levelUse.resize(levels);
    p.exceptionalSituationLevels = static_cast<uint16_t>(levels > 0 ? levels - 1 : 0);
    return p;
}

bool cvnRCProfile::IsValid(uint32_t levels) const
{
    if (classes.empty() || classes.size() > kRCMaxClasses || levelUse.size() > kRCMaxLevels) {
        return false;
    }
    for (uint32_t kind = kRCForward; kind <= kRCSlightRight; ++kind) {
        if (!(maneuverPenalties[kind] >= 0.0f)) {
            return false;
        }
    }
    if (!(maneuverPenalties[kRCRealUTurn] >= 0.0f) || !(entryPenalties[kRCGate] >= 0.0f)) {
        return false;
    }
    if (exceptionalSituationLevels > levels) {
        return false;
    }
    for (const cvnRCDistanceClass& c : classes) {
        if (c.iterations.size() < levels || c.iterations.size() > kRCMaxLevels) {
            return false;
        }
        for (const cvnRCIteration& it : c.iterations) {
            // The search reads the first weight of every level and divides by 16-bit terms.
            if (it.weights.empty() || it.weights.size() > kRCMaxWeights) {
                return false;
            }
            for (const cvnRCFraction& w : it.weights) {
                if (w.denominator == 0 || w.denominator > kRCMaxWeightTerm || w.numerator > kRCMaxWeightTerm) {
                    return false;
                }
            }
        }
    }
    return true;
}
