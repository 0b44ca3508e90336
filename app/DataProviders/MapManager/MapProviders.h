// The optional chart and OSM map providers of the map manager. Each is a process-wide object
// that a factory of the product would install at start-up; this system installs none, so both
// are absent and every step that needs one is skipped (tests install their own).
#pragma once

#include <QString>
#include <QStringList>

namespace ns_MapManager {

class IChartProvider {
public:
    virtual ~IChartProvider() = default;
    // The selected charts (list 2).
    virtual void SetCharts(const QStringList& charts) = 0;
    virtual bool AcceptsChart(const QString& path) = 0;
    // Name, version and date of a chart into texts (three; the first preset to the file
    // name); false when the provider refuses the file.
    virtual bool DescribeChart(const QString& path, QStringList& texts) = 0;
    // The query a tools screen makes through the manager.
    virtual int ToolsQuery() = 0;
};

class IOsmProvider {
public:
    virtual ~IOsmProvider() = default;
    // The wildcard pattern of its files, added to the scan patterns.
    virtual QString FilePattern() = 0;
    virtual bool Open(const QString& path, const void* drawResources, const QString& conversionTable) = 0;
    virtual void Close() = 0;
};

// Not owned; null removes it.
void SetChartProvider(IChartProvider* provider);
IChartProvider* GetChartProvider();
void SetOsmProvider(IOsmProvider* provider);
IOsmProvider* GetOsmProvider();

}  // namespace ns_MapManager
