// Numbers the user types and reads in the user's locale (ui/base/numberedit.h): the field
// keeps what is typed and reads it back as typed, under a decimal point and under a decimal
// comma; what a box shows reads back as the same value, whatever decimals it shows; text that is
// no number, or a size not above 0, is refused with a message that names the field.
#include "dialogscript.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QDialog>
#include <QFormLayout>
#include <QtTest>

#include <cmath>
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
        QTest::newRow("exponent") << kEnglish << "1e9"
                                  << "1e9" << std::optional(1e9);
        // The group separator is no decimal separator: "1.500" is no thousand and a half, and
        // no key is dropped to make it one.
        QTest::newRow("German point") << kGerman << "1.500"
                                      << "1.500" << std::optional<double>();
        QTest::newRow("English comma") << kEnglish << "12,5"
                                       << "12,5" << std::optional<double>();
        QTest::newRow("letters") << kGerman << "abc"
                                 << "abc" << std::optional<double>();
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

    // What a box shows with its decimals reads back as the value itself: more decimals when the
    // value has them, never a group separator.
    void boxesShowWhatReadsBack_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1500, English") << kEnglish << 1500.0 << 3 << "1500.000";
        QTest::newRow("1500, German") << kGerman << 1500.0 << 3 << "1500,000";
        QTest::newRow("0.0005, English") << kEnglish << 0.0005 << 3 << "0.0005";
        QTest::newRow("0.0005, German") << kGerman << 0.0005 << 3 << "0,0005";
        QTest::newRow("-2.5, English") << kEnglish << -2.5 << 3 << "-2.500";
        QTest::newRow("-2.5, German") << kGerman << -2.5 << 3 << "-2,500";
        QTest::newRow("0.0005, four decimals") << kGerman << 0.0005 << 4 << "0,0005";
        QTest::newRow("1500, none") << kEnglish << 1500.0 << 0 << "1500";
        // A computed value with more digits than any box shows keeps the box's decimals.
        QTest::newRow("a third") << kEnglish << 1.0 / 3.0 << 3 << "0.333";
        QTest::newRow("rounding noise") << kEnglish << 10.000000000000002 << 2 << "10.00";
        QTest::newRow("no negative zero") << kEnglish << -1e-12 << 3 << "0.000";
    }
    void boxesShowWhatReadsBack()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        QCOMPARE(FormatUserNumber(locale, value, decimals), shown);
        const std::optional<double> back = ReadUserNumber(locale, shown);
        QVERIFY(back.has_value());
        QVERIFY(std::abs(*back - value) <= 1e-9 * std::max(1.0, std::abs(value)) ||
                std::abs(*back - value) < std::pow(10.0, -decimals));
        CNumberEdit edit;
        edit.setLocale(locale);
        edit.SetValue(value, decimals);
        QCOMPARE(edit.text(), shown);
    }

    // A field's text that is no number, or a size not above 0, is refused: a message names the
    // field (by its label) and the field gets the focus.
    void refusalsNameTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("message");
        const QString name = QStringLiteral("Radius");
        const int any = static_cast<int>(ENumberRule::Any);
        const int positive = static_cast<int>(ENumberRule::Positive);
        const QString noNumber = UiString(UI_STRING::kEnterANumberFor).arg(name);
        const QString notPositive = UiString(UI_STRING::kEnterAPositiveNumberFor).arg(name);
        QTest::newRow("letters") << "abc" << any << noNumber;
        QTest::newRow("blank") << "" << positive << noNumber;
        QTest::newRow("zero size") << "0" << positive << notPositive;
        QTest::newRow("negative size") << "-2.5" << positive << notPositive;
        QTest::newRow("negative number") << "-2.5" << any << QString();
    }
    void refusalsNameTheField()
    {
        QFETCH(QString, typed);
        QFETCH(int, rule);
        QFETCH(QString, message);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Options"));
        auto* form = new QFormLayout(&dialog);
        CNumberEdit* field =
            NewNumberEdit(QStringLiteral("radius"), static_cast<ENumberRule>(rule));
        field->setLocale(kEnglish);
        form->addRow(QStringLiteral("Radius:"), field);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(field, typed);
        QString shown;
        CDialogScript script;
        if (!message.isEmpty()) script.EscapeMessage(shown);
        QCOMPARE(CheckNumbersEntered(dialog), message.isEmpty());
        QCOMPARE(shown, message);
        QVERIFY(script.Unexpected().isEmpty());
        if (!message.isEmpty()) QCOMPARE(dialog.focusWidget(), field);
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
