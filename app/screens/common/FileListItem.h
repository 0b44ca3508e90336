// One row of the log play screen's file list: the shortened path and a check mark on the row
// that is playing.
#pragma once

#include "AppScreen.h"

class FileListItem : public AppScreen {
    Q_OBJECT
public:
    // Built at once from the layout "FileListItem".
    explicit FileListItem(QWidget* list);
    ~FileListItem() override;

    void SetData(const QString& text, bool active);

protected:
    // Left to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;
};
