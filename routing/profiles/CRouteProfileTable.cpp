#include "CRouteProfileTable.h"

#include "CIniFile.h"
#include "CRoutingConfig.h"
#include "CTokenizer.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "IEngLock.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kMinTextBuffer = 2000;
constexpr int kNoInt = -1;
constexpr int kAbsentCount = 0xFFFF;
constexpr uint32_t kNeighbourListSize = 64;   // the list is read up to 63 characters
constexpr char kListSeparators[] = " \t\r\n";
constexpr char kFactorSeparators[] = "/ \t\r\n";

// The engine's shared configuration text buffer, emptied; a local one while there is none.
struct TextBuffer {
    char* text = nullptr;
    uint32_t size = 0;
    char local[kMinTextBuffer];

    TextBuffer()
    {
        CEngineServices* services = EngGetServices();
        IEngIniProvider* provider = services != nullptr ? services->IniProvider() : nullptr;
        text = provider != nullptr ? provider->GetTextBuffer(&size) : nullptr;
        if (text == nullptr || size < kMinTextBuffer) {
            text = local;
            size = sizeof local;
        }
        text[0] = '\0';
    }
};

// Reads one map set's parameter file into a working profile.
class ProfileReader {
public:
    ProfileReader(CIniFile& ini, uint32_t levels) : m_ini(ini), m_levels(levels) {}

    // The value, or null when it is empty (an empty value leaves the field).
    char* Value(const char* section, const char* key)
    {
        m_ini.GetString(section, key, "", m_buffer.text, m_buffer.size);
        return m_buffer.text[0] != '\0' ? m_buffer.text : nullptr;
    }
    bool Int(const char* section, const char* key, int& out)
    {
        const int v = m_ini.GetInt(section, key, kNoInt);
        if (v == kNoInt) {
            return false;
        }
        out = v;
        return true;
    }

    static bool Yes(const char* v) { return v[0] == 'Y' || v[0] == 'y'; }
    static double Double(CTokenizer& t)
    {
        double d = 0.0;
        t.ReadDouble(d);
        return d;
    }
    static int32_t Integer(CTokenizer& t)
    {
        int32_t i = 0;
        t.ReadInt(i);
        return i;
    }
    static uint32_t Unsigned(CTokenizer& t)
    {
        uint32_t u = 0;
        t.ReadUInt(u);
        return u;
    }
    static bool HasToken(CTokenizer& t) { return *t.SkipBlanks().current != '\0'; }

    void PenaltyModes(const char* s, cvnRCProfile& p)
    {
        if (const char* v = Value(s, "ALWAYS_PEN_RA")) {
            p.alwaysPenaliseRoundabouts = Yes(v) ? 1 : 0;
        }
        ReadMode(s, "NOT_PEN_RAMPS", p.rampPenaltyMode);
        ReadMode(s, "NOT_PEN_ROUNDABOUT", p.roundaboutPenaltyMode);
    }

    void Penalties(const char* s, cvnRCProfile& p)
    {
        static constexpr struct {
            const char* key;
            uint32_t index;
        } kEntries[] = {
            {"COUNTRY_BORDER_PENALTY", kRCCountryBorder}, {"FERRY_ENTRY_EXIT_PENALTY", kRCFerryEntryExit},
            {"TOLL_WAY_ENTRY_EXIT_PENALTY", kRCTollWayEntryExit},
            {"CONTROLLED_ACCESS_ENTRY_EXIT_PENALTY", kRCControlledAccessEntryExit},
            {"TRAFFIC_ENTRY_PENALTY", kRCTrafficEntry}, {"HIST_TRAFFIC_ENTRY_PENALTY", kRCHistTrafficEntry},
            {"GATE", kRCGate},
        };
        for (const auto& e : kEntries) {
            if (char* v = Value(s, e.key)) {
                CTokenizer t(v, kListSeparators);
                p.entryPenalties[e.index] = static_cast<float>(Double(t));
            }
        }
        for (uint32_t kind = 0; kind < kRCManeuverKinds; ++kind) {
            if (char* v = Value(s, kRCManeuverNames[kind])) {
                CTokenizer t(v, kListSeparators);
                p.maneuverPenalties[kind] = static_cast<float>(Double(t));
                if (kind >= kRCRoundaboutEntry && kind <= kRCRoundaboutExit) {
                    p.roundaboutPenaltiesGiven = 1;
                }
            }
        }
    }

    void SearchOptions(const char* s, cvnRCProfile& p)
    {
        if (const char* v = Value(s, "NODE_REPLACE_MODE")) {
            p.nodeReplaceMode = Yes(v) ? 1 : 0;
        }
        SetOrClear(s, "FORBID_COUNTRY_BORDER", p.forbidCountryBorder);
        SetOrClear(s, "FORBID_FERRY", p.forbidFerry);
        if (const char* v = Value(s, "BIDIR_OFTEN_CHANGE_DIR")) {
            p.changeDirectionOften = (Yes(v) && v[1] == '\0') ? 0 : 1;
        }
        if (char* v = Value(s, "SMALL_PATH_LEN")) {
            CTokenizer t(v, kListSeparators);
            p.smallPathLengthGiven = 1;
            p.smallPathLength = Double(t);
        }
        int i = 0;
        if (Int(s, "MIXED_MODE_SS_QTY", i)) {
            p.mixedModeLevels = static_cast<int16_t>(i);
        }
        if (char* v = Value(s, "SEARCH_SETS_USAGE")) {
            for (cvnRCSearchSetUse& u : p.levelUse) {
                u = {0.0, 0};
            }
            CTokenizer t(v, kListSeparators);
            const int32_t count = Integer(t);
            // A count larger than the pairs written reads only those; a level the map does not
            // have is no element of the usage array.
            for (int32_t n = 0; n < count && HasToken(t); ++n) {
                const int32_t level = Integer(t);
                const double minimum = Double(t);
                if (level >= 0 && static_cast<uint32_t>(level) < p.levelUse.size()) {
                    p.levelUse[level] = {minimum, 1};
                }
            }
        }
        if (Int(s, "MAX_FRONT_SRCH_RADIUS", i)) {
            p.maxFrontSearchRadius = static_cast<uint16_t>(i);
        }
        if (Int(s, "UDIR_EXTR_AFT_CNCT", i)) {
            p.oneDirectionExtraAfterConnection = static_cast<uint16_t>(i);
        }
        if (Int(s, "BIDIR_EXTR_AFT_CNCT", i)) {
            p.bidirectionalExtraAfterConnection = static_cast<uint16_t>(i);
        }
        if (Int(s, "EXTR_AFT_CNCT_MIN", i)) {
            p.minimumExtraAfterConnection = static_cast<uint16_t>(i);
        }
        if (Int(s, "SS_QTY_FOR_EX_SIT", i)) {
            p.exceptionalSituationLevels = static_cast<uint16_t>(i);
        }
        if (char* v = Value(s, "EXTR_AFT_CNCT_PERC")) {
            CTokenizer t(v, kListSeparators);
            p.extraAfterConnectionPercentage = static_cast<float>(Double(t));
        }
    }

    // withSolveTypes: the per-level "ITR_SLV_TP" list (the profile file only).
    void LevelParameters(const char* s, cvnRCDistanceClass& c, bool withSolveTypes)
    {
        std::vector<cvnRCIteration>& its = c.iterations;
        if (char* v = Value(s, "ICONT_SZS")) {
            CTokenizer t(v, kListSeparators);
            for (cvnRCIteration& it : its) {
                it.initialContainerSize = static_cast<int16_t>(Integer(t));
            }
        }
        if (char* v = Value(s, "EXTR_QTY_AFT_FRST")) {
            CTokenizer t(v, kListSeparators);
            for (cvnRCIteration& it : its) {
                it.extraQuantityAfterFirst = static_cast<int16_t>(Integer(t));
            }
        }
        if (std::strcmp(s, "ROUTING") == 0 && !its.empty()) {
            if (const char* v = Value(s, "LST_ITR_SLV_TP")) {
                its[0].solveType = v[0] == 'B' ? 1 : 0;
            }
        }
        bool shortForm = false;
        if (char* v = Value(s, "HWEIGHT_NUMS")) {
            shortForm = true;
            CTokenizer t(v, kListSeparators);
            for (cvnRCIteration& it : its) {
                const uint32_t n = Unsigned(t);
                if (!it.weights.empty()) {
                    it.weights[0] = cvnRCFraction::Of(n, it.weights[0].denominator);
                }
            }
        }
        if (char* v = Value(s, "HWEIGHT_DENS")) {
            shortForm = true;
            CTokenizer t(v, kListSeparators);
            for (cvnRCIteration& it : its) {
                const uint32_t d = Unsigned(t);
                if (!it.weights.empty()) {
                    it.weights[0] = cvnRCFraction::Of(it.weights[0].numerator, d);
                }
            }
        }
        if (!shortForm) {
            for (uint32_t level = 0; level < its.size(); ++level) {
                LongFormWeights(s, level, its[level]);
            }
        }
        if (!withSolveTypes) {
            return;
        }
        if (char* v = Value(s, "ITR_SLV_TP")) {
            CTokenizer t(v, kListSeparators);
            for (cvnRCIteration& it : its) {
                char token[3];
                const size_t length = t.ReadToken(token, sizeof token);
                if (length == 1 && (token[0] == 'B' || token[0] == 'b')) {
                    it.solveType = 1;
                } else if (length == 1 && (token[0] == 'U' || token[0] == 'u')) {
                    it.solveType = 0;
                }
            }
        }
    }

    // A list of up to count unsigned values; absent entries stay absent.
    std::vector<uint32_t> UnsignedList(const char* s, const char* key, size_t count, bool& present)
    {
        std::vector<uint32_t> values;
        char* v = Value(s, key);
        present = v != nullptr;
        if (v != nullptr) {
            CTokenizer t(v, kListSeparators);
            while (values.size() < count && HasToken(t)) {
                values.push_back(Unsigned(t));
            }
        }
        return values;
    }

    void LongFormWeights(const char* s, uint32_t level, cvnRCIteration& it)
    {
        char key[32];
        std::snprintf(key, sizeof key, "IT%u_H_QTY", level);
        const int read = m_ini.GetInt(s, key, kAbsentCount);
        const size_t current = it.weights.size();
        size_t count = current;
        if (read != kAbsentCount) {
            // A count the search cannot index is kept one past the limit, so that the
            // validity test refuses the profile without building a list of that size.
            count = (read < 0 || static_cast<uint32_t>(read) > kRCMaxWeights) ? kRCMaxWeights + 1
                                                                               : static_cast<size_t>(read);
        }
        bool hasNum = false;
        bool hasDen = false;
        bool hasExtras = false;
        std::snprintf(key, sizeof key, "IT%u_H_NUM", level);
        const std::vector<uint32_t> nums = UnsignedList(s, key, count, hasNum);
        std::snprintf(key, sizeof key, "IT%u_H_DEN", level);
        const std::vector<uint32_t> dens = UnsignedList(s, key, count, hasDen);
        std::snprintf(key, sizeof key, "IT%u_EXTR_BEF_FRST", level);
        const std::vector<uint32_t> extras =
            count > 1 ? UnsignedList(s, key, count - 1, hasExtras) : std::vector<uint32_t>{};
        if (!hasNum && !hasDen && !hasExtras && count == current) {
            return;
        }
        std::vector<cvnRCFraction> weights(count);
        std::vector<uint16_t> newExtras(count, 0);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t n = i < nums.size() ? nums[i] : (i < current ? it.weights[i].numerator : 1);
            const uint32_t d = i < dens.size() ? dens[i] : (i < current ? it.weights[i].denominator : 1);
            weights[i] = cvnRCFraction::Of(n, d);
            if (i + 1 < count) {
                const uint32_t e = i < extras.size() ? extras[i]
                                   : i < it.extrasBeforeFirst.size() && i < current ? it.extrasBeforeFirst[i]
                                                                                     : 1;
                newExtras[i] = static_cast<uint16_t>(e);
            }
        }
        it.weights = std::move(weights);
        it.extrasBeforeFirst = std::move(newExtras);
    }

    void DistanceClasses(const char* s, cvnRCProfile& p)
    {
        const int quantity = m_ini.GetInt(s, "DIST_QTY", kAbsentCount);
        char neighbours[kNeighbourListSize];
        m_ini.GetString(s, "NEIGHBOUR_SZ", "", neighbours, sizeof neighbours);
        size_t count = p.classes.size();
        if (quantity != kAbsentCount || neighbours[0] != '\0') {
            if (quantity != kAbsentCount) {
                // One class past the limit is enough to refuse the profile.
                count = quantity < 0 ? 0
                        : static_cast<uint32_t>(quantity) > kRCMaxClasses ? kRCMaxClasses + 1
                                                                          : static_cast<size_t>(quantity);
            }
            p.classes.assign(1, cvnRCDistanceClass::Default(m_levels));
        }
        LevelParameters(s, p.classes[0], true);
        CTokenizer limits(neighbours, kListSeparators);
        for (size_t i = 1; i < count; ++i) {
            if (i >= p.classes.size()) {
                p.classes[i - 1].upperLimit = Double(limits);
                p.classes.push_back(cvnRCDistanceClass::Default(m_levels));
            }
            const std::string section = std::string(s) + "_" + std::to_string(i);
            LevelParameters(section.c_str(), p.classes[i], true);
        }
        p.classes.back().upperLimit = kRCLastClassLimit;
    }

    void AttributeFactors(const char* s, cvnRCProfile& p)
    {
        for (uint32_t a = 0; a < kRCAttributeCount; ++a) {
            if (char* v = Value(s, kRCAttributeNames[a])) {
                ReadFactorList(v, p.attributeFactors[a].values);
            }
        }
    }

    // "n/d n/d ...": the first pair is for value 1, the second for value 0, then 2 upward.
    static void ReadFactorList(char* text, cvnRCFraction (&values)[kRCAttributeValues])
    {
        CTokenizer t(text, kFactorSeparators);
        for (uint32_t pair = 0; pair < kRCAttributeValues && HasToken(t); ++pair) {
            const uint32_t n = Unsigned(t);
            const uint32_t d = HasToken(t) ? Unsigned(t) : 1;
            const uint32_t value = pair == 0 ? 1 : pair == 1 ? 0 : pair;
            values[value] = cvnRCFraction::Of(n, d);
        }
    }

    // The base profile a section names; -1 for none.
    int BaseMode(const char* s)
    {
        const char* v = Value(s, "BASE_MODE");
        if (v == nullptr) {
            return -1;
        }
        for (uint32_t i = 0; i < kRCProfileCount; ++i) {
            if (std::strcmp(v, kRCProfileNames[i]) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    void ReadMode(const char* s, const char* key, uint32_t& mode)
    {
        if (const char* v = Value(s, key)) {
            if (std::strcmp(v, "NOT_USE") == 0) {
                mode = 0;
            } else if (std::strcmp(v, "ANY") == 0) {
                mode = 1;
            } else if (std::strcmp(v, "BOTH") == 0) {
                mode = 2;
            }
        }
    }
    void SetOrClear(const char* s, const char* key, int32_t& flag)
    {
        if (const char* v = Value(s, key)) {
            if (v[0] == 'Y' || v[0] == 'y') {
                flag = 1;
            } else if (v[0] == 'N' || v[0] == 'n') {
                flag = 0;
            }
        }
    }

    CIniFile& m_ini;
    uint32_t m_levels;
    TextBuffer m_buffer;
};

std::string Join(const char* directory, const char* name)
{
    return std::string(directory != nullptr ? directory : "") + name;
}

CRouteProfileTable g_table;

}  // namespace

class CRouteProfileTable::Guard {
public:
    explicit Guard(const CRouteProfileTable& table) : m_table(table) { m_table.Enter(); }
    ~Guard() { m_table.Leave(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    const CRouteProfileTable& m_table;
};

CRouteProfileTable::CRouteProfileTable()
{
    ResetAvoidTable();
}

CRouteProfileTable::~CRouteProfileTable()
{
    delete m_lock;
}

CRouteProfileTable& CRouteProfileTable::Instance()
{
    return g_table;
}

void CRouteProfileTable::Enter() const
{
    // Made on first use: the table exists before the engine's services do.
    std::call_once(m_lockOnce, [this] { m_lock = EngCreateLock(); });
    if (m_lock != nullptr) {
        m_lock->Enter();
    } else {
        m_fallbackLock.lock();
    }
}

void CRouteProfileTable::Leave() const
{
    if (m_lock != nullptr) {
        m_lock->Leave();
    } else {
        m_fallbackLock.unlock();
    }
}

void CRouteProfileTable::ResetAvoidTable()
{
    for (cvnRCAvoidEntry& e : m_avoid) {
        e = cvnRCAvoidEntry{};
    }
}

bool CRouteProfileTable::GetProfile(uint32_t index, cvnRCProfile& out) const
{
    if (index >= kRCProfileCount) {
        return false;
    }
    Guard guard(*this);
    out = m_profiles[index];
    return true;
}

bool CRouteProfileTable::GetAvoidEntry(uint32_t index, cvnRCAvoidEntry& out) const
{
    if (index >= kRCAttributeCount * kRCActionCount) {
        return false;
    }
    Guard guard(*this);
    out = m_avoid[index];
    return true;
}

uint32_t CRouteProfileTable::GetLevelCount() const
{
    Guard guard(*this);
    return m_levels;
}

int CRouteProfileTable::StoreProfile(uint32_t index, const cvnRCProfile& profile)
{
    if (index >= kRCProfileCount) {
        return 0;
    }
    // Copied outside the lock, so that readers wait only for the swap.
    cvnRCProfile copy = profile;
    Guard guard(*this);
    if (!copy.IsValid(m_levels)) {
        return 0;
    }
    std::swap(m_profiles[index], copy);
    return 1;
}

int CRouteProfileTable::Load(const char* directory, const char* /*secondPath*/, uint32_t levels)
{
    if (levels > kRCMaxLevels) {
        return 0;
    }
    {
        Guard guard(*this);
        m_levels = levels;
    }
    if (LoadProfileFile(directory) == 1) {
        return 1;
    }
    return LoadFallback(directory);
}

int CRouteProfileTable::LoadProfileFile(const char* directory)
{
    CIniFile ini;
    if (ini.Open(Join(directory, "r_modes.cfg").c_str()) != 1) {
        return 0;
    }
    {
        Guard guard(*this);
        ResetAvoidTable();
    }
    ProfileReader reader(ini, m_levels);
    for (uint32_t i = 0; i < kRCProfileCount; ++i) {
        const char* s = kRCProfileNames[i];
        cvnRCProfile p = cvnRCProfile::Defaults(m_levels);
        // Asked of the section table, so that the ".dat" form (which lists no entries) tells too.
        p.available = ini.HasSection(s) ? 1 : 0;
        const int base = reader.BaseMode(s);
        if (base >= 0 && static_cast<uint32_t>(base) < i) {
            GetProfile(static_cast<uint32_t>(base), p);
        }
        reader.PenaltyModes(s, p);
        reader.Penalties(s, p);
        reader.SearchOptions(s, p);
        reader.DistanceClasses(s, p);
        reader.AttributeFactors(s, p);
        if (StoreProfile(i, p) != 1) {
            return 0;
        }
    }
    LoadAvoidFile(directory);
    return 1;
}

void CRouteProfileTable::LoadAvoidFile(const char* directory)
{
    CIniFile ini;
    if (ini.Open(Join(directory, "avoid.cfg").c_str()) != 1) {
        return;
    }
    ProfileReader reader(ini, m_levels);
    for (uint32_t a = 0; a < kRCAttributeCount; ++a) {
        for (uint32_t action = 0; action < kRCActionCount; ++action) {
            char* v = reader.Value(kRCAttributeNames[a], kRCActionNames[action]);
            if (v == nullptr) {
                continue;
            }
            cvnRCAvoidEntry entry;
            GetAvoidEntry(a * kRCActionCount + action, entry);
            const size_t length = std::strlen(v);
            const char last = v[length - 1];
            if (last == '*') {
                entry.multiply = 1;
                v[length - 1] = '\0';
            } else if (last == 'S' || last == 's') {
                entry.multiply = 0;
                v[length - 1] = '\0';
            }
            ProfileReader::ReadFactorList(v, entry.values);
            Guard guard(*this);
            m_avoid[a * kRCActionCount + action] = entry;
        }
    }
}

int CRouteProfileTable::LoadFallback(const char* directory)
{
    CIniFile ini;
    if (ini.Open(Join(directory, "routing.cfg").c_str()) != 1) {
        return 0;
    }
    cvnRCProfile p = cvnRCProfile::Defaults(m_levels);
    {
        Guard guard(*this);
        ResetAvoidTable();
    }
    ProfileReader reader(ini, m_levels);
    reader.PenaltyModes("MAN_PENALTY", p);
    reader.Penalties("MAN_PENALTY", p);
    reader.SearchOptions("ROUTING", p);
    reader.LevelParameters("ROUTING", p.classes[0], false);
    for (uint32_t i = 0; i < kRCProfileCount; ++i) {
        p.available = i == 0 ? 1 : 0;
        if (StoreProfile(i, p) != 1) {
            return 0;
        }
    }
    return 1;
}

bool cvnRC_IsProfileAvailable(uint32_t index)
{
    cvnRCProfile p;
    return CRouteProfileTable::Instance().GetProfile(index, p) && p.available != 0;
}

int32_t cvnRC_GetProfileFlag(uint32_t index)
{
    cvnRCProfile p;
    return CRouteProfileTable::Instance().GetProfile(index, p) ? p.available : 0;
}

bool cvnRC_GetProfile(uint32_t index, cvnRCProfile& out)
{
    return CRouteProfileTable::Instance().GetProfile(index, out);
}

int cvnRC_StoreProfile(uint32_t index, const cvnRCProfile& profile)
{
    return CRouteProfileTable::Instance().StoreProfile(index, profile);
}
