// The six field layouts and the coordinate entry widget built on them: values in and out per
// input type, format switches, taps and the edit flow.
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QValidator>

#include "cvnCoordEntryWidget.h"
#include "cvnCoordFieldLayouts.h"
#include "cvnScreenTest.h"

namespace {

using E = cvnCoordEntryWidget;
using I = cvnInputWidget;

class CoordEntry : public cvnWidgetTesting::ScreenTest {};

struct LayoutCase {
    E::CoordType type;
    const char* form;
    QSize design;
    std::vector<std::pair<const char*, InputType>> fields;  // in widget order
    const char* latSign;
    const char* longSign;
};

const std::vector<LayoutCase>& Layouts()
{
    static const std::vector<LayoutCase> layouts = {
        {E::LAT_LONG_DD, "CELatLongDD", {240, 120},
         {{"latDD", I::LAT_DEG}, {"latSign", I::NORTHING_SIGN}, {"longDD", I::LON_DEG}, {"longSign", I::EASTING_SIGN}},
         "N", "W"},
        {E::LAT_LONG_DD_MMMMM, "CELatLongDDMMMMM", {241, 138},
         {{"latDD", I::LAT_DEG}, {"latMM", I::LAT_MIN}, {"latSign", I::NORTHING_SIGN},
          {"longDD", I::LON_DEG}, {"longMM", I::LON_MIN}, {"longSign", I::EASTING_SIGN}},
         "N", "W"},
        {E::LAT_LONG_DD_MM_SSS, "CELatLongDDMMSS", {292, 138},
         {{"latDD", I::LAT_DEG}, {"latMM", I::LAT_MIN}, {"latSS", I::LAT_SEC}, {"latSign", I::NORTHING_SIGN},
          {"longDD", I::LON_DEG}, {"longMM", I::LON_MIN}, {"longSS", I::LON_SEC}, {"longSign", I::EASTING_SIGN}},
         "N", "W"},
        {E::ZONE_NORTHING_EASTING, "CEZoneEN", {240, 123},
         {{"zone", I::ZONE}, {"longEntry", I::EASTING}, {"longSign", I::EASTING_SIGN},
          {"latEntry", I::NORTHING}, {"latSign", I::NORTHING_SIGN}},
         "N", "E"},
        {E::MGRS_USNG, "CEMgrs", {240, 123},
         {{"zone", I::ZONE}, {"longEntry", I::EASTING}, {"longSign", I::EASTING_SIGN},
          {"latEntry", I::NORTHING}, {"latSign", I::NORTHING_SIGN}},
         "N", "E"},
        {E::NUMERIC_COORD, "CENumeric", {240, 64}, {{"numEntry", I::NUMERIC}}, nullptr, nullptr},
    };
    return layouts;
}

TEST_F(CoordEntry, EachLayoutBuildsItsNamedFieldsWithTheirTypesAndSignLetters)
{
    for (const LayoutCase& layout : Layouts()) {
        QWidget target;
        ASSERT_TRUE(cvnCoordFieldLayouts::Build(layout.type, &target));
        EXPECT_EQ(target.objectName(), QString::fromLatin1(layout.form));
        EXPECT_EQ(target.size(), layout.design) << layout.form;
        const QList<cvnInputWidget*> fields = target.findChildren<cvnInputWidget*>();
        ASSERT_EQ(fields.size(), int(layout.fields.size())) << layout.form;
        for (size_t i = 0; i < layout.fields.size(); ++i) {
            EXPECT_EQ(fields.at(int(i))->objectName(), QString::fromLatin1(layout.fields[i].first)) << layout.form;
            EXPECT_EQ(fields.at(int(i))->inputType(), layout.fields[i].second) << layout.fields[i].first;
        }
        if (layout.latSign) {
            EXPECT_EQ(target.findChild<cvnInputWidget*>(QStringLiteral("latSign"))->text(), QString::fromLatin1(layout.latSign));
            EXPECT_EQ(target.findChild<cvnInputWidget*>(QStringLiteral("longSign"))->text(), QString::fromLatin1(layout.longSign));
        }
    }
    QWidget named;
    named.setObjectName(QStringLiteral("mine"));
    cvnCoordFieldLayouts::Build(E::MGRS_USNG, &named);
    EXPECT_EQ(named.objectName(), QStringLiteral("mine"));
    auto* zone = named.findChild<cvnInputWidget*>(QStringLiteral("zone"));
    EXPECT_EQ(zone->text(), QStringLiteral("00WWW"));
    EXPECT_TRUE(zone->boldDataFont());
    EXPECT_EQ(zone->scaleFontSize(), 70);
    EXPECT_EQ(zone->ssAlignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_TRUE(named.findChild<cvnInputWidget*>(QStringLiteral("latSign"))->isReadOnly());
    QWidget none;
    EXPECT_FALSE(cvnCoordFieldLayouts::Build(6, &none));
    EXPECT_TRUE(none.children().isEmpty());
}

TEST_F(CoordEntry, WithoutValuesTheDecimalDegreeFieldsReportTheirDefaults)
{
    E widget;
    EXPECT_EQ(widget.objectName(), QStringLiteral("CELatLongDD"));
    EXPECT_EQ(widget.coordType(), E::LAT_LONG_DD);
    EXPECT_EQ(widget.coordSubType(), E::LAT_LONG);
    const QVector<CoordData> coords = widget.getCoords();
    ASSERT_EQ(coords.size(), 4);
    const InputType order[] = {I::LAT_DEG, I::LON_DEG, I::NORTHING_SIGN, I::EASTING_SIGN};
    const char* texts[] = {"", "", "N", "W"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(coords[i].inputType, order[i]);
        EXPECT_EQ(coords[i].text, QString::fromLatin1(texts[i]));
        EXPECT_EQ(coords[i].top, 2147483648.0);
        EXPECT_EQ(coords[i].bottom, -2147483648.0);
        EXPECT_EQ(coords[i].decimals, 0);
    }
    const CoordData blank;
    EXPECT_EQ(blank.decimals, 6);
    EXPECT_EQ(blank.inputType, I::ZONE);
}

TEST_F(CoordEntry, ValuesGoInAndComeBackOnEveryLayout)
{
    E widget;
    widget.setReadOnly(false);
    for (const LayoutCase& layout : Layouts()) {
        widget.setCoordType(layout.type);
        QVector<CoordData> in;
        int n = 0;
        for (const auto& field : layout.fields) {
            ++n;
            in.append(CoordData(field.second, QString::number(n * 11), QStringLiteral("9999;_"), 77, n % 2 == 0,
                                n == 1, 90.0 + n, -90.0 - n, n));
        }
        in.append(CoordData(I::NUM_INPUT_TYPES, QStringLiteral("ignored"), QString(), 0, false, false, 1, 0, 1));
        widget.setCoords(in);
        QVector<CoordData> out = widget.getCoords();
        ASSERT_EQ(out.size(), int(layout.fields.size())) << layout.form;
        std::sort(in.begin(), in.end() - 1, [](const CoordData& a, const CoordData& b) { return a.inputType < b.inputType; });
        for (int i = 0; i < out.size(); ++i) {
            const std::string what = std::string(layout.form) + " field " + std::to_string(int(out[i].inputType));
            EXPECT_EQ(out[i].inputType, in[i].inputType) << what;
            EXPECT_EQ(out[i].text, in[i].text) << what;
            EXPECT_EQ(out[i].inputMask, in[i].inputMask) << what;
            EXPECT_EQ(out[i].top, in[i].top) << what;
            EXPECT_EQ(out[i].bottom, in[i].bottom) << what;
            EXPECT_EQ(out[i].decimals, in[i].decimals) << what;
            EXPECT_EQ(out[i].readOnly, in[i].readOnly) << what;
            EXPECT_EQ(out[i].atomicContent, in[i].atomicContent) << what;
            EXPECT_EQ(out[i].accuracy, 0) << what << ": the layout's accuracy, not the record's";
        }
    }
    // The widget's read-only flag is OR-ed in; an empty vector empties every field.
    widget.setReadOnly(true);
    widget.setCoords({CoordData(I::NUMERIC, QStringLiteral("12.5"), QString(), 0, false, false, 100, 0, 2)});
    const QVector<CoordData> out = widget.getCoords();
    EXPECT_TRUE(out.at(0).readOnly);
    EXPECT_EQ(out.at(0).text, QStringLiteral("12.5"));
    widget.setCoords({});
    EXPECT_TRUE(widget.getCoords().at(0).text.isEmpty());
    EXPECT_EQ(widget.getCoords().at(0).decimals, 0) << "validator removed";
}

TEST_F(CoordEntry, ValidatorsReadNumbersInTheCLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    E widget;
    widget.setCoordType(E::NUMERIC_COORD);
    widget.setCoords({CoordData(I::NUMERIC, QString(), QString(), 0, false, false, 100, 0, 2)});
    auto* field = widget.findChild<cvnInputWidget*>(QStringLiteral("numEntry"));
    QString number = QStringLiteral("12.5");
    int position = 0;
    EXPECT_EQ(field->validator()->validate(number, position), QValidator::Acceptable);
    QLocale::setDefault(before);
}

TEST_F(CoordEntry, SwitchingFormatsRebuildsOnceKeepsTheSizeAndSetsTheSubType)
{
    auto* widget = new E(&Screen());
    widget->resize(230, 100);
    widget->show();
    QSignalSpy changed(widget, &E::coordTypeChanged);
    auto* first = widget->findChild<cvnInputWidget*>(QStringLiteral("latDD"));
    widget->setCoordType(E::LAT_LONG_DD);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(widget->findChild<cvnInputWidget*>(QStringLiteral("latDD")), first) << "not rebuilt";

    const struct {
        E::CoordType type;
        E::CoordSubType sub;
    } cases[] = {{E::MGRS_USNG, E::NOT_USED},
                 {E::LAT_LONG_DD_MM_SSS, E::LAT_LONG},
                 {E::NUMERIC_COORD, E::NOT_USED},
                 {E::ZONE_NORTHING_EASTING, E::NOT_USED}};
    for (const auto& c : cases) {
        widget->setCoordType(c.type);
        EXPECT_EQ(widget->size(), QSize(230, 100)) << c.type;
        EXPECT_EQ(widget->coordSubType(), c.sub) << c.type;
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.takeLast().at(0).value<E::CoordType>(), c.type);
    }
    widget->setCoordSubType(E::LAT_ONLY);
    Settle();  // fields added to a shown widget appear at the next turn of the event loop
    EXPECT_TRUE(widget->findChild<cvnInputWidget*>(QStringLiteral("latSign"))->isVisible());
    EXPECT_FALSE(widget->findChild<cvnInputWidget*>(QStringLiteral("longSign"))->isVisible());
    EXPECT_TRUE(widget->findChild<cvnInputWidget*>(QStringLiteral("longEntry"))->isVisible());
    EXPECT_EQ(widget->coordSubType(), E::LAT_ONLY);
}

TEST_F(CoordEntry, ATapClicksUnlessTheFingerMoved15Pixels)
{
    const struct {
        QPoint moved;
        int clicks;
    } cases[] = {{{0, 0}, 1}, {{14, 0}, 1}, {{7, -7}, 1}, {{15, 0}, 0}, {{-8, 7}, 0}};
    for (const auto& c : cases) {
        auto* widget = new E(&Screen());
        widget->setGeometry(0, 0, 240, 120);
        widget->setReadOnly(true);
        widget->show();
        Settle();
        QSignalSpy clicks(widget, &E::clicked);
        QSignalSpy editing(widget, &E::editing);
        auto* field = widget->findChild<cvnInputWidget*>(QStringLiteral("latDD"));
        const QPoint at(field->width() / 2, field->height() / 2);
        QTest::mousePress(field, Qt::LeftButton, {}, at);
        QTest::mouseRelease(field, Qt::LeftButton, {}, at + c.moved);
        EXPECT_EQ(clicks.count(), c.clicks) << c.moved.x() << ", " << c.moved.y();
        EXPECT_EQ(editing.count(), 0) << "read-only fields never edit";
        delete widget;
    }
}

TEST_F(CoordEntry, OneEditRequestPerEditAndOneFieldEditingAtATime)
{
    auto* widget = new E(&Screen());
    widget->setGeometry(0, 0, 240, 120);
    widget->setModifiable(true);
    widget->setModifiable(true);  // once more: still one request per edit
    widget->show();
    Settle();
    QSignalSpy editing(widget, &E::editing);
    auto* latDD = widget->findChild<cvnInputWidget*>(QStringLiteral("latDD"));
    auto* longDD = widget->findChild<cvnInputWidget*>(QStringLiteral("longDD"));
    latDD->setText(QStringLiteral("47.5"));

    QTest::mouseClick(latDD, Qt::LeftButton);
    ASSERT_EQ(editing.count(), 1);
    const CoordData asked = editing.at(0).at(0).value<CoordData>();
    EXPECT_EQ(asked.inputType, I::LAT_DEG);
    EXPECT_EQ(asked.text, QStringLiteral("47.5"));
    EXPECT_EQ(editing.at(0).at(1).toString(), QString(QChar(0x02DA)));
    EXPECT_EQ(widget->getCurrentInput(), latDD);
    EXPECT_TRUE(latDD->isEditing());

    QTest::mouseClick(longDD, Qt::LeftButton);
    EXPECT_EQ(editing.count(), 2);
    EXPECT_FALSE(latDD->isEditing()) << "the first field finished editing";
    EXPECT_EQ(widget->getCurrentInput(), longDD);

    // The editor's answer, by signature as the screens connect it.
    EXPECT_TRUE(QMetaObject::invokeMethod(widget, "edited", Q_ARG(InputType, I::LON_DEG), Q_ARG(QString, QStringLiteral("8.25"))));
    EXPECT_EQ(longDD->text(), QStringLiteral("8.25"));
    EXPECT_TRUE(widget->isModified());

    widget->setCoordType(E::NUMERIC_COORD);
    EXPECT_TRUE(widget->getCurrentInput().isNull());
    QTest::mouseClick(widget->findChild<cvnInputWidget*>(QStringLiteral("numEntry")), Qt::LeftButton);
    EXPECT_EQ(editing.count(), 3) << "the rebuilt fields are wired once";
}

TEST_F(CoordEntry, TheSignaturesScreensConnectByAreKnown)
{
    const QMetaObject& meta = E::staticMetaObject;
    for (const char* signature : {"editing(CoordData,QString)", "edited(InputType,QString)", "coordTypeChanged(CoordType)",
                                  "editCoord(InputType,QString,QString,QString)", "clicked()"})
        EXPECT_GE(meta.indexOfMethod(signature), 0) << signature;
    EXPECT_GE(I::staticMetaObject.indexOfSignal("editing(InputType,QString,QString,QString)"), 0);
    for (const char* type : {"CoordData", "InputType", "CoordType"})
        EXPECT_TRUE(QMetaType::fromName(type).isValid()) << type;
}

}  // namespace
