// "Part Setup" filled through its widgets: what a new part starts with, a round part in
// millimetres typed under a decimal comma, the origin offset that is too small to count, each
// refusal (no default tool, sizes out of range) keeping the dialog open, Cancel building nothing;
// and from the window, New giving the user a part to draw on and Part Options replacing it
// without an undo step.
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/numberedit.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/partdlg.h"
#include "windowtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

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
        QCOMPARE(tools->currentRow(), 0);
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
            QCOMPARE(Field<CNumberEdit>(*dialog, "width")->text(), QStringLiteral("10"));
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
        for (const CCase& c :
             {CCase{"no default tool", "10", false, "Errors"},
              CCase{"no width", "", true, "Errors"}, CCase{"narrow", "0.01", true, "Warnings"}}) {
            CProgram program;
            const std::unique_ptr<CPartDlg> dialog = NewDialog(program);
            QVERIFY(ShowDialog(*dialog));
            Type(*dialog, "width", c.width);
            if (c.chooseTool) ClickRow(*Field<QListWidget>(*dialog, "defaultTool"), 1);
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
