// The sorted media point list the picture browser program reads: a query of the user geodata
// store whose result is published in named shared memory ("MediaPointsExchangeFile") and held
// until the program reports that it has read it.
#pragma once

#include <QString>

#include <functional>

// The media point name of the store's current position, which new media files are named and
// tagged with; empty without the user geodata manager or a current point.
QString CurrentMediaPointName();
// Removes the file's media point from the user geodata manager's store; a set stand-in takes
// the path instead.
void RemoveMediaPointOf(const QString& path, const std::function<void(const QString& path)>& standIn);

class MediaPointQuery {
public:
    // What the query needs of the store; each one left empty is the application's user geodata
    // manager (no manager: no position, and a query that fails).
    struct Services {
        // The current position in degrees; false when there is none.
        std::function<bool(double& latitude, double& longitude)> currentPosition;
        // Runs the query and publishes it under the name: the result value, 0 on failure.
        std::function<int(const QString& exchangeName, const QString& query)> query;
        // Frees the published list of a result value.
        std::function<void(int result)> release;
    };

    explicit MediaPointQuery(Services services = {});
    // A list still published is freed.
    ~MediaPointQuery();
    MediaPointQuery(const MediaPointQuery&) = delete;
    MediaPointQuery& operator=(const MediaPointQuery&) = delete;

    // Kind 0 pictures, 1 movies, 2 sounds, sorted as the media settings say for that kind. False
    // when a distance sort had no position (the list is then sorted by date) and for another
    // kind (nothing is asked then). A list published before is freed first.
    bool Open(int kind);
    // Frees the published list, when there is one.
    void Close();
    // The stored result value; 0 when none is held.
    int Result() const { return m_result; }

private:
    Services m_services;
    int m_result = 0;
};
