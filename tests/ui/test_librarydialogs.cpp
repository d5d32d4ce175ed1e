// The library dialogs from the window: the machine configuration filled through its widgets
// (also under a decimal comma), its refusals and warnings, the file it writes (atomically, the
// same bytes when nothing was changed) and Cancel; the two questions a part asks when its
// material or default tool is gone; and the pictures and keys of the library dialogs' command
// buttons.
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/libraries/librarycommands.h"
#include "ui/libraries/machineconfigdlg.h"
#include "ui/libraries/materialdlg.h"
#include "ui/libraries/missingentrydlgs.h"
#include "ui/libraries/toollibrarydlg.h"
#include "ui/libraries/toolsetupdlg.h"
#include "widgetclicks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Picks the item with that text in a list.
void ChooseText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// The row of the materials list that shows name (-1: none).
int MaterialRow(QTableWidget* list, const QString& name)
{
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row, CMaterialDlg::kNameColumn)->text() == name) return row;
    return -1;
}

// Clicks the name of a material in the list.
void ClickMaterial(QTableWidget* list, const QString& name)
{
    const int row = MaterialRow(list, name);
    QVERIFY2(row >= 0, qPrintable(name));
    list->scrollToItem(list->item(row, CMaterialDlg::kNameColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row, CMaterialDlg::kNameColumn)).center());
}

// Answers the name dialog with name.
CDialogScript::Answer NameMaterial(const QString& name)
{
    return [name](QWidget* dialog) {
        TypeInto(Child<QLineEdit>(dialog, "materialName"), name);
        ClickOk(dialog);
    };
}

fs::path MachineFile(const CProgram& program)
{
    return program.app.GetFolders().userData / kMachineFileName;
}

}  // namespace

class CLibraryDialogsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The default configuration opens with its values selected; the rotation list keeps its own
    // order, the others are sorted by text.
    void machineDialogShowsTheConfiguration()
    {
        CMaterial materials;
        QVERIFY(materials.Load(fs::path()).Succeeded());
        CMachineConfigDlg dialog(CMillMachineConfiguration(), materials);
        QCOMPARE(Child<QComboBox>(&dialog, "output")->currentText(), QStringLiteral("G Code"));
        QCOMPARE(Child<QComboBox>(&dialog, "lengthUnits")->currentText(), QStringLiteral("inches"));
        QCOMPARE(Child<QComboBox>(&dialog, "rateUnits")->currentText(),
                 QStringLiteral("Inches/Minute"));
        QCOMPARE(Child<QComboBox>(&dialog, "material")->currentText(),
                 QStringLiteral("Wood - Hard"));
        QCOMPARE(Child<QComboBox>(&dialog, "positionDigits")->currentText(), QStringLiteral("3"));
        QCOMPARE(Child<QComboBox>(&dialog, "speedDigits")->currentText(), QStringLiteral("2"));
        auto* rotation = Child<QComboBox>(&dialog, "rotation");
        QCOMPARE(rotation->currentText(), QStringLiteral("No Rotation"));
        QStringList rotations;
        for (int item = 0; item < rotation->count(); ++item)
            rotations.append(rotation->itemText(item));
        QCOMPARE(rotations, (QStringList{"-90 Degrees", "No Rotation", "+90 Degrees"}));
        auto* material = Child<QComboBox>(&dialog, "material");
        QCOMPARE(material->itemText(0), QStringLiteral("Aluminum"));
        QCOMPARE(Child<CNumberEdit>(&dialog, "jogSpeed")->GetValue(), 60.0);
    }

    // Filled through its widgets under a decimal comma, the dialog's OK (with the ShopBot
    // warning ignored) puts the values in use and writes them to the machine file, which reads
    // back as the same configuration. Cancel and "Fix Warnings" change nothing.
    void machineCommandWritesTheFile()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CProgram program;
        const fs::path file = MachineFile(program);
        const std::string original = ReadBytes(file);
        QVERIFY(!original.empty());
        const CMillMachineConfiguration start = program.app.GetMachineConfiguration();
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kMachine));

        // Cancel after edits, then OK with nothing changed: the file keeps its bytes.
        CDialogScript script;
        script
            .Then([](QWidget* dialog) {
                TypeInto(Child<CNumberEdit>(dialog, "jogSpeed"), QStringLiteral("5"));
                QTest::keyClick(dialog, Qt::Key_Escape);
            })
            .Then([](QWidget* dialog) { ClickOk(dialog); });
        program.Command(RIBBON_COMMAND::kMachine)->trigger();
        QVERIFY(program.app.GetMachineConfiguration() == start);
        QCOMPARE(ReadBytes(file), original);
        program.Command(RIBBON_COMMAND::kMachine)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY(program.app.GetMachineConfiguration() == start);
        QCOMPARE(ReadBytes(file), original);

        // ShopBot in inches per minute draws a warning: "Fix Warnings" keeps the dialog open
        // with the entries, "Ignore Warnings" takes them.
        QString warningPage;
        bool keptOpen = false;
        script.Then([&](QWidget* dialog) {
            ChooseText(Child<QComboBox>(dialog, "output"), QStringLiteral("Shop Bot"));
            ChooseText(Child<QComboBox>(dialog, "rotation"), QStringLiteral("-90 Degrees"));
            ChooseText(Child<QComboBox>(dialog, "material"), QStringLiteral("MDF"));
            ChooseText(Child<QComboBox>(dialog, "positionDigits"), QStringLiteral("4"));
            TypeInto(Child<CNumberEdit>(dialog, "curveApproximation"), QStringLiteral("0,005"));
            TypeInto(Child<CNumberEdit>(dialog, "safeZ"), QStringLiteral("0,75"));
            TypeInto(Child<CNumberEdit>(dialog, "jogSpeed"), QStringLiteral("120,5"));
            ClickIndicator(Child<QCheckBox>(dialog, "speedChanger"));
            ClickOk(dialog);
            keptOpen = dialog->isVisible();
            ClickOk(dialog);
        });
        script.Then([&](QWidget* warnings) {
            warningPage = warnings->findChild<QTextBrowser*>()->toPlainText();
            ClickButton(warnings, QStringLiteral("Fix Warnings"));
        });
        script.Then(
            [](QWidget* warnings) { ClickButton(warnings, QStringLiteral("Ignore Warnings")); });
        QVERIFY(program.frame.GetLibraryCommands()->OnMachine());
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(),
                 qPrintable(script.Titles().join(", ") + " / " + script.Unexpected().join(", ")));
        QVERIFY(keptOpen);
        QVERIFY(!warningPage.isEmpty());
        QCOMPARE(script.Titles().mid(3),
                 (QStringList{"Machine Configuration Warnings and Errors",
                              "Machine Configuration Warnings and Errors"}));

        const CMillMachineConfiguration& machine = program.app.GetMachineConfiguration();
        QCOMPARE(machine.GetDefaultOutput(), EProgramDialect::ShopBot);
        QCOMPARE(machine.GetXYAxesRotate(), EAxesRotation::Minus90);
        QCOMPARE(machine.GetDefaultMaterial(), 13);
        QCOMPARE(machine.GetPositionSignificantDigits(), 4);
        QCOMPARE(machine.GetCurveApproximation(), 0.005);
        QCOMPARE(machine.GetSafeZHeight(), 0.75);
        QCOMPARE(machine.GetJogSpeed(), 120.5);
        QCOMPARE(machine.GetUseSpeedChanger(), !start.GetUseSpeedChanger());
        CMillMachineConfiguration reread;
        QVERIFY(reread.Load(file).Succeeded());
        QVERIFY(reread == machine);
        // Written atomically: no temporary file is left beside it.
        for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
            QVERIFY2(entry.path().filename().string().find(".tmp") == std::string::npos,
                     entry.path().string().c_str());
    }

    // A typed number outside what the configuration holds is refused, not changed: a curve
    // approximation above 100 or below 0.0001, a negative safe Z or jog speed. The message names
    // the field and the range (in the user's locale), the focus goes back to the field with its
    // text kept, and the dialog stays open; a value at a limit is taken as typed, with the
    // configuration's own warning.
    void machineDialogRefusesNumbersOutOfRange()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CMaterial materials;
        QVERIFY(materials.Load(fs::path()).Succeeded());
        CMachineConfigDlg dialog(CMillMachineConfiguration(), materials);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const struct
        {
            const char* field;
            const char* typed;
            const char* message;
        } cases[] = {
            {"curveApproximation", "150",
             "Enter a number from 0,0001 to 100: Curve Approximation Length"},
            {"curveApproximation", "0,00005",
             "Enter a number from 0,0001 to 100: Curve Approximation Length"},
            {"safeZ", "-1", "Enter a number of 0 or more: Safe Z Height"},
            {"jogSpeed", "-0,5", "Enter a number of 0 or more: Jog Speed"},
        };
        for (const auto& c : cases) {
            auto* field = Child<CNumberEdit>(&dialog, c.field);
            const QString sound = field->text();
            TypeInto(field, QString::fromLatin1(c.typed));
            QString message;
            CDialogScript script;
            script.EscapeMessage(message);
            ClickOk(&dialog);
            QTRY_VERIFY(script.IsDone());
            QCOMPARE(message, QString::fromLatin1(c.message));
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.focusWidget(), field);
            QCOMPARE(field->text(), QString::fromLatin1(c.typed));
            QCOMPARE(field->selectedText(), field->text());
            TypeInto(field, sound);
        }

        TypeInto(Child<CNumberEdit>(&dialog, "curveApproximation"), QStringLiteral("100"));
        TypeInto(Child<CNumberEdit>(&dialog, "safeZ"), QStringLiteral("0"));
        QStringList answered;
        CDialogScript script;
        script.Then([&answered](QWidget* warnings) {
            answered.append(warnings->findChild<QTextBrowser*>()->toPlainText());
            ClickButton(warnings, QStringLiteral("Ignore Warnings"));
        });
        ClickOk(&dialog);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetConfiguration().GetCurveApproximation(), 100.0);
        QCOMPARE(dialog.GetConfiguration().GetSafeZHeight(), 0.0);
        QCOMPARE(answered.size(), 1);
        QVERIFY2(answered[0].contains(QStringLiteral("The curve approximation seems high")),
                 qPrintable(answered[0]));
    }

    // Built-in materials can only change availability; a new material gets the next identifier,
    // one that nothing uses can be deleted after a question, one in use cannot. OK writes the
    // file, which reads back as the library in use; Cancel leaves both as they were. Identifiers
    // once given out are not given again.
    void materialsCommandWritesTheFile()
    {
        CProgram program;
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kMaterials));
        const fs::path file = program.app.GetFolders().userData / kMaterialsFileName;
        const std::string original = ReadBytes(file);
        QVERIFY(!original.empty());

        QString message;
        QStringList inUse;
        bool editEnabled = true;
        CDialogScript script;
        script.Then([&](QWidget* dialog) {
            auto* list = Child<QTableWidget>(dialog, "materials");
            QCOMPARE(list->item(0, CMaterialDlg::kNameColumn)->text(), QStringLiteral("Aluminum"));
            ClickMaterial(list, QStringLiteral("Wood - Hard"));
            editEnabled = Child<QAbstractButton>(dialog, "edit")->isEnabled();
            auto* users = Child<QListWidget>(dialog, "inUseBy");
            for (int row = 0; row < users->count(); ++row)
                inUse.append(users->item(row)->text());
            // Steel becomes unavailable through its check box.
            list->setCurrentCell(MaterialRow(list, QStringLiteral("Steel")),
                                 CMaterialDlg::kAvailableColumn);
            QTest::keyClick(list, Qt::Key_Space);
            QTest::mouseClick(Child<QAbstractButton>(dialog, "new"), Qt::LeftButton);
            ClickOk(dialog);
        });
        script.Then(NameMaterial(QStringLiteral("Oak")));
        QVERIFY(program.frame.GetLibraryCommands()->OnMaterials());
        QVERIFY(script.IsDone());
        QVERIFY(!editEnabled);
        QVERIFY(inUse.contains(QStringLiteral("Machine default material")));

        const CMaterial& materials = program.app.GetMaterials();
        std::vector<CMaterial::CMaterialDescription> offered;
        materials.GetDescriptions(offered, false, true);
        const auto named = [&offered](const std::string& name) {
            return std::find_if(offered.begin(), offered.end(),
                                [&name](const auto& entry) { return entry.name == name; });
        };
        QVERIFY(named("Steel") == offered.end());
        QVERIFY(named("Oak") != offered.end());
        QCOMPARE(named("Oak")->id, CMaterial::kFirstUserMaterial);
        // The file reads back as the library in use (which reading sorts by name).
        CMaterial reread;
        QVERIFY(reread.Load(file).Succeeded());
        std::vector<CMaterial::CMaterialDescription> written;
        std::vector<CMaterial::CMaterialDescription> current;
        reread.GetDescriptions(written, true, false);
        materials.GetDescriptions(current, true, false);
        const auto byID = [](const auto& a, const auto& b) { return a.id < b.id; };
        std::sort(written.begin(), written.end(), byID);
        std::sort(current.begin(), current.end(), byID);
        QVERIFY(written == current);
        QCOMPARE(reread.GetNextUserMaterialID(), materials.GetNextUserMaterialID());
        const std::string afterNew = ReadBytes(file);

        // Cancel after deleting: nothing changes.
        script.Then([&](QWidget* dialog) {
            ClickMaterial(Child<QTableWidget>(dialog, "materials"), QStringLiteral("Oak"));
            QTest::mouseClick(Child<QAbstractButton>(dialog, "delete"), Qt::LeftButton);
            QCOMPARE(MaterialRow(Child<QTableWidget>(dialog, "materials"), "Oak"), -1);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        script.Then([&message](QWidget* question) {
            message = qobject_cast<QMessageBox*>(question)->text();
            ClickButton(question, QStringLiteral("&Yes"));
        });
        QVERIFY(!program.frame.GetLibraryCommands()->OnMaterials());
        QVERIFY(script.IsDone());
        QCOMPARE(message, QStringLiteral("Delete material Oak ?"));
        QCOMPARE(ReadBytes(file), afterNew);

        // Deleted for good, then a new one: it does not take Oak's identifier.
        script.Then([&](QWidget* dialog) {
            ClickMaterial(Child<QTableWidget>(dialog, "materials"), QStringLiteral("Oak"));
            QTest::mouseClick(Child<QAbstractButton>(dialog, "delete"), Qt::LeftButton);
            QTest::mouseClick(Child<QAbstractButton>(dialog, "new"), Qt::LeftButton);
            ClickOk(dialog);
        });
        script.Then([](QWidget* question) { ClickButton(question, QStringLiteral("&Yes")); });
        script.Then(NameMaterial(QStringLiteral("Cherry")));
        QVERIFY(program.frame.GetLibraryCommands()->OnMaterials());
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QCOMPARE(program.app.GetMaterials().GetName(CMaterial::kFirstUserMaterial), std::string());
        QCOMPARE(program.app.GetMaterials().GetName(CMaterial::kFirstUserMaterial + 1), "Cherry");
    }

    // A built-in material refuses Edit with its message.
    void materialsRefuseEditingBuiltIns()
    {
        CMaterial materials;
        QVERIFY(materials.Load(fs::path()).Succeeded());
        CMaterialDlg dialog(materials, {});
        dialog.show();
        ClickMaterial(dialog.GetList(), QStringLiteral("MDF"));
        QVERIFY(!Child<QAbstractButton>(&dialog, "delete")->isEnabled());
        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* box) {
            message = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QDialog*>(box)->done(QDialog::Accepted);
        });
        dialog.OnEdit();
        QVERIFY(script.IsDone());
        QCOMPARE(message, QStringLiteral("The built in materials can not be deleted or edited."));
    }

    // The command buttons of the materials and tool dialogs, as the screen shows them: New,
    // Delete and Edit of "Materials" and of "Tool Library" (and its Copy) are image buttons with
    // their picture above their caption at the large size and the hand cursor; the Calculator of
    // "Tool Setup" is one too, sized to its picture and caption, with the arrow cursor and its
    // tooltip; the Help buttons of "Materials" and "Material Selection" keep their small picture
    // on the left of the text.
    void commandButtonsShowTheirPictures()
    {
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        CMaterialDlg materialsDialog(materials, {});
        CMaterialSelectionDlg selection(materials, {}, false);
        CToolLibraryDlg tools(program.app.GetToolLibrary(), materials, std::nullopt);
        CMillToolConfiguration tool;
        CToolSetupDlg setup(tool, {}, materials);
        for (QDialog* dialog :
             std::initializer_list<QDialog*>{&materialsDialog, &selection, &tools, &setup}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
        }
        // A material of the user's own and a tool picked, so that Delete and Edit show as they
        // do when they can be pressed.
        {
            CDialogScript script;
            script.Then(NameMaterial(QStringLiteral("Birch")));
            QTest::mouseClick(Child<QAbstractButton>(&materialsDialog, "new"), Qt::LeftButton);
            QVERIFY(script.IsDone());
        }
        ClickMaterial(materialsDialog.GetList(), QStringLiteral("Birch"));
        QTableWidget* toolList = tools.GetList();
        QVERIFY(toolList->rowCount() > 0);
        QTest::mouseClick(toolList->viewport(), Qt::LeftButton, {},
                          toolList->visualItemRect(toolList->item(0, 1)).center());
        enum class ELook
        {
            PictureAbove,
            PictureBeside,
        };
        struct CButton
        {
            QDialog* dialog;
            const char* name;
            const char* text;
            ELook look;
            Qt::CursorShape cursor;
        };
        constexpr ELook kAbove = ELook::PictureAbove;
        constexpr Qt::CursorShape kHand = Qt::PointingHandCursor;
        for (const CButton& button :
             {CButton{&materialsDialog, "new", "New", kAbove, kHand},
              CButton{&materialsDialog, "delete", "Delete", kAbove, kHand},
              CButton{&materialsDialog, "edit", "Edit", kAbove, kHand},
              CButton{&materialsDialog, "help", "Help", ELook::PictureBeside, Qt::ArrowCursor},
              CButton{&selection, "help", "Help", ELook::PictureBeside, Qt::ArrowCursor},
              CButton{&tools, "new", "New", kAbove, kHand},
              CButton{&tools, "delete", "Delete", kAbove, kHand},
              CButton{&tools, "edit", "Edit", kAbove, kHand},
              CButton{&tools, "copy", "Copy", kAbove, kHand},
              CButton{&setup, "calculator", "Calculator", kAbove, Qt::ArrowCursor}}) {
            const QString where =
                button.dialog->windowTitle() + QLatin1Char('/') + QString::fromLatin1(button.name);
            auto* shown = Child<QAbstractButton>(button.dialog, button.name);
            QVERIFY2(shown != nullptr && shown->isVisible() && shown->isEnabled(),
                     qPrintable(where));
            QCOMPARE(shown->text(), QString::fromLatin1(button.text));
            QVERIFY2(!shown->icon().isNull(), qPrintable(where));
            QVERIFY2(shown->cursor().shape() == button.cursor, qPrintable(where));
            // The pictures are drawn in colours on a grey button with black text: where the
            // button is drawn in colour, the picture is; where it is drawn dark, the text is.
            const QImage picture = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QRect coloured;
            int lowestText = -1;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor colour(picture.pixel(x, y));
                    if (colour.hsvSaturation() >= 80)
                        coloured |= QRect(x, y, 1, 1);
                    else if (colour.value() < 60)
                        lowestText = std::max(lowestText, y);
                }
            // A plain button shows none; the thinnest picture (Copy's outlines) shows a dozen.
            QVERIFY2(coloured.width() * coloured.height() > 8, qPrintable(where));
            if (button.look == ELook::PictureBeside) {
                // Picture and text are centred together, the picture first.
                QVERIFY2(coloured.right() < picture.width() / 2, qPrintable(where));
                QCOMPARE(shown->iconSize(), QSize(16, 16));
                continue;
            }
            // The picture above the caption at the large size, both centred on the button.
            QCOMPARE(shown->iconSize(), QSize(32, 32));
            QVERIFY2(coloured.height() > 16, qPrintable(where));
            QVERIFY2(lowestText > coloured.bottom(), qPrintable(where));
            QVERIFY2(std::abs(coloured.center().x() - picture.width() / 2) <= 4, qPrintable(where));
        }
        auto* calculator = Child<QAbstractButton>(&setup, "calculator");
        QCOMPARE(calculator->toolTip(), QStringLiteral("Feed and Speed Calculator"));
        QCOMPARE(calculator->size(), calculator->sizeHint());
    }

    // The image buttons answer the keyboard as the push buttons before them did: Tab reaches
    // them in order, Space presses the one with the focus; Enter presses it in "Materials" and
    // goes to OK in "Tool Library" and "Tool Setup".
    void commandButtonsKeepTheirKeys()
    {
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        {
            CMaterialDlg dialog(materials, {});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* add = Child<QAbstractButton>(&dialog, "new");
            add->setFocus();
            CDialogScript script;
            script.Then(NameMaterial(QStringLiteral("Birch")));
            QTest::keyClick(add, Qt::Key_Return);
            QVERIFY(script.IsDone());
            QVERIFY(MaterialRow(dialog.GetList(), QStringLiteral("Birch")) >= 0);
            QVERIFY(dialog.isVisible());
            script.Then(NameMaterial(QStringLiteral("Ash")));
            add->setFocus();
            QTest::keyClick(add, Qt::Key_Space);
            QVERIFY(script.IsDone());
            QVERIFY(MaterialRow(dialog.GetList(), QStringLiteral("Ash")) >= 0);
            // With a material of the user's picked, Tab goes from New to Delete and Edit.
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            ClickMaterial(dialog.GetList(), QStringLiteral("Ash"));
            add->setFocus();
            for (const char* next : {"delete", "edit"}) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                QCOMPARE(dialog.focusWidget()->objectName(), QString::fromLatin1(next));
            }
        }
        {
            CToolLibraryDlg dialog(program.app.GetToolLibrary(), materials, std::nullopt);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTableWidget* list = dialog.GetList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0, 1)).center());
            Child<QAbstractButton>(&dialog, "new")->setFocus();
            for (const char* next : {"delete", "edit", "copy"}) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
                QCOMPARE(dialog.focusWidget()->objectName(), QString::fromLatin1(next));
            }
            auto* copy = Child<QAbstractButton>(&dialog, "copy");
            copy->setFocus();
            QTest::keyClick(copy, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
        }
        {
            CMillToolConfiguration tool;
            CToolSetupDlg setup(tool, {}, materials);
            setup.show();
            QVERIFY(QTest::qWaitForWindowActive(&setup));
            auto* calculator = Child<QAbstractButton>(&setup, "calculator");
            calculator->setFocus();
            QTest::keyClick(calculator, Qt::Key_Space);
            auto* shown = Child<QWidget>(&setup, "speedFeedDlg");
            QVERIFY(shown != nullptr && shown->isVisible());
            shown->hide();
            setup.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&setup));
            calculator->setFocus();
            // Enter goes to OK, whose validation refuses the new tool: the list of its errors.
            CDialogScript script;
            script.Then([](QWidget* errors) { ClickButton(errors, QStringLiteral("OK")); });
            QTest::keyClick(calculator, Qt::Key_Return);
            QTRY_VERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Tool Errors and Warnings")});
            QVERIFY(!shown->isVisible());
        }
    }

    // The check box column of the tool and material lists draws no empty focus box beside the
    // check box: the cell looks the same whether the keyboard focus is on it or on its row's
    // name.
    void checkCellsShowNoEmptyBox()
    {
        CProgram program;
        CMaterialDlg materials(program.app.GetMaterials(), {});
        CToolLibraryDlg tools(program.app.GetToolLibrary(), program.app.GetMaterials(),
                              std::nullopt);
        for (QDialog* dialog : {static_cast<QDialog*>(&materials), static_cast<QDialog*>(&tools)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTableWidget* list = dialog->findChild<QTableWidget*>();
            QVERIFY(list != nullptr && list->rowCount() > 0);
            list->setFocus();
            const QRect cell = list->visualRect(list->model()->index(0, 0));
            list->setCurrentCell(0, 1);
            const QImage nameFocused = list->viewport()->grab(cell).toImage();
            list->setCurrentCell(0, 0);
            QVERIFY(list->hasFocus());
            QCOMPARE(list->viewport()->grab(cell).toImage(), nameFocused);
            dialog->hide();
        }
    }

    // The material question offers the available materials in library order, the first
    // selected; OK takes the selection, Escape gives no choice.
    void materialMissingOffersAvailableMaterials()
    {
        CMaterial materials;
        QVERIFY(materials.Load(fs::path()).Succeeded());
        CMaterialMissingDlg dialog(materials);
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QListWidget* list = dialog.GetList();
        QCOMPARE(list->count(), 19);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Aluminum"));
        dialog.show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        ClickOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetMaterial(), 3);  // "Brass"

        CMaterialMissingDlg escaped(materials);
        escaped.show();
        QTest::keyClick(&escaped, Qt::Key_Escape);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));
    }

    // The tool question offers the tools for the material; with none OK does nothing and only
    // Escape ends it.
    void toolMissingOffersToolsForTheMaterial()
    {
        CProgram program;
        const CMillToolLibrary& library = program.app.GetToolLibrary();
        std::vector<std::string> descriptions;
        std::vector<std::string> ids;
        library.GetToolsForMaterial(11, descriptions, ids);
        QVERIFY(ids.size() >= 2);
        CDefaultToolMissingDlg dialog(library, 11);
        dialog.show();
        QCOMPARE(dialog.GetList()->count(), static_cast<int>(ids.size()));
        dialog.GetList()->setCurrentRow(1);
        ClickOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetToolID(), ids[1]);

        CDefaultToolMissingDlg none(CMillToolLibrary(), 11);
        none.show();
        QCOMPARE(none.GetList()->count(), 0);
        ClickOk(&none);
        QVERIFY(none.isVisible());
        QTest::keyClick(&none, Qt::Key_Escape);
        QCOMPARE(none.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(CLibraryDialogsTest)
#include "test_librarydialogs.moc"
