// The candidate-button templates of the kanji bar (x1..x4) and of the kanji matrix (x1..x5), with
// the font their captions are measured in. One set is selected at a time; every operation on a
// set that is not complete gives a neutral result. The templates belong to the forms: they are
// held by guarded pointers, so a tree the host destroyed leaves an incomplete set, not a dangling one.
#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class CvnPushButton;
class CvnTextBox;
class QFontMetrics;
class QObject;
class QWidget;
class cvnKeyButton;

class KanjiTemplateSet {
public:
    explicit KanjiTemplateSet(QObject* owner);
    ~KanjiTemplateSet();

    void selectBar();
    void selectMatrix();
    int count() const { return m_count; }

    // Replaces the selected set by the templates under root; false at the first one missing.
    bool loadTemplates(QWidget* root);
    // The first template at least as wide as the text, else the widest.
    int fitTemplate(const QString& text);
    CvnPushButton* templateAt(int index);
    // A candidate key in the template's pictures and size, its click going to the owner's onKanji().
    cvnKeyButton* makeCandidateButton(const QString& text, int index, QWidget* parent);
    QString elideCaption(const QString& text, int width);
    QFont captionFont();
    int unitHeight();
    int unitWidth();
    bool complete();

private:
    struct Set {
        QList<QPointer<CvnPushButton>> buttons;
        QPointer<CvnTextBox> caption;
        std::unique_ptr<QFontMetrics> metrics;
    };

    QObject* m_owner;
    Set m_bar;
    Set m_matrix;
    Set* m_current = &m_bar;
    int m_count = 4;
};
