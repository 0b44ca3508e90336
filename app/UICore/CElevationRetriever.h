// Elevations of the open maps that survive a map reload: the retriever owns an elevation
// source, drops it when the map manager announces a reload and makes a new one when the
// reload is over. Interface thread.
#pragma once

#include "MapServiceLinks.h"

#include <QObject>

#include <cstdint>
#include <memory>

class IElevationSource;

class CElevationRetriever : public QObject {
    Q_OBJECT
public:
    static constexpr double kNoElevation = -9999.0;

    // Makes the source with the maker and follows the map manager's reload signals (direct
    // connections); either may be missing.
    explicit CElevationRetriever(QObject* mapManager = GetMapManagerObject(),
                                 ElevationSourceMaker maker = GetElevationSourceMaker(), QObject* parent = nullptr);
    ~CElevationRetriever() override;

    // A source exists.
    bool IsReady() const { return m_source != nullptr; }
    // Metres at the point; kNoElevation when not ready, when the source has no data there, and
    // for anything below it.
    virtual double GetElevation(double latitude, double longitude);
    // points: count pairs in the source's form (longitude, negated latitude). False for no
    // points or no source; true when the source filled the elevations.
    bool GetElevations(const double* points, int32_t count, int16_t* elevations);
    // Null while no source exists.
    virtual IElevationSource* GetElevationSource() { return m_source.get(); }

public slots:
    void OnMapsReloading();
    void OnMapsReloaded();

private:
    ElevationSourceMaker m_maker;
    std::unique_ptr<IElevationSource> m_source;
};
