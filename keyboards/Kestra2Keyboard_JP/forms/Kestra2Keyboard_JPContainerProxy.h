// The object that the keyboard's builder hangs below its target as its first child: one pointer
// to every object the builder makes, in the order it makes them. The factory is shared by every
// keyboard built, so what belongs to one keyboard lives here. The pointers own nothing (each
// object belongs to its Qt parent); no meta-object of its own.
#pragma once

#include <QList>
#include <QWidget>

class CvnBacking;
class CvnPushButton;
class CvnTextBox;
class CvnWidget;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class cvnKeyButton;
class cvnMultiPageKeyboard;

// (class, member) in the order of creation: the alphabet page, the digits page, the symbols page
// and the kanji list bar.
#define KESTRA2_JP_PROXY_MEMBERS(X) \
    X(cvnMultiPageKeyboard, Kestra2Keyboard_JP) \
    X(QWidget, Alpha) X(QVBoxLayout, verticalLayout) X(CvnWidget, widget) X(QWidget, gridLayoutWidget) \
    X(QGridLayout, gridLayout_Alpha) \
    X(cvnKeyButton, alpha1) X(cvnKeyButton, alpha2) X(cvnKeyButton, alpha3) X(cvnKeyButton, hiraganaKatakana) \
    X(cvnKeyButton, alpha5) X(cvnKeyButton, alpha4) X(cvnKeyButton, alpha6) X(cvnKeyButton, alpha7) \
    X(cvnKeyButton, alpha8) X(cvnKeyButton, alpha9) X(cvnKeyButton, alpha10) X(cvnKeyButton, alpha11) \
    X(cvnKeyButton, alpha12) X(cvnKeyButton, alpha13) X(cvnKeyButton, alpha14) X(cvnKeyButton, alpha15) \
    X(cvnKeyButton, alpha16) X(cvnKeyButton, alpha20) X(cvnKeyButton, alpha19) X(cvnKeyButton, alpha18) \
    X(cvnKeyButton, alpha17) X(cvnKeyButton, alpha21) X(cvnKeyButton, alpha23) X(cvnKeyButton, alpha22) \
    X(cvnKeyButton, alpha24) X(cvnKeyButton, alpha25) X(cvnKeyButton, alpha26) X(cvnKeyButton, removeSelection) \
    X(cvnKeyButton, moveLeft) X(cvnKeyButton, moveRight) X(cvnKeyButton, okKey) X(cvnKeyButton, symbolKey) \
    X(QWidget, page) X(QWidget, gridLayoutWidget_2) X(QGridLayout, gridLayout_Digits) \
    X(cvnKeyButton, gidits1) X(cvnKeyButton, gidits2) X(cvnKeyButton, gidits3) X(cvnKeyButton, gidits25) \
    X(cvnKeyButton, gidits5) X(cvnKeyButton, gidits4) X(cvnKeyButton, gidits6) X(cvnKeyButton, gidits7) \
    X(cvnKeyButton, gidits8) X(cvnKeyButton, gidits9) X(cvnKeyButton, gidits10) X(cvnKeyButton, gidits11) \
    X(cvnKeyButton, gidits12) X(cvnKeyButton, gidits13) X(cvnKeyButton, gidits14) X(cvnKeyButton, gidits15) \
    X(cvnKeyButton, gidits16) X(cvnKeyButton, gidits17) X(cvnKeyButton, gidits18) X(cvnKeyButton, gidits19) \
    X(cvnKeyButton, gidits20) X(cvnKeyButton, gidits26) X(cvnKeyButton, gidits21) X(cvnKeyButton, gidits22) \
    X(cvnKeyButton, gidits23) X(cvnKeyButton, gidits24) X(cvnKeyButton, gidits27) X(cvnKeyButton, gidits28) \
    X(cvnKeyButton, moveRight_2) X(cvnKeyButton, okKey_2) X(cvnKeyButton, symbol1Key) X(cvnKeyButton, moveLeft_2) \
    X(QWidget, page_2) X(QWidget, gridLayoutWidget_3) X(QGridLayout, gridLayout_Symbols) \
    X(cvnKeyButton, symbols3) X(cvnKeyButton, symbols26) X(cvnKeyButton, symbols27) X(cvnKeyButton, symbols6) \
    X(cvnKeyButton, symbols7) X(cvnKeyButton, symbols5) X(cvnKeyButton, symbols25) X(cvnKeyButton, symbols10) \
    X(cvnKeyButton, symbols11) X(cvnKeyButton, symbols13) X(cvnKeyButton, symbols14) X(cvnKeyButton, symbols15) \
    X(cvnKeyButton, symbols17) X(cvnKeyButton, symbols18) X(cvnKeyButton, symbols19) X(cvnKeyButton, symbols9) \
    X(cvnKeyButton, symbols16) X(cvnKeyButton, symbols20) X(cvnKeyButton, symbols1) X(cvnKeyButton, symbols8) \
    X(cvnKeyButton, symbols2) X(cvnKeyButton, symbols4) X(cvnKeyButton, symbols12) X(cvnKeyButton, symbols21) \
    X(cvnKeyButton, symbols22) X(cvnKeyButton, symbols23) X(cvnKeyButton, symbols24) X(cvnKeyButton, symbols28) \
    X(cvnKeyButton, moveRight_3) X(cvnKeyButton, okKey_3) X(cvnKeyButton, alphaKey) X(cvnKeyButton, moveLeft_3) \
    X(QWidget, kanjiList) X(CvnBacking, backing) X(CvnPushButton, kanjiButtonTemplatex2) \
    X(CvnPushButton, kanjiButtonTemplatex3) X(QWidget, horizontalLayoutWidget) X(QHBoxLayout, horizontalLayout_16) \
    X(CvnPushButton, kanjiButtonTemplatex1) X(CvnTextBox, kanjiButtonCaptionTemplate) \
    X(CvnPushButton, kanjiButtonTemplatex4) X(cvnKeyButton, openKanjiMatrixButton)

class Kestra2Keyboard_JPContainerProxy final : public QWidget {
public:
    explicit Kestra2Keyboard_JPContainerProxy(QWidget* parent) : QWidget(parent) {}

#define KESTRA2_JP_PROXY_MEMBER(type, name) type* name = nullptr;
    KESTRA2_JP_PROXY_MEMBERS(KESTRA2_JP_PROXY_MEMBER)
#undef KESTRA2_JP_PROXY_MEMBER

    // Every member in order, as objects (null where the builder has not stored one).
    QList<QObject*> members() const;
};
