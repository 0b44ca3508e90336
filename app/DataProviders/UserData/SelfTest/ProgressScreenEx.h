// The progress pop-up of the store self-test: the common progress screen with a headline, an
// abort by a tap outside (after a question), and the question between two tests. The test runs
// in the interface thread and processes events after every step, so the answers (queued slot
// calls of the message-box flow) reach this pop-up while it runs.
#pragma once

#include "ProgressScreen.h"

#include <QPointer>
#include <QString>

class ProgressScreenEx : public ProgressScreen {
    Q_OBJECT
public:
    // The parent is also the progress screen's owner. Hidden until shown.
    explicit ProgressScreenEx(QWidget* parent);
    ~ProgressScreenEx() override;

    const QString& Headline() const { return m_headline; }
    void SetHeadline(const QString& headline);
    bool IsAborted() const { return m_aborted; }

    // True (stop) at once when aborted or hidden; false at once without the ask flag; else asks
    // whether the next test may start, waits for the answer and reports the abort.
    bool AskNextTest(bool ask, const QString& completedTest);

    void OnTapOutside() override;
    void ApplyState() override;

public slots:
    void OnClickOutside(int answer);
    void OnTestCompleted(int answer);

private:
    void Abort();

    QString m_headline;
    // Only ever goes from false to true.
    bool m_aborted = false;
    // The answer to the question between tests has come.
    bool m_answered = false;
};
