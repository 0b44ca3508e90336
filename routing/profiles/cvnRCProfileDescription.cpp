// The flat profile description and the map-specific tuning of the stored profiles.
#include "CRouteProfileTable.h"
#include "CRoutingConfig.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<cvnRCAttributeFactors>);
static_assert(sizeof(cvnRCProfile::attributeFactors) >= kRCDescriptionFactorBytes);

int cvnRC_SetProfileDescription(uint32_t index, const cvnRCProfileDescription& d)
{
    cvnRCProfile p;
    if (!cvnRC_GetProfile(index, p)) {
        return 0;
    }
    p.flags = d.flag != 0 ? 1 : 0;
    p.rampPenaltyMode = d.rampPenaltyMode;
    p.roundaboutPenaltyMode = d.roundaboutPenaltyMode;
    if (d.penalties != nullptr) {
        std::memcpy(p.maneuverPenalties, d.penalties, sizeof p.maneuverPenalties);
        std::memcpy(p.entryPenalties, d.penalties + kRCManeuverKinds, sizeof p.entryPenalties);
    }
    // Counts past the arrays cannot be described; such a description is refused.
    if (d.classCount > kRCMaxClasses || d.levelCount > kRCMaxLevels) {
        return 0;
    }
    p.classes.assign(d.classCount, cvnRCDistanceClass{});
    for (uint32_t c = 0; c < d.classCount; ++c) {
        const cvnRCDescriptionClass& dc = d.classes[c];
        if (dc.iterationCount > kRCMaxLevels) {
            return 0;
        }
        p.classes[c].upperLimit = dc.upperLimit;
        p.classes[c].iterations.resize(dc.iterationCount);
        for (uint32_t i = 0; i < dc.iterationCount; ++i) {
            const cvnRCDescriptionIteration& di = dc.iterations[i];
            cvnRCIteration& it = p.classes[c].iterations[i];
            if (di.weightCount > kRCMaxWeights) {
                return 0;
            }
            it.initialContainerSize = di.initialContainerSize;
            it.extraQuantityAfterFirst = di.extraQuantityAfterFirst;
            it.solveType = di.solveType;
            it.weights.resize(di.weightCount);
            it.extrasBeforeFirst.resize(di.weightCount);
            for (uint32_t w = 0; w < di.weightCount; ++w) {
                it.weights[w] = cvnRCFraction::Of(di.weights[w][0], di.weights[w][1]);
                it.extrasBeforeFirst[w] = static_cast<uint16_t>(di.extrasBeforeFirst[w]);
            }
        }
    }
    p.levelUse.resize(d.levelCount);
    for (uint32_t l = 0; l < d.levelCount; ++l) {
        p.levelUse[l] = {d.levelUse[l].minimumDistance, static_cast<int32_t>(d.levelUse[l].used)};
    }
    p.smallPathLengthGiven = d.smallPathLengthGiven != 0 ? 1 : 0;
    p.smallPathLength = d.smallPathLength;
    p.changeDirectionOften = static_cast<int32_t>(d.changeDirectionOften);
    std::memcpy(static_cast<void*>(p.attributeFactors), d.attributeFactors, kRCDescriptionFactorBytes);
    p.oneDirectionExtraAfterConnection = d.oneDirectionExtraAfterConnection;
    p.bidirectionalExtraAfterConnection = d.bidirectionalExtraAfterConnection;
    p.minimumExtraAfterConnection = d.minimumExtraAfterConnection;
    p.extraAfterConnectionPercentage = d.extraAfterConnectionPercentage;
    p.forbidCountryBorder = d.forbidCountryBorder != 0 ? 1 : 0;
    p.nodeReplaceMode = d.nodeReplaceMode != 0 ? 1 : 0;
    p.exceptionalSituationLevels = d.exceptionalSituationLevels;
    return cvnRC_StoreProfile(index, p);
}

int cvnRC_GetProfileDescription(uint32_t index, cvnRCProfileDescription& d)
{
    cvnRCProfile p;
    if (!cvnRC_GetProfile(index, p)) {
        return 0;
    }
    d.flag = p.flags != 0 ? 1 : 0;
    d.rampPenaltyMode = p.rampPenaltyMode;
    d.roundaboutPenaltyMode = p.roundaboutPenaltyMode;
    if (d.penalties != nullptr) {
        std::memcpy(d.penalties, p.maneuverPenalties, sizeof p.maneuverPenalties);
        std::memcpy(d.penalties + kRCManeuverKinds, p.entryPenalties, sizeof p.entryPenalties);
    }
    d.classCount = static_cast<uint32_t>(std::min<size_t>(p.classes.size(), kRCMaxClasses));
    for (uint32_t c = 0; c < d.classCount; ++c) {
        const cvnRCDistanceClass& pc = p.classes[c];
        cvnRCDescriptionClass& dc = d.classes[c];
        dc.iterationCount = static_cast<uint32_t>(std::min<size_t>(pc.iterations.size(), kRCMaxLevels));
        dc.upperLimit = pc.upperLimit;
        for (uint32_t i = 0; i < dc.iterationCount; ++i) {
            const cvnRCIteration& it = pc.iterations[i];
            if (it.weights.size() > kRCMaxWeights) {
                return 0;
            }
            cvnRCDescriptionIteration& di = dc.iterations[i];
            di.initialContainerSize = it.initialContainerSize;
            di.extraQuantityAfterFirst = it.extraQuantityAfterFirst;
            di.solveType = it.solveType;
            di.weightCount = static_cast<uint32_t>(it.weights.size());
            for (uint32_t w = 0; w < di.weightCount; ++w) {
                di.weights[w][0] = it.weights[w].numerator;
                di.weights[w][1] = it.weights[w].denominator;
                di.extrasBeforeFirst[w] = w < it.extrasBeforeFirst.size() ? it.extrasBeforeFirst[w] : 0;
            }
        }
    }
    d.levelCount = static_cast<uint32_t>(std::min<size_t>(p.levelUse.size(), kRCMaxLevels));
    for (uint32_t l = 0; l < d.levelCount; ++l) {
        d.levelUse[l] = {p.levelUse[l].minimumDistance, static_cast<uint32_t>(p.levelUse[l].used)};
    }
    d.smallPathLengthGiven = p.smallPathLengthGiven != 0 ? 1 : 0;
    d.smallPathLength = p.smallPathLength;
    d.changeDirectionOften = static_cast<uint32_t>(p.changeDirectionOften);
    std::memcpy(d.attributeFactors, static_cast<const void*>(p.attributeFactors), kRCDescriptionFactorBytes);
    d.oneDirectionExtraAfterConnection = p.oneDirectionExtraAfterConnection;
    d.bidirectionalExtraAfterConnection = p.bidirectionalExtraAfterConnection;
    d.minimumExtraAfterConnection = p.minimumExtraAfterConnection;
    d.extraAfterConnectionPercentage = p.extraAfterConnectionPercentage;
    d.forbidCountryBorder = p.forbidCountryBorder != 0 ? 1 : 0;
    d.nodeReplaceMode = p.nodeReplaceMode != 0 ? 1 : 0;
    d.exceptionalSituationLevels = p.exceptionalSituationLevels;
    return 1;
}

namespace {

bool TimeBasedTunedFirst(uint32_t profile)
{
    return profile == kRCQuickest || profile == kRCPreferFreeway || profile == kRCAvoidTollWay ||
           profile == kRCMostUseFreewayAtr;
}

int TuneWeights()
{
    for (uint32_t index = kRCQuickest; index <= kRCMostUseFreewayAtr; ++index) {
        cvnRCProfile p;
        cvnRC_GetProfile(index, p);
        for (cvnRCDistanceClass& c : p.classes) {
            for (size_t i = 0; i < c.iterations.size(); ++i) {
                std::vector<cvnRCFraction>& weights = c.iterations[i].weights;
                if (TimeBasedTunedFirst(index)) {
                    if (!weights.empty() && (i > 0 || c.upperLimit == 1000.0)) {
                        weights[0] = cvnRCFraction::Of(1, 1);
                    }
                } else {
                    for (cvnRCFraction& w : weights) {
                        if (w.denominator < w.numerator) {
                            w = cvnRCFraction::Of(1, 1);
                        }
                    }
                }
            }
        }
        if (cvnRC_StoreProfile(index, p) != 1) {
            return 0;
        }
    }
    return 1;
}

cvnRCIteration Iteration(int16_t container, int16_t extra, uint32_t solve, std::vector<cvnRCFraction> weights,
                         std::vector<uint16_t> extras)
{
    // Built whole, not defaulted and then assigned: GCC 12 at -O3 takes the defaults' list
    // initializers it would throw away for uninitialized reads.
    return cvnRCIteration{.initialContainerSize = container,
                          .extraQuantityAfterFirst = extra,
                          .weights = std::move(weights),
                          .extrasBeforeFirst = std::move(extras),
                          .solveType = solve};
}

int TuneShortClass()
{
    static constexpr uint32_t kProfiles[] = {kRCQuickest, kRCPreferFreeway, kRCAvoidTollWay, kRCMostUseFreewayAtr};
    for (const uint32_t index : kProfiles) {
        cvnRCProfile p;
        cvnRC_GetProfile(index, p);
        if (p.levelUse.size() != 5 || p.classes.size() != 3 || p.classes[0].iterations.size() < 5) {
            return 0;
        }
        const bool steep = index == kRCPreferFreeway || index == kRCMostUseFreewayAtr;
        const bool firstLevel = index == kRCQuickest || index == kRCPreferFreeway;
        p.levelUse[0] = {firstLevel ? 150.0 : 0.0, firstLevel ? 1 : 0};
        p.levelUse[1] = {25.0, 1};
        p.levelUse[2] = {25.0, 1};
        p.levelUse[3] = {0.0, 1};
        p.levelUse[4] = {0.0, 1};
        p.classes[0].upperLimit = 25.0;
        p.classes[0].iterations[4].initialContainerSize = 50;
        p.minimumExtraAfterConnection = 350;
        p.extraAfterConnectionPercentage = 0.1f;
        const cvnRCFraction one = cvnRCFraction::Of(1, 1);
        cvnRCDistanceClass inserted;
        inserted.upperLimit = 50.0;
        inserted.iterations = {
            Iteration(0, 0, 1, {one}, {0}),
            Iteration(0, 0, 1, {one}, {0}),
            Iteration(200, 1000, 1, {one}, {0}),
            Iteration(200, 500, 1, {steep ? cvnRCFraction::Of(4, 3) : one}, {0}),
            Iteration(50, 400, 0,
                      steep ? std::vector{cvnRCFraction::Of(2, 3), cvnRCFraction::Of(4, 3), cvnRCFraction::Of(8, 3)}
                            : std::vector{cvnRCFraction::Of(1, 2), one, cvnRCFraction::Of(2, 1)},
                      {100, 200, 0}),
        };
        p.classes.insert(p.classes.begin() + 1, std::move(inserted));
        if (cvnRC_StoreProfile(index, p) != 1) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

int cvnRC_TuneProfiles(const cvnRCTuningKey& key)
{
    static constexpr struct {
        uint32_t values[3];
        float multiplier;
        uint32_t levels;
        int (*tuner)();
    } kRows[] = {
        {{5, 3, 21}, 2.0f, 3, &TuneWeights},
        {{5, 3, 27}, 3.0f, 5, &TuneShortClass},
        {{5, 3, 29}, 3.0f, 5, &TuneShortClass},
    };
    for (const auto& row : kRows) {
        if (std::memcmp(row.values, key.values, sizeof row.values) == 0 && row.multiplier == key.multiplier &&
            row.levels == key.levels) {
            return row.tuner();
        }
    }
    return 1;
}

int cvnRC_TuneProfilesForMap()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0;
    }
    for (const CMapRoutingRecord& record : config->records) {
        if (record.mapType != CMapRoutingRecord::kDetail) {
            continue;
        }
        const cvnRCTuningKey key{{record.routingSetCount, record.groupCount, static_cast<uint32_t>(record.primLsQty)},
                                 static_cast<float>(config->settings.multiplier),
                                 config->settings.routingSetCount};
        return cvnRC_TuneProfiles(key);
    }
    return 0;
}
