// The Qt 4 mapping layer. Qt 6 checks the language and country tables itself: each Qt 4 number
// must give the enumerator whose ISO code Qt 4.5 gave that number.
#include "Qt4Values.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Qt 4.5's language codes by number, 1 (C) to 165. Where Qt later folded a language into
// another, the code of the language it became follows a '>' (Moldavian is Romanian now); a
// language that is only known by another code now has it after a '=' (Norwegian is Bokmal);
// "-" is a language Qt 6 does not have.
const char kQt4LanguageCodes[] =
    "C ab om aa af sq am ar hy as ay az ba eu bn dz - bi br bg my be km ca zh co hr cs da nl en "
    "eo et fo fj fi fr fy gd gl ka de el kl gn gu ha he hi hu is id ia ie iu ik ga it ja jv kn "
    "ks kk rw ky ko ku rn lo la lv ln lt mk mg ms ml mt mi mr mo>ro mn na ne no=nb oc or ps fa pl "
    "pt pa qu rm ro ru sm sg sa sr sh>sr st tn sn sd si ss sk sl so es su sw sv tl=fil tg ta tt te "
    "th bo ti to ts tr tk tw>ak ug uk ur uz vi vo cy wo xh yi yo za zu nn bs dv gv kw ak kok gaa ig "
    "kam syr byn gez kfo sid cch tig kaj fur ve ee wal haw kcg ny";

// Qt 4.5's country codes by number, 1 to 241; "-" is a country that no longer exists.
const char kQt4CountryCodes[] =
    "AF AL DZ AS AD AO AI AQ AG AR AM AW AU AT AZ BS BH BD BB BY BE BZ BJ BM BT BO BA BW BV BR IO "
    "BN BG BF BI KH CM CA CV KY CF TD CL CN CX CC CO KM CD CG CK CR CI HR CU CY CZ DK DJ DM DO TL "
    "EC EG SV GQ ER EE ET FK FO FJ FI FR - GF PF TF GA GM GE DE GH GI GR GL GD GP GU GT GN GW GY HT "
    "HM HN HK HU IS IN ID IR IQ IE IL IT JM JP JO KZ KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU "
    "MO MK MG MW MY MV ML MT MH MQ MR MU YT MX FM MD MC MN MS MA MZ MM NA NR NP NL - NC NZ NI NE "
    "NG NU NF MP NO OM PK PW PS PA PG PY PE PH PN PL PT PR QA RE RO RU RW KN LC VC WS SM ST SA SN "
    "SC SL SG SK SI SB SO ZA GS ES LK SH PM SD SR SJ SZ SE CH SY TW TJ TZ TH TG TK TO TT TN TR TM "
    "TC TV UG UA AE GB US UM UY UZ VU VA VE VN VG VI WF EH YE - ZM ZW -";

QStringList Codes(const char* table)
{
    return QString::fromLatin1(table).split(u' ', Qt::SkipEmptyParts);
}

TEST(Qt4Values, EveryQt4LanguageNumberGivesItsLanguageAndComesBack)
{
    const QStringList codes = Codes(kQt4LanguageCodes);
    ASSERT_EQ(codes.size(), Qt4::kLastLanguage);
    EXPECT_EQ(Qt4::LanguageFromQt4(0), QLocale::AnyLanguage);
    EXPECT_EQ(Qt4::LanguageToQt4(QLocale::AnyLanguage), 0);
    for (int number = 1; number <= Qt4::kLastLanguage; ++number) {
        const QString entry = codes[number - 1];
        SCOPED_TRACE(number);
        SCOPED_TRACE(entry.toStdString());
        const QLocale::Language language = Qt4::LanguageFromQt4(number);
        if (entry == u"-") {
            EXPECT_EQ(language, QLocale::AnyLanguage);
            continue;
        }
        if (entry == u"C") {
            EXPECT_EQ(language, QLocale::C);
            EXPECT_EQ(Qt4::LanguageToQt4(language), number);
            continue;
        }
        const qsizetype fold = entry.indexOf(u'>');
        const qsizetype renamed = entry.indexOf(u'=');
        const qsizetype cut = fold >= 0 ? fold : renamed;
        const QString code = cut < 0 ? entry : entry.mid(cut + 1);
        EXPECT_EQ(language, QLocale::codeToLanguage(code)) << QLocale::languageToString(language).toStdString();
        if (fold < 0) {
            EXPECT_EQ(Qt4::LanguageToQt4(language), number);
        } else {
            // Back to the number of the language's own name.
            const int own = Qt4::LanguageToQt4(language);
            EXPECT_NE(own, number);
            EXPECT_EQ(Qt4::LanguageFromQt4(own), language);
        }
    }
}

TEST(Qt4Values, TheLanguagesOfTheProductHaveTheirQt4Numbers)
{
    struct Case {
        int qt4;
        QLocale::Language language;
    };
    const Case cases[] = {
        {31, QLocale::English}, {25, QLocale::Chinese}, {59, QLocale::Japanese}, {66, QLocale::Korean},
        {42, QLocale::German},  {37, QLocale::French},  {85, QLocale::NorwegianBokmal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qt4);
        EXPECT_EQ(Qt4::LanguageFromQt4(c.qt4), c.language);
        EXPECT_EQ(Qt4::LanguageToQt4(c.language), c.qt4);
    }
    // Numbers outside Qt 4.5's table, and languages it did not have.
    for (int number : {-1, 166, 329, INT_MAX})
        EXPECT_EQ(Qt4::LanguageFromQt4(number), QLocale::AnyLanguage) << number;
    EXPECT_EQ(Qt4::LanguageToQt4(QLocale::Nheengatu), 0);
}

TEST(Qt4Values, EveryQt4CountryNumberGivesItsCountryAndComesBack)
{
    const QStringList codes = Codes(kQt4CountryCodes);
    ASSERT_EQ(codes.size(), Qt4::kLastCountry);
    EXPECT_EQ(Qt4::CountryFromQt4(0), QLocale::AnyCountry);
    EXPECT_EQ(Qt4::CountryToQt4(QLocale::AnyCountry), 0);
    for (int number = 1; number <= Qt4::kLastCountry; ++number) {
        const QString code = codes[number - 1];
        SCOPED_TRACE(number);
        SCOPED_TRACE(code.toStdString());
        const QLocale::Country country = Qt4::CountryFromQt4(number);
        if (code == u"-") {
            EXPECT_EQ(country, QLocale::AnyCountry);
            continue;
        }
        EXPECT_EQ(country, QLocale::codeToTerritory(code));
        EXPECT_EQ(Qt4::CountryToQt4(country), number);
    }
    EXPECT_EQ(Qt4::CountryFromQt4(225), QLocale::UnitedStates);
    EXPECT_EQ(Qt4::CountryToQt4(QLocale::UnitedStates), 225);
    for (int number : {-5, 242, 1000})
        EXPECT_EQ(Qt4::CountryFromQt4(number), QLocale::AnyCountry) << number;
    EXPECT_EQ(Qt4::CountryToQt4(QLocale::World), 0);
}

TEST(Qt4Values, FontWeightsRoundingAndResourcePaths)
{
    struct Weight {
        int qt4;
        QFont::Weight weight;
    };
    const Weight weights[] = {
        {75, QFont::Bold}, {50, QFont::Normal}, {25, QFont::Light}, {63, QFont::DemiBold},
        {87, QFont::Black}, {0, QFont::Light}, {70, QFont::Bold},  {99, QFont::Black},
    };
    for (const Weight& w : weights)
        EXPECT_EQ(Qt4::FontWeightFromQt4(w.qt4), w.weight) << w.qt4;

    struct Rounding {
        double value;
        int rounded;
    };
    const Rounding roundings[] = {
        {-32.5, -32}, {32.5, 33}, {-0.5, 0}, {-1.5, -1}, {2.5, 3}, {-2.4999, -2}, {-2.5001, -3}, {0.0, 0},
        {1e300, INT_MAX}, {-1e300, INT_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Rounding& r : roundings)
        EXPECT_EQ(Qt4::Round(r.value), r.rounded) << r.value;

    struct Path {
        const char* qt4;
        const char* qt6;
    };
    const Path paths[] = {
        {":\\Icons\\i_PopUpWarning.mif", ":/Icons/i_PopUpWarning.mif"},
        {":Icons/i_off.mif", ":/Icons/i_off.mif"},
        {":/Buttons/b_KB_MoveLeft.mif", ":/Buttons/b_KB_MoveLeft.mif"},
        {":\\\\Icons\\Sub\\a b.mif", ":/Icons/Sub/a b.mif"},
        {":", ":/"},
        {"\\HDD\\APP\\draw_res.bin", "\\HDD\\APP\\draw_res.bin"},  // a file, not a resource
        {"", ""},
    };
    for (const Path& p : paths)
        EXPECT_EQ(Qt4::ResourcePath(QString::fromUtf8(p.qt4)).toStdString(), p.qt6) << p.qt4;
}

}  // namespace
