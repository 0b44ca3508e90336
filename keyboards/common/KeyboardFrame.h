// The frame every keyboard plug-in builds before its keys: the target named and sized around its
// proxy, and the multi-page keyboard in the proxy; and, for keyboards of box-layout rows, the
// whole build and retranslation of their pages through the proxy's entries.
#pragma once

#include <QRect>
#include <QSize>
#include <cstddef>

#include "KeyboardRows.h"

class QWidget;
class cvnMultiPageKeyboard;

namespace cvnKeyboards {

// Names the proxy, names the target after the layout when it has no name, and sizes the target.
void PrepareTarget(QWidget* target, QWidget* proxy, const char* proxyName, const char* layoutName, QSize size);

// Creates the keyboard in the proxy at its place, stretching vertically, with its minimum size.
cvnMultiPageKeyboard* MakeKeyboard(QWidget* proxy, const char* name, const QRect& geometry, QSize minimum);

// A keyboard of box-layout rows: its pages, the first added shown.
struct RowKeyboard {
    const char* name;
    QRect geometry;
    QSize minimum;
    const PageRecord* pages;
    std::size_t pageCount;
    // Set on the still empty stack before any page (the stack ignores it); -1: not set.
    int indexBeforePages;
};

// Builds the keyboard and its pages in the proxy (which fills the target), writing every object
// into the entries; returns how many it wrote.
std::size_t BuildRowKeyboard(QWidget* target, QWidget* proxy, ProxyEntry* entries, std::size_t capacity,
                             const RowKeyboard& keyboard);

// Sets the texts again from entries a whole build wrote: the keyboard's title, then each page's keys.
void RetranslateRowKeyboard(const ProxyEntry* entries, std::size_t count, const RowKeyboard& keyboard,
                            const char* context);

}  // namespace cvnKeyboards
