// Numbers the user types and reads in the user's locale (ui/base/numberedit.h): the field
// accepts what makes a number in its locale and reads it back as typed, under a decimal point and
// under a decimal comma; what it shows reads back as the same value.
#include "ui/base/numberedit.h"

#include <QtTest>

#include <optional>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

}  // namespace

Q_DECLARE_METATYPE(std::optional<double>)

class CNumberEditTest : public QObject
{
    Q_OBJECT

  private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("point") << kEnglish << "2.75"
                               << "2.75" << std::optional(2.75);
        QTest::newRow("comma") << kGerman << "2,75"
                               << "2,75" << std::optional(2.75);
        QTest::newRow("negative comma") << kGerman << "-0,5"
                                        << "-0,5" << std::optional(-0.5);
        // The group separator is refused: no key makes "1.500" a thousand and a half.
        QTest::newRow("German point") << kGerman << "1.500"
                                      << "1500" << std::optional(1500.0);
        QTest::newRow("English comma") << kEnglish << "1,5"
                                       << "15" << std::optional(15.0);
        QTest::newRow("letters") << kGerman << "abc"
                                 << "" << std::optional<double>();
    }
    // Typed key by key into the field, as the user types.
    void typedNumbers()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(std::optional<double>, value);
        CNumberEdit edit;
        edit.setLocale(locale);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.GetValue(), value);
    }

    // A value shown reads back as the same value, without group separators.
    void shownValuesReadBack()
    {
        for (const QLocale& locale : {kEnglish, kGerman})
            for (const double value : {0.1, 1.5, -3.0, 1234567.25, 1e-7, 0.30000000000000004}) {
                const QString text = FormatUserNumber(locale, value);
                QVERIFY2(!text.contains(locale.groupSeparator()) || value < 1000.0,
                         qPrintable(text));
                QCOMPARE(ReadUserNumber(locale, text), std::optional(value));
            }
        QCOMPARE(FormatUserNumber(kGerman, 1234567.25), QStringLiteral("1234567,25"));
        QCOMPARE(FormatUserNumber(kEnglish, 1.5), QStringLiteral("1.5"));
    }

    void textsThatAreNoNumbers()
    {
        QCOMPARE(ReadUserNumber(kGerman, QStringLiteral(" 2,5 ")), std::optional(2.5));
        for (const char* text : {"1.500", "", "inf", "nan", "1e400", "2,5x"})
            QVERIFY2(!ReadUserNumber(kGerman, QString::fromLatin1(text)).has_value(), text);
    }
};

QTEST_MAIN(CNumberEditTest)
#include "test_numberedit.moc"
