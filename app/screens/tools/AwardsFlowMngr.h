// The awards page: a flow of its own with one screen, which the tools flow fills with the page
// it built from the awards provider.
#pragma once

#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

class AwardsScreen;
class IAwardsProvider;

class AwardsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit AwardsFlowMngr(QWidget* parent = nullptr);
    ~AwardsFlowMngr() override;

    // Shows the screen, made on the first start and reused afterwards.
    void Start() override;

    AwardsScreen* Screen() const;

public slots:
    void OnAwardsBackClicked();
    // The file's text (an empty page when it cannot be read) under the header.
    void OnSetHTMLFile(QString& path, QString& header);
    void OnSetHTMLText(QString& body, QString& header);

private:
    QPointer<AwardsScreen> m_screen;
};

UIFlowMngr* CreateAwardsFlow();

// The program's one awards provider, installed by the program when the product has awards;
// null otherwise. Not owned.
void SetAwardsProvider(IAwardsProvider* provider);
IAwardsProvider* GetAwardsProvider();
// The found totals a compass's two award icons stand for: those of the installed provider while
// an award's compass background is chosen, else 0 and 0 (no icon).
void GetAwardCompassTotals(int& regular, int& ape);
