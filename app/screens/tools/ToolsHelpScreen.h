// The help topics of the tools menu: four geocaching pages, each row asking the tools flow to
// open its HTML document.
#pragma once

#include "TescaBaseScreen.h"

#include <QModelIndex>

class CvnList;

class ToolsHelpScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ToolsHelpScreen(QObject* ownerFlow, QWidget* parent);
    ~ToolsHelpScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    // The rows' topic texts translated again; their targets stay.
    void RetranslateLayout() override;

    CvnList* List() const;

public slots:
    void OnScrollValueChanged(int nPos);
    void OnItemClicked(const QModelIndex& index);
};
