#include "RouteFlowDoubles.h"

#include "cvnRecordingScreenFlows.h"

namespace routeflowdoubles {

struct MapRecorder::Entries {
    explicit Entries(Log* log) : map(log) {}
    cvnScreensTesting::RecordingMapEntries map;
};

MapRecorder::MapRecorder(Log* log) : m_entries(std::make_unique<Entries>(log)) {}

MapRecorder::~MapRecorder() = default;

void RegisterBoxes(Log* log) { cvnScreensTesting::RegisterScriptedMessageBoxFlow(log); }

QList<Box> PendingBoxes()
{
    QList<Box> boxes;
    if (cvnScreensTesting::ScriptedMessageBoxFlow* flow = cvnScreensTesting::MessageBoxes())
        for (const auto& request : flow->pending)
            boxes.append({request.text, request.title, request.buttons, request.slot});
    return boxes;
}

std::string OldestBox()
{
    const QList<Box> boxes = PendingBoxes();
    if (boxes.isEmpty())
        return "none";
    const Box& b = boxes.first();
    return "'" + b.text.toStdString() + "' '" + b.title.toStdString() + "' " +
           QString::number(b.buttons, 16).toStdString();
}

bool AnswerBox(int result)
{
    cvnScreensTesting::ScriptedMessageBoxFlow* flow = cvnScreensTesting::MessageBoxes();
    return flow != nullptr && flow->Answer(result);
}

}  // namespace routeflowdoubles
