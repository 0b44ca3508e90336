// The map service's accessor on the road events of the open maps (the attribute tables), as the
// road-network client reaches them: a caller holds a CTimeRules* and passes its address, as for
// the segment lists. An event is a rule; its key is the event key.
#pragma once

#include "CAttributeTables.h"
#include "CEngPlainArray.h"
#include "CLocationReference.h"
#include "GeoTypes.h"
#include "ISegmentList.h"
#include "RoutingMapServices.h"

#include <cstdint>
#include <string>
#include <vector>

class CDateTime;
class CLocationResolver;
class CMapSet;
class CRoutingConfig;
class CTrafficAccess;
struct CDbRecordReader;

class CTimeRules {
public:
    // The holder receives null, or a new accessor when the tables are loaded (they and the
    // optional configuration and traffic access outlive it). The holder's address.
    static CTimeRules** Create(CTimeRules** holder, CAttributeTables* tables, const CRoutingConfig* config,
                               CTrafficAccess* access);
    // Nothing for a holder of null; the holder keeps its old address.
    static void Delete(CTimeRules** holder);

    // 1 for an accessor on loaded tables, 0 for null.
    static int IsLoaded(const CTimeRules* rules);
    // Loaded, below the configuration's layer count and that layer's row exists.
    bool IsTableOpen(uint32_t table) const;
    // The rule's box (smallest x, smallest y, largest x, largest y); 1 when found, out unchanged
    // otherwise.
    int GetRuleValues(uint32_t key, int32_t (&out)[4]);
    // The event record, null when there is none: valid while the caller holds Lock.
    const CRoadEvent* GetRuleData(uint32_t key) const;
    int Lock() { return m_tables.LockShared(); }
    // The scale the rules' routing values are applied with.
    const IEventCostScale& CostScale() const { return m_tables.CostTables().Scale(); }
    void Unlock() { m_tables.UnlockShared(); }
    // The list is emptied, then receives the rules meeting the segment's end-node span; 1
    // when there is one.
    int GetSegmentEntries(const CRoadSegment& segment, CEngArray<CEventOnSegment>& list);
    uint32_t Count();
    // The rule's segments appended to the caller's list; 1 when all were added.
    static int GetSegments(CTimeRules* rules, uint32_t key, ISegmentList** list);
    // The texts of the rule's two locations; 0 without a traffic access or the rule.
    static int GetTexts(CTimeRules* rules, uint32_t key, std::string (&texts)[2]);
    // The same with the collation of the texts: the record reader whose key collation it is
    // (null when there is none, and then 0).
    static int GetTexts(CTimeRules* rules, uint32_t key, std::string (&texts)[2], CDbRecordReader** collation);
    // The record reader of level 0 of the map a location pair names: the first location's
    // database index, the second's when the first has none; null without a map set or index.
    CDbRecordReader* LocationCollation(const CLocationRef (&locations)[2]) const;

    // The time-rule test of a 27-byte time-rule record: whether it holds at the instant
    // (start equal to end) or at some time between the two; 0 for a null or empty record.
    static int CheckRecord(const uint8_t* record, const CDateTime& start, const CDateTime& end);

    // The map set the location texts' collation comes from and the resolver of location
    // references over the maps' location lists; either may be null. Both outlive the accessor.
    void SetMapSet(CMapSet* set) { m_mapSet = set; }
    void SetResolver(CLocationResolver* resolver) { m_resolver = resolver; }
    // A location reference as segment references: those of its start location appended to
    // first, of the later locations to following; the start location's point (degrees, left
    // as it was when it is not found) and the values (value, table index) of the last later
    // location that reports one and of the start location. 1 when any reference was found;
    // 0 without a resolver.
    static int Resolve(CTimeRules* rules, const CLocationReference& reference, CEngPlainArray<CLocSegmentRef>& first,
                       GeoPoint& point, CEngPlainArray<CLocSegmentRef>& following, int32_t (&values)[4]);
    // The same, keeping only the references of maps whose table is open (IsTableOpen): 0 when
    // none is left.
    static int ResolveChecked(CTimeRules* rules, const CLocationReference& reference,
                              CEngPlainArray<CLocSegmentRef>& first, GeoPoint& point,
                              CEngPlainArray<CLocSegmentRef>& following, int32_t (&values)[4]);

private:
    CTimeRules(CAttributeTables& tables, const CRoutingConfig* config, CTrafficAccess* access)
        : m_tables(tables), m_config(config), m_access(access)
    {
    }

    CAttributeTables& m_tables;
    const CRoutingConfig* m_config;
    CTrafficAccess* m_access;
    CMapSet* m_mapSet = nullptr;
    CLocationResolver* m_resolver = nullptr;
};

// A feature consumer that evaluates the features of engine layers against time rules: the
// routing configuration attaches its slots; the layers' cell caches then call Evaluate and
// Bind for each feature they hand on.
class CFeatureRuleConsumer final : public CRuleConsumer {
public:
    void SetEvaluators(TimeRuleEvaluatorFn road, TimeRuleEvaluatorFn feature, void* data) override;
    void SetCategoryLookup(TimeRuleLookupFn lookup) override { m_categoryLookup = lookup; }
    void SetRecordBinder(TimeRuleEvaluatorFn binder) override { m_binder = binder; }
    void SetLayerLookup(TimeRuleLookupFn lookup) override { m_layerLookup = lookup; }
    // Each engine layer once; a layer registered again takes the later kind.
    int RegisterLayer(uint32_t engineLayer, int road) override;

    // 1 road layer, 0 other layer, -1 not registered.
    int LayerKind(uint32_t engineLayer) const;
    bool RoadSlotsSet() const { return m_categoryLookup != nullptr && m_roadEvaluator != nullptr; }
    bool LayerSlotsSet() const { return m_layerLookup != nullptr && m_binder != nullptr; }

    // A road feature of (record, category value, key) against its rule: the road evaluator for
    // the whole-segment costs, the part evaluator for the costs of its parts. context is what
    // the evaluators read (the attached user data when null). 0 when a slot is empty or no
    // rule is configured.
    int EvaluateRoad(CRuleFeature& feature, uint32_t record, uint32_t value, uint32_t key, void* context) const;
    int EvaluateRoadParts(CRuleFeature& feature, uint32_t record, uint32_t value, uint32_t key, void* context) const;
    // A feature of another layer: the binder stores the rule found (null for none) in the
    // feature; 0 when a slot is empty.
    int Bind(CRuleFeature& feature, uint32_t record, uint32_t value, uint32_t key) const;

private:
    struct CLayer {
        uint32_t engineLayer;
        int road;
    };

    TimeRuleEvaluatorFn m_roadEvaluator = nullptr;
    TimeRuleEvaluatorFn m_featureEvaluator = nullptr;
    TimeRuleEvaluatorFn m_binder = nullptr;
    TimeRuleLookupFn m_categoryLookup = nullptr;
    TimeRuleLookupFn m_layerLookup = nullptr;
    void* m_data = nullptr;
    std::vector<CLayer> m_layers;
};
