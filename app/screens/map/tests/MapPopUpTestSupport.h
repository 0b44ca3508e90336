// What the tests of the map pop-ups share: a map view double that pans and redraws, a scripted
// object under the cursor, and a fixture with a map control on the layout host, with lookups
// of what a pop-up shows and a screenshot of the screen.
#pragma once

#include "CvnMapControl.h"
#include "CvnTextBox.h"
#include "IMapQuickInfo.h"
#include "QuietMapView.h"
#include "cvnLayoutHostTest.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace mappopuptest {

using cvnLayoutHostTesting::Find;

inline constexpr QSize kScreen(240, 320);

// A map that pans: a grid drawn shifted by the pan, redrawn with BitmapUpdated() as the map
// view provider does. Map points are in the unpanned picture's pixels.
class PannedView : public QObject, public QuietMapView {
    Q_OBJECT
public:
    QPoint ToScreen(QPoint mapPoint) const { return mapPoint + pan; }
    void Pan(QPoint delta)
    {
        pan += delta;
        if (control)
            control->update();
        emit BitmapUpdated();
    }

    QPixmap Render(const QRect&) override
    {
        QPixmap picture(kScreen);
        picture.fill(QColor(0xE8, 0xF0, 0xD8));
        QPainter painter(&picture);
        painter.setPen(QColor(0xB0, 0xC0, 0xA0));
        for (int x = pan.x() % 40; x < kScreen.width(); x += 40)
            painter.drawLine(x, 0, x, kScreen.height());
        for (int y = pan.y() % 40; y < kScreen.height(); y += 40)
            painter.drawLine(0, y, kScreen.width(), y);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        for (QPoint object : objects)
            painter.drawEllipse(ToScreen(object), 3, 3);
        return picture;
    }
    void MousePress(QMouseEvent*) override { ++presses; }
    void AttachControl(CvnMapControl* c) override { control = c; }
    void DetachControl(CvnMapControl*) override { control = nullptr; }

    QPoint pan;
    std::vector<QPoint> objects;
    CvnMapControl* control = nullptr;
    int presses = 0;

signals:
    void BitmapUpdated();
};

// The object under the cursor, answering what the test scripts; it counts the (dis)connections
// of BitmapUpdated() and remembers the icon size asked for.
class ScriptedQuickInfo : public IMapQuickInfo {
public:
    explicit ScriptedQuickInfo(PannedView* view = nullptr) : view(view) {}

    QString GetName() override { return name; }
    QString GetTrackLengthText() override { return trackLength; }
    QString GetDistanceBetweenText() override { return distance; }
    QString GetBearingText() override { return bearing; }
    unsigned GetBearingSector() override { return sector; }
    int GetReverseBearing() override { return 0; }
    QString GetElevationText() override { return elevation; }
    QString GetCoordinateText1() override { return first; }
    QString GetCoordinateText2() override { return second; }
    QString GetRatingsText() override { return ratings; }
    int GetRibbonFlag() override { return ribbon; }
    QPoint GetScreenPoint() override { return view ? view->ToScreen(mapPoint) : mapPoint; }
    QString GetCoordinateText3() override { return zone; }
    void ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect) override
    {
        (connect ? connects : disconnects) += 1;
        if (view == nullptr)
            return;
        if (connect)
            QObject::connect(view, SIGNAL(BitmapUpdated()), receiver, member);
        else
            QObject::disconnect(view, SIGNAL(BitmapUpdated()), receiver, member);
    }
    // A square of the icon colour in the size asked for; null without a colour.
    QPixmap GetIcon(QSize size) override
    {
        iconSizes.push_back(size);
        if (!iconColour.isValid() || size.isEmpty())
            return {};
        QPixmap icon(size);
        icon.fill(iconColour);
        return icon;
    }
    int GetGeocacheSize() override { return sizeIndex; }
    int IsFavorite() override { return favourite; }
    int GetGeocacheStatus() override { return status; }
    int HasTravelBug() override { return travelBug; }
    int HasMedia() override { return media; }
    int GetQuickInfoMode() override { return mode; }

    PannedView* view;
    QPoint mapPoint;
    QString name = QStringLiteral("Summit Cross");
    QString trackLength = QStringLiteral("12.4 km");
    QString distance = QStringLiteral("1.2 km");
    QString bearing = QStringLiteral("215\u00B0");
    QString elevation = QStringLiteral("2 134 m");
    unsigned sector = 5;
    int mode = 1;
    QString first = QStringLiteral("N47\u00B000.600'");
    QString second = QStringLiteral("E008\u00B000.600'");
    QString zone;
    QString ratings = QStringLiteral("( 2.5 / 4 )");
    QColor iconColour = QColor(0x20, 0x60, 0xC0);
    int sizeIndex = 2;
    int status = 1;
    int ribbon = 0;
    int favourite = 0;
    int travelBug = 0;
    int media = 0;
    int connects = 0;
    int disconnects = 0;
    std::vector<QSize> iconSizes;
};

// A screen on the host holding the map control "cvnMapControl" over the panned view: the
// parent the map flow gives its pop-ups.
class MapPopUpTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        screen_ = new QWidget(host_);
        screen_->setGeometry(QRect(QPoint(0, 0), kScreen));
        control_ = new CvnMapControl(screen_);
        control_->setObjectName(QStringLiteral("cvnMapControl"));
        control_->setGeometry(QRect(QPoint(0, 0), kScreen));
        control_->SetMapViewInterface(&view_);
        screen_->show();
    }
    void TearDown() override
    {
        control_->SetMapViewInterface(nullptr);
        delete screen_;
        LayoutHostTest::TearDown();
    }

    // A text box's content; "<none>" without the box.
    static QString Content(const QWidget* popUp, const char* name)
    {
        const auto* box = Find<CvnTextBox>(popUp, name);
        return box ? box->content() : QStringLiteral("<none>");
    }
    // Absent counts as hidden.
    static bool Hidden(const QWidget* popUp, const char* name)
    {
        const auto* widget = Find<QWidget>(popUp, name);
        return widget == nullptr || widget->isHidden();
    }
    void Screenshot(const QString& name)
    {
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(screen_->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"));
    }

    PannedView view_;
    QWidget* screen_ = nullptr;
    CvnMapControl* control_ = nullptr;
};

}  // namespace mappopuptest
