// "Part Setup" filled through its widgets: what a new part starts with (its material's first tool,
// the origin chosen on a picture of the stock, Z zero marked on a cube), a round part in
// millimetres typed under a decimal comma with the numbers converted when the unit changes, the
// origin offset that is too small to count, each refusal (no default tool, sizes out of range, text
// that is no size, a size the part could only take raised) keeping the dialog open, OK pressed by
// assistive technology while a refusal is open asking nothing more, Cancel building nothing; and
// from the window, New giving the user a part to draw on that OK accepts as it opens, and Part
// Options replacing it without an undo step.
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/partdlg.h"
#include "ui/dialogs/partoriginpicture.h"
#include "ui/dialogs/partzeropicture.h"
#include "widgetclicks.h"
#include "windowtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

#include <memory>
#include <string_view>

namespace {

template <typename T>
T* Field(const QWidget& dialog, const char* name)
{
    auto* field = dialog.findChild<T*>(QString::fromLatin1(name));
    if (field == nullptr) qFatal("no field %s", name);
    return field;
}

void Type(const QWidget& dialog, const char* name, const char* text)
{
    auto* edit = Field<CNumberEdit>(dialog, name);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Clicks a check box or radio button on its indicator, as the user does.
void Tick(const QWidget& dialog, const char* name)
{
    auto* box = Field<QAbstractButton>(dialog, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Where the picture's mark (drawn in the highlight colour) lies, as a fraction of its height from
// the top; -1 when nothing is marked.
double MarkHeight(QWidget& picture)
{
    const QImage image = picture.grab().toImage();
    const QRgb mark = picture.palette().color(QPalette::Highlight).rgb();
    double sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != mark) continue;
            sumY += y;
            ++count;
        }
    }
    return count == 0 ? -1.0 : sumY / count / image.height();
}

std::unique_ptr<CPartDlg> NewDialog(CProgram& program, const CBasePart* current = nullptr)
{
    return std::make_unique<CPartDlg>(current, program.app.GetToolLibrary(),
                                      program.app.GetMaterials(),
                                      program.app.GetMachineConfiguration().GetDefaultMaterial());
}

}  // namespace

class CPartDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void aNewPartStartsFromTheDefaults()
    {
        CProgram program;
        const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
        QVERIFY(ShowDialog(*dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Part Setup"));
        QCOMPARE(Field<QLineEdit>(*dialog, "name")->text(), QStringLiteral("New Mirvex Part"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "width")->text(), QStringLiteral("10"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "height")->text(), QStringLiteral("10"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "thickness")->text(), QStringLiteral("1"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "cutDepth")->text(), QStringLiteral("0.1"));
        QVERIFY(Field<QRadioButton>(*dialog, "rectangle")->isChecked());
        QVERIFY(Field<QRadioButton>(*dialog, "bottomLeft")->isChecked());
        QVERIFY(Field<QRadioButton>(*dialog, "zTop")->isChecked());
        QVERIFY(!Field<QCheckBox>(*dialog, "useOffset")->isChecked());
        QVERIFY(!Field<CNumberEdit>(*dialog, "offsetX")->isEnabled());
        QCOMPARE(Field<QComboBox>(*dialog, "units")->currentText(), QStringLiteral("inches"));
        auto* tools = Field<QListWidget>(*dialog, "defaultTool");
        QCOMPARE(tools->item(0)->text(), QStringLiteral("Choose Tool"));
        QVERIFY2(tools->count() > 1, "the default material has tools");
        QCOMPARE(tools->currentRow(), 1);

        // The five origins, each named, on a picture of the stock that follows its style.
        QStringList names;
        for (const char* name : {"topLeft", "topRight", "bottomLeft", "bottomRight", "centre"})
            names.append(Field<QRadioButton>(*dialog, name)->accessibleName());
        QCOMPARE(names,
                 (QStringList{"Top left", "Top right", "Bottom left", "Bottom right", "Centre"}));
        auto* picture = Field<CPartOriginPicture>(*dialog, "originPicture");
        const QRect stock = picture->rect();
        QVERIFY(stock.contains(Field<QRadioButton>(*dialog, "topLeft")->geometry().center()));
        QVERIFY(Field<QRadioButton>(*dialog, "topLeft")->geometry().center().x() <
                Field<QRadioButton>(*dialog, "centre")->geometry().center().x());
        QVERIFY(Field<QRadioButton>(*dialog, "centre")->geometry().center().y() <
                Field<QRadioButton>(*dialog, "bottomRight")->geometry().center().y());
        QVERIFY(!picture->IsRound());
        Tick(*dialog, "round");
        QVERIFY(picture->IsRound());
        Tick(*dialog, "bottomRight");
        QVERIFY(Field<QRadioButton>(*dialog, "bottomRight")->isChecked());

        // The cube beside the Z choice marks the corner where Z is zero, as drawn on the screen.
        auto* cube = Field<CPartZeroPicture>(*dialog, "zeroPicture");
        QCOMPARE(cube->size(), QSize(50, 50));
        QVERIFY(MarkHeight(*cube) < 0.4);
        Tick(*dialog, "zBottom");
        QVERIFY(MarkHeight(*cube) > 0.6);
        Tick(*dialog, "zTop");
        QVERIFY(MarkHeight(*cube) < 0.4);
        Tick(*dialog, "zBottom");

        // OK takes the part as it opened.
        ClickButton(*dialog, QStringLiteral("OK"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const std::unique_ptr<CBasePart> part = dialog->TakePart();
        QVERIFY(part != nullptr);
        CSimplePartAbstract::CConfig config;
        dynamic_cast<const CSimplePartAbstract&>(*part).GetSimpleConfig(config);
        QCOMPARE(config.XYOriginType, 3);
        QCOMPARE(config.ZOrigin, 1);
        QVERIFY(!config.DefaultToolID.empty());
    }

    // A round part in millimetres, typed under a decimal comma; the unit labels follow the unit
    // and the numbers stay as typed. An offset under 0.0005 in both directions is none; 0.0006
    // is kept.
    void aRoundPartInMillimetresUnderADecimalComma()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        struct CCase
        {
            const char* offsetX;
            bool kept;
        };
        for (const CCase& c : {CCase{"0,0004", false}, CCase{"0,0006", true}}) {
            CProgram program;
            const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
            QVERIFY(ShowDialog(*dialog));
            Tick(*dialog, "round");
            auto* units = Field<QComboBox>(*dialog, "units");
            units->setCurrentIndex(units->findText(QStringLiteral("millimeter")));
            // The stock keeps its size in the new unit: 10 by 10 by 1 inches, depth 0.1.
            QCOMPARE(Field<CNumberEdit>(*dialog, "width")->text(), QStringLiteral("254"));
            QCOMPARE(Field<CNumberEdit>(*dialog, "thickness")->text(), QStringLiteral("25,4"));
            QCOMPARE(Field<CNumberEdit>(*dialog, "cutDepth")->text(), QStringLiteral("2,54"));
            Type(*dialog, "width", "200,5");
            Type(*dialog, "height", "150");
            Type(*dialog, "thickness", "18,25");
            Type(*dialog, "cutDepth", "3");
            Tick(*dialog, "useOffset");
            QVERIFY(Field<CNumberEdit>(*dialog, "offsetX")->isEnabled());
            Type(*dialog, "offsetX", c.offsetX);
            Type(*dialog, "offsetY", "-0,0005");
            Tick(*dialog, "centre");
            Tick(*dialog, "zBottom");
            ClickRow(*Field<QListWidget>(*dialog, "defaultTool"), 1);
            CDialogScript script;  // the tool may warn about the depth; those warnings are ignored
            script.Then([](QWidget* warnings) {
                for (QPushButton* button : warnings->findChildren<QPushButton*>())
                    if (button->text().remove(QLatin1Char('&')) ==
                        QStringLiteral("Ignore Warnings"))
                        button->click();
            });
            ClickButton(*dialog, QStringLiteral("OK"));
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            const std::unique_ptr<CBasePart> part = dialog->TakePart();
            const auto* round = dynamic_cast<const CRoundPart*>(part.get());
            QVERIFY(round != nullptr);
            CSimplePartAbstract::CConfig config;
            round->GetSimpleConfig(config);
            QCOMPARE(config.Units, ELengthUnit::Millimetres);
            QCOMPARE(config.Width, 200.5);
            QCOMPARE(config.Height, 150.0);
            QCOMPARE(config.Thickness, 18.25);
            QCOMPARE(config.DefaultCutDepth, 3.0);
            QCOMPARE(config.XYOriginType, 4);
            QCOMPARE(config.ZOrigin, 1);
            QVERIFY(!config.DefaultToolID.empty());
            QCOMPARE(config.UseOriginOffset, c.kept);
            QCOMPARE(config.OriginOffset.x, c.kept ? 0.0006 : 0.0);
        }
    }

    // Errors keep the dialog open after they are shown, and so does Fix Warnings; Cancel then
    // builds nothing.
    void refusalsKeepTheDialogOpen()
    {
        struct CCase
        {
            const char* name;
            const char* width;
            bool chooseTool;
            const char* heading;
        };
        for (const CCase& c : {CCase{"no default tool", "10", false, "Errors"},
                               CCase{"too wide, as typed", "1e9", true, "Warnings"},
                               CCase{"narrow", "0.5", true, "Warnings"}}) {
            CProgram program;
            const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
            QVERIFY(ShowDialog(*dialog));
            Type(*dialog, "width", c.width);
            QCOMPARE(Field<CNumberEdit>(*dialog, "width")->text(), QString::fromLatin1(c.width));
            ClickRow(*Field<QListWidget>(*dialog, "defaultTool"), c.chooseTool ? 1 : 0);
            CDialogScript script;
            QString shownText;
            script.Then([&shownText](QWidget* shown) {
                auto* errors = qobject_cast<CErrorWarningsDlg*>(shown);
                if (errors != nullptr) shownText = errors->GetBrowser()->toPlainText();
                // OK for errors, Fix Warnings for warnings.
                qobject_cast<QDialog*>(shown)->reject();
            });
            ClickButton(*dialog, QStringLiteral("OK"));
            QVERIFY2(script.IsDone(), c.name);
            QCOMPARE(script.Titles(),
                     QStringList{QStringLiteral("Part Configuration Errors and Warnings")});
            QVERIFY2(shownText.startsWith(QString::fromLatin1(c.heading)), c.name);
            QVERIFY2(dialog->isVisible(), c.name);
            ClickButton(*dialog, QStringLiteral("Cancel"));
            QVERIFY2(dialog->TakePart() == nullptr, c.name);
        }
    }

    // The part made is the part typed: a width or height not above 0.1, or a thickness not above
    // 0.05, is one the part could only take raised, and is refused as too small (the dialog stays
    // and builds nothing), for both styles and under a decimal comma; just above, the sizes are
    // only small, and with the warnings ignored the part has them exactly.
    void thePartMadeIsThePartTyped()
    {
        struct CCase
        {
            const char* name;
            QLocale locale;
            const char* style;
            const char* side;
            const char* thickness;
            QStringList tooSmall;  // empty: accepted with warnings
        };
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QStringList allThree{QStringLiteral("Part height is too small"),
                                   QStringLiteral("Part thickness is too small"),
                                   QStringLiteral("Part width is too small")};
        for (const CCase& c : {
                 CCase{"tiny rectangle", english, "rectangle", "0.01", "0.01", allThree},
                 CCase{"tiny round part, comma", german, "round", "0,01", "0,01", allThree},
                 CCase{"at the minimums", english, "rectangle", "0.1", "0.05", allThree},
                 CCase{"round at the minimums, comma", german, "round", "0,1", "0,05", allThree},
                 CCase{"just above, comma", german, "rectangle", "0,1001", "0,0501", {}},
                 CCase{"round just above", english, "round", "0.1001", "0.0501", {}},
             }) {
            const CScopedUserLocale user(c.locale);
            CProgram program;
            const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
            QVERIFY(ShowDialog(*dialog));
            Tick(*dialog, c.style);
            Type(*dialog, "width", c.side);
            Type(*dialog, "height", c.side);
            Type(*dialog, "thickness", c.thickness);
            Type(*dialog, "cutDepth", "0");
            ClickRow(*Field<QListWidget>(*dialog, "defaultTool"), 1);
            QString shownText;
            CDialogScript script;
            script.Then([&shownText](QWidget* shown) {
                auto* problems = qobject_cast<CErrorWarningsDlg*>(shown);
                QVERIFY(problems != nullptr);
                shownText = problems->GetBrowser()->toPlainText();
                for (QPushButton* button : shown->findChildren<QPushButton*>())
                    if (button->text().remove(QLatin1Char('&')) ==
                        QStringLiteral("Ignore Warnings"))
                        button->click();
                if (shown->isVisible()) qobject_cast<QDialog*>(shown)->reject();
            });
            ClickButton(*dialog, QStringLiteral("OK"));
            QVERIFY2(script.IsDone(), c.name);
            QCOMPARE(script.Titles(),
                     QStringList{QStringLiteral("Part Configuration Errors and Warnings")});
            for (const QString& error : c.tooSmall)
                QVERIFY2(shownText.contains(error), qPrintable(shownText));
            if (!c.tooSmall.isEmpty()) {
                QVERIFY2(shownText.startsWith(QStringLiteral("Errors")), qPrintable(shownText));
                QVERIFY2(dialog->isVisible(), c.name);
                ClickButton(*dialog, QStringLiteral("Cancel"));
                QVERIFY2(dialog->TakePart() == nullptr, c.name);
                continue;
            }
            QVERIFY2(!shownText.contains(QStringLiteral("too small")), qPrintable(shownText));
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            const std::unique_ptr<CBasePart> part = dialog->TakePart();
            QVERIFY(part != nullptr);
            QCOMPARE(dynamic_cast<const CRoundPart*>(part.get()) != nullptr,
                     std::string_view(c.style) == "round");
            CSimplePartAbstract::CConfig config;
            dynamic_cast<const CSimplePartAbstract&>(*part).GetSimpleConfig(config);
            QCOMPARE(config.Width, 0.1001);
            QCOMPARE(config.Height, 0.1001);
            QCOMPARE(config.Thickness, 0.0501);
            QCOMPARE(config.DefaultCutDepth, 0.0);
        }
    }

    // A size that is no number in the user's locale, or not above 0, is refused before anything
    // is checked, with a message that names the field; the dialog stays and builds nothing.
    void sizesThatAreNoneAreRefused()
    {
        const QString noNumber = QStringLiteral("Enter a number: Width");
        const QString noSize = QStringLiteral("Enter a number greater than 0: Width");
        struct CCase
        {
            QLocale locale;
            const char* width;
            QString message;
        };
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        for (const CCase& c : {CCase{english, "12,5", noNumber}, CCase{german, "12.5", noNumber},
                               CCase{english, "", noNumber}, CCase{german, "0", noSize},
                               CCase{english, "-3", noSize}}) {
            const QString name = c.locale.name() + ' ' + QString::fromLatin1(c.width);
            const CScopedUserLocale user(c.locale);
            CProgram program;
            const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
            QVERIFY(ShowDialog(*dialog));
            Type(*dialog, "width", c.width);
            QString message;
            CDialogScript script;
            script.EscapeMessage(message);
            ClickButton(*dialog, QStringLiteral("OK"));
            QVERIFY2(script.IsDone(), qPrintable(name));
            QCOMPARE(message, c.message);
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Part Setup")});
            QVERIFY2(dialog->isVisible(), qPrintable(name));
            QCOMPARE(dialog->focusWidget(), Field<CNumberEdit>(*dialog, "width"));
            ClickButton(*dialog, QStringLiteral("Cancel"));
            QVERIFY(dialog->TakePart() == nullptr);
        }
    }

    // While OK's question is open ("Enter a number", or the list of problems), assistive
    // technology can still press OK and Cancel, which the mouse and the keys cannot reach: each
    // further OK is refused without another question, and Cancel ends the dialog with its
    // question closed.
    void okPressedPastItsOpenQuestion()
    {
        struct CCase
        {
            const char* name;
            const char* width;
            QString question;
        };
        for (const CCase& c :
             {CCase{"no number", "abc", QStringLiteral("Part Setup")},
              CCase{"too wide", "1e9", QStringLiteral("Part Configuration Errors and Warnings")}}) {
            CProgram program;
            const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
            QVERIFY(ShowDialog(*dialog));
            Type(*dialog, "width", c.width);
            ClickRow(*Field<QListWidget>(*dialog, "defaultTool"), 1);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
            int okPresses = 0;
            bool cancelled = false;
            bool closedWithTheDialog = false;
            CDialogScript script;
            script.Then([&](QWidget* question) {
                for (int press = 0; press < 3; ++press)
                    okPresses += PressAccessibly(*ok) ? 1 : 0;
                cancelled = PressAccessibly(*cancel) && !dialog->isVisible();
                closedWithTheDialog = !question->isVisible();
                if (question->isVisible()) qobject_cast<QDialog*>(question)->done(0);
            });
            ClickButton(*dialog, QStringLiteral("OK"));
            QVERIFY2(script.IsDone(), c.name);
            QCOMPARE(script.Titles(), QStringList{c.question});
            QCOMPARE(okPresses, 3);
            QCOMPARE(script.Unexpected(), QStringList());
            QVERIFY2(cancelled, c.name);
            QVERIFY2(closedWithTheDialog, c.name);
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QVERIFY(dialog->TakePart() == nullptr);
        }
    }

    // Millimetres and back: the numbers follow the unit and come back as they were.
    void unitsConvertTheNumbersBothWays()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CProgram program;
        const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
        QVERIFY(ShowDialog(*dialog));
        Type(*dialog, "height", "12,5");
        Tick(*dialog, "useOffset");
        Type(*dialog, "offsetX", "0,0005");
        auto* units = Field<QComboBox>(*dialog, "units");
        units->setCurrentIndex(units->findText(QStringLiteral("millimeter")));
        QCOMPARE(Field<CNumberEdit>(*dialog, "height")->text(), QStringLiteral("317,5"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "offsetX")->text(), QStringLiteral("0,0127"));
        int unitLabels = 0;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("mm")) ++unitLabels;
        QCOMPARE(unitLabels, 6);
        units->setCurrentIndex(units->findText(QStringLiteral("inches")));
        QCOMPARE(Field<CNumberEdit>(*dialog, "height")->text(), QStringLiteral("12,5"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "offsetX")->text(), QStringLiteral("0,0005"));
        QCOMPARE(Field<CNumberEdit>(*dialog, "cutDepth")->text(), QStringLiteral("0,1"));
    }

    // New asks for the part and the user gets it; Part Options opens with the part and replaces
    // it without an undo step; Cancel in either keeps what was there.
    void newAndPartOptionsFromTheWindow()
    {
        CProgram program;
        CMirvexDoc& document = program.Document();
        QVERIFY(document.IsPartUndefined());
        const auto fill = [](const char* width) {
            return [width](QWidget* dialog) {
                Type(*dialog, "width", width);
                ClickRow(*Field<QListWidget>(*dialog, "defaultTool"), 1);
                ClickButton(*dialog, QStringLiteral("OK"));
            };
        };
        {
            CDialogScript script;
            script.Escape();
            QVERIFY(program.frame.OnFileNew());
            QVERIFY(script.IsDone());
            QVERIFY(document.IsPartUndefined());
        }
        {
            CDialogScript script;
            script.Then(fill("12"));
            QVERIFY(program.frame.OnFileNew());
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Part Setup")});
            QVERIFY(script.Unexpected().isEmpty());
            QVERIFY(!document.IsPartUndefined());
            QCOMPARE(document.GetPart()->GetWidth(), 12.0);
            QVERIFY(program.IsEnabled(RIBBON_COMMAND::kFileSave));
        }
        {
            CDialogScript script;
            script.Then([](QWidget* dialog) {
                QCOMPARE(Field<CNumberEdit>(*dialog, "width")->text(), QStringLiteral("12"));
                Type(*dialog, "width", "14");
                ClickButton(*dialog, QStringLiteral("OK"));
            });
            QVERIFY(program.IsEnabled(32889));
            program.Command(32889)->trigger();
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
            QCOMPARE(document.GetPart()->GetWidth(), 14.0);
            QVERIFY(!document.CanUndo());
        }
        {
            CDialogScript script;
            script.Escape();
            program.Command(32889)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(document.GetPart()->GetWidth(), 14.0);
        }
    }
};

QTEST_MAIN(CPartDlgTest)
#include "test_partdlg.moc"
