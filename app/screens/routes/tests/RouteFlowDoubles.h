// The recording doubles of the route details flow's tests that live behind the map's entry
// header (whose route type the route interfaces' cannot meet in one file): the map flow's
// entries and the scripted message-box flow, reached through plain types.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace routeflowdoubles {

using Log = std::vector<std::string>;

// Installs the recording map entries ("map: ..." lines) while it lives.
class MapRecorder {
public:
    explicit MapRecorder(Log* log);
    ~MapRecorder();
    MapRecorder(const MapRecorder&) = delete;
    MapRecorder& operator=(const MapRecorder&) = delete;

private:
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};

struct Box {
    QString text;
    QString title;
    unsigned buttons = 0;
    QByteArray slot;
};

// The scripted message-box flow registered as "MessageBoxFlow".
void RegisterBoxes(Log* log);
// The boxes not answered yet, oldest first.
QList<Box> PendingBoxes();
// The oldest open box as "'text' 'title' buttons-in-hex", or "none".
std::string OldestBox();
// Answers the oldest open box; false when none is open.
bool AnswerBox(int result);

}  // namespace routeflowdoubles
