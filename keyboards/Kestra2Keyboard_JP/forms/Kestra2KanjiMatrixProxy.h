// The kanji matrix form's counterpart of the keyboard's proxy: one pointer to every widget its
// builder makes, in order; owns nothing, no meta-object of its own.
#pragma once

#include <QList>
#include <QWidget>

class CvnBacking;
class CvnPushButton;
class CvnScrollArea;
class CvnTextBox;

#define KESTRA2_KANJI_MATRIX_PROXY_MEMBERS(X) \
    X(CvnBacking, backing) X(CvnScrollArea, scrollArea) X(QWidget, scrollAreaWidgetContents) \
    X(CvnPushButton, kanjiButtonTemplatex3) X(CvnPushButton, kanjiButtonTemplatex1) \
    X(CvnTextBox, kanjiButtonCaptionTemplate) X(CvnPushButton, kanjiButtonTemplatex4) \
    X(CvnPushButton, kanjiButtonTemplatex2) X(CvnPushButton, kanjiButtonTemplatex5)

class Kestra2KanjiMatrixProxy final : public QWidget {
public:
    explicit Kestra2KanjiMatrixProxy(QWidget* parent) : QWidget(parent) {}

#define KESTRA2_KANJI_MATRIX_PROXY_MEMBER(type, name) type* name = nullptr;
    KESTRA2_KANJI_MATRIX_PROXY_MEMBERS(KESTRA2_KANJI_MATRIX_PROXY_MEMBER)
#undef KESTRA2_KANJI_MATRIX_PROXY_MEMBER

    QList<QObject*> members() const;
};
