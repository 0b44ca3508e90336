// The map elevation lookup the position provider needs: one elevation per point and the
// elevation source behind it. The application's retriever implements it; a provider without
// one answers "no elevation".
#pragma once

class IElevationSource;

class CElevationRetriever {
public:
    static constexpr double kNoElevation = -9999.0;

    virtual ~CElevationRetriever() = default;
    // Metres at the point (degrees); kNoElevation when the map has none there.
    virtual double GetElevation(double latitude, double longitude) { (void)latitude; (void)longitude; return kNoElevation; }
    // Null while no elevation data is open.
    virtual IElevationSource* GetElevationSource() { return nullptr; }
};
