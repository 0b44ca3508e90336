// A person answering the modal message boxes a step is about to raise: each box, as it shows, gets
// the next of the named buttons, and what it asked is kept. The boxes run their own modal loops,
// so the answers come from a poll on the main frame rather than from the test's own steps.
#pragma once

#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "OpenPopups.h"

#include <QAbstractButton>
#include <QLatin1String>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <deque>
#include <vector>

namespace cvnCommonScreensTesting {

// A message box as the person saw it.
struct Asked {
    QString title;
    QString text;
};

// Over a fixture with the main frame as frame_ (the poll goes with the frame at tear down).
template <typename Base>
class BoxAnswersTest : public Base {
protected:
    // The next boxes are answered with these buttons, in order, as each shows.
    void AnswerBoxes(std::vector<const char*> buttons)
    {
        answers_.assign(buttons.begin(), buttons.end());
        auto* poll = new QTimer(this->frame_);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            QWidget* box = OpenMessageBox();
            if (box == nullptr || box == answered_.data() || !box->isVisible())
                return;
            answered_ = box;
            Asked asked;
            if (auto* title = box->findChild<CvnTextBox*>(QStringLiteral("txtTitle")))
                asked.title = title->content();
            if (auto* text = box->findChild<CvnTextArea*>(QStringLiteral("txtMessage")))
                asked.text = text->toPlainText();
            asked_.push_back(asked);
            auto* button = answers_.empty() ? nullptr
                                            : box->findChild<QAbstractButton*>(QLatin1String(answers_.front()));
            if (!answers_.empty())
                answers_.pop_front();
            if (answers_.empty())
                poll->deleteLater();
            if (button != nullptr)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        poll->start();
    }

    std::deque<const char*> answers_;
    QPointer<QWidget> answered_;
    std::vector<Asked> asked_;
};

}  // namespace cvnCommonScreensTesting
