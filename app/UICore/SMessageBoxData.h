// One request to the message-box flow: what the box shows and where its answer goes.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>

struct SMessageBoxData {
    // Buttons and icon: 0x0001 OK, 0x0002 Cancel, 0x0004 Yes, 0x0008 No, 0x0010 keyboard-style
    // OK, 0x1000 warning, 0x2000 question, 0x4000 info.
    uint16_t buttons = 0;
    QString text;  // HTML allowed
    QString title;
    QString iconPath;
    uint32_t timeoutMs = 0;
    QVariant userData;
    QObject* receiver = nullptr;
    // A slot text with the leading code ("1OnAnswer(int,QVariant)"); not owned.
    const char* resultSlot = nullptr;
};
Q_DECLARE_METATYPE(SMessageBoxData)
