// The layouts build widgets by class and set their properties by name, and screens connect to
// them by signature text: a misspelt or missing name would silently make a dynamic property or
// a failed connection, so every name of the widgets' tables is written and read back here.
#include <QMetaMethod>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QVariant>

#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnProgressBar.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "CvnWidget.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Solid;

class PropertiesByName : public cvnWidgetTesting::ScreenTest {
protected:
    struct Property {
        const char* name;
        QVariant value;
    };

    // Pictures compare by identity: the widget keeps the picture it was given.
    static bool Same(const QVariant& a, const QVariant& b)
    {
        if (a.metaType() == QMetaType::fromType<QPixmap>())
            return b.metaType() == a.metaType() && a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
        return a == b;
    }

    static void WriteAndRead(QObject& widget, std::initializer_list<Property> properties)
    {
        const QMetaObject* meta = widget.metaObject();
        for (const Property& p : properties) {
            SCOPED_TRACE(testing::Message() << meta->className() << "::" << p.name);
            const int index = meta->indexOfProperty(p.name);
            ASSERT_GE(index, 0) << "not a declared property";
            EXPECT_TRUE(meta->property(index).isWritable());
            EXPECT_TRUE(widget.setProperty(p.name, p.value));
            EXPECT_TRUE(Same(widget.property(p.name), p.value)) << widget.property(p.name).toString().toStdString();
        }
        EXPECT_TRUE(widget.dynamicPropertyNames().isEmpty());
    }

    static void ExpectMethods(const QObject& widget, std::initializer_list<const char*> signalNames,
                              std::initializer_list<const char*> slotNames)
    {
        const QMetaObject* meta = widget.metaObject();
        for (const char* s : signalNames)
            EXPECT_GE(meta->indexOfSignal(s), 0) << meta->className() << " signal " << s;
        for (const char* s : slotNames)
            EXPECT_GE(meta->indexOfSlot(s), 0) << meta->className() << " slot " << s;
    }
};

TEST_F(PropertiesByName, ButtonsPopupAndPanel)
{
    CvnPushButton button;
    WriteAndRead(button, {{"normal", Solid({40, 30}, Qt::blue)},
                          {"pressed", Solid({40, 30}, Qt::red)},
                          {"focused", Solid({40, 30}, Qt::green)},
                          {"disabled", Solid({40, 30}, Qt::gray)},
                          {"shiftOnPress", QPoint(3, 1)},
                          {"eventPropagation", true}});
    ExpectMethods(button, {"clicked(QString)"}, {"onClicked()"});

    CvnListButton row;
    ExpectMethods(row, {"clicked(QString)"}, {"onListItemClicked()", "onDelayedMousePress()"});

    CvnPopup popup(&Screen());
    popup.setGeometry(0, 0, kScreenWidth, kScreenHeight);
    WriteAndRead(popup, {{"imageTop", Solid({200, 30}, Qt::red)},
                         {"imageFill", Solid({200, 8}, Qt::white)},
                         {"imageBottom", Solid({200, 40}, Qt::blue)},
                         {"imageBkgndBrush", Solid({2, 2}, Qt::black)},
                         {"verticalMargins", 8},
                         {"m_nFooterShift", 10},
                         {"clientAreaHeight", 150}});

    CvnWidget panel;
    WriteAndRead(panel, {{"Background", Solid({24, 24}, Qt::darkGreen)}});
    EXPECT_STREQ(panel.metaObject()->className(), "CvnWidget");
}

TEST_F(PropertiesByName, TextBoxAndStatusIndicator)
{
    CvnTextBox box;
    WriteAndRead(box, {{"fontPixelSize", 17},
                       {"ellipsis", true},
                       {"editBox", true},
                       {"isClickable", true},
                       {"content", QStringLiteral("Elevation")},
                       {"minFontPixelSize", 11},
                       {"maxFontStretch", 80}});
    ExpectMethods(box, {"clicked()", "clicked(QString)"}, {"setContent(QString)"});

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList pictures{folder.filePath(QStringLiteral("1.png")), folder.filePath(QStringLiteral("2.png"))};
    for (const QString& name : pictures)
        ASSERT_TRUE(Solid({16, 12}, Qt::red).save(name));
    CvnStatusIndicator indicator;
    WriteAndRead(indicator, {{"images", pictures}, {"status", 2}});
    ExpectMethods(indicator, {}, {"setStatus(int)", "status()"});

    CvnProgressBar bar;
    EXPECT_STREQ(bar.metaObject()->className(), "CvnProgressBar");
}

}  // namespace
