// The tool dialogs from the window: the tool library (new, copy, edit, delete, availability) with
// the file it writes (atomically, the same bytes when nothing was changed) and Cancel; the tool
// setup dialog with its material selection, pages and refusals; the geometry dialog; the speed and
// feed calculator (also under a decimal comma); and one tool's settings copied from one library
// and pasted into another through the clipboard.
#include "accessiblenames.h"
#include "cuts/parts/basepart.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/libraries/librarycommands.h"
#include "ui/libraries/materialdlg.h"
#include "ui/libraries/speedfeeddlg.h"
#include "ui/libraries/toolclipboard.h"
#include "ui/libraries/toolduplicatedlg.h"
#include "ui/libraries/toolgeometrydlg.h"
#include "ui/libraries/toollibrarydlg.h"
#include "ui/libraries/toolsetupdlg.h"
#include "ui/libraries/toolsetuppages.h"
#include "ui/view3d/view3d.h"
#include "widgetclicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <cmath>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using TOOL_CONSTANTS::STYLE_TYPE;

namespace {

void ChooseText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// Clicks the description of a tool in the library's list.
void ClickTool(QTableWidget* list, int row)
{
    QTableWidgetItem* item = list->item(row, CToolLibraryDlg::kToolsColumn);
    QVERIFY(item != nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void Click(QWidget* dialog, const char* name)
{
    QTest::mouseClick(Child<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// The row of the tool with that description in the library (-1: none).
int RowOf(const CMillToolLibrary& library, const std::string& description)
{
    const std::vector<CMillToolConfiguration>& tools = library.GetTools();
    for (std::size_t row = 0; row < tools.size(); ++row)
        if (tools[row].GetGeneralInfo().GetDescription() == description)
            return static_cast<int>(row);
    return -1;
}

// Puts bytes on the clipboard under the tool format, as another program would.
void PutToolBlock(const QByteArray& block)
{
    auto* data = new QMimeData;
    data->setData(TOOL_CLIPBOARD::GetToolFormat(), block);
    QApplication::clipboard()->setMimeData(data);
}

// The text of the error and warning page of a dialog, then OK.
CDialogScript::Answer ReadErrors(QString& page)
{
    return [&page](QWidget* errors) {
        // A plain message box where a list was expected is read too, so that the test says what
        // it showed.
        if (const auto* browser = errors->findChild<QTextBrowser*>(); browser != nullptr)
            page = browser->toPlainText();
        else if (const auto* box = qobject_cast<QMessageBox*>(errors); box != nullptr)
            page = box->text();
        ClickButton(errors, QStringLiteral("OK"));
    };
}

// The text of a message box, then OK.
CDialogScript::Answer ReadMessage(QString& text)
{
    return [&text](QWidget* box) {
        text = qobject_cast<QMessageBox*>(box)->text();
        ClickOk(box);
    };
}

// Gives a new tool what it needs to pass validation: a description and a geometry.
CDialogScript::Answer DescribeNewTool(CDialogScript& script, const QString& description)
{
    return [&script, description](QWidget* setup) {
        TypeInto(Child<QLineEdit>(setup, "description"), description);
        script.Then([](QWidget* geometry) {
            TypeInto(Child<CNumberEdit>(geometry, "diameter"), QStringLiteral("0,25"));
            TypeInto(Child<CNumberEdit>(geometry, "freeLength"), QStringLiteral("1,5"));
            TypeInto(Child<CNumberEdit>(geometry, "cuttingLength"), QStringLiteral("0,75"));
            ClickOk(geometry);
        });
        Click(setup, "toolGeometry");
        ClickOk(setup);
    };
}

// The default tool of the tests: a quarter-inch end mill.
CMillToolConfiguration EndMill(const std::string& id)
{
    CMillToolConfiguration tool;
    tool.GetGeneralInfo().SetDescription("End mill " + id);
    tool.GetGeneralInfo().SetToolID(id);
    tool.GetGeometry().SetMainDiameter(0.25);
    tool.GetGeometry().SetFreeLength(1.5);
    tool.GetGeometry().SetCuttingLength(0.75);
    return tool;
}

// A field of a dialog's page, what the user types into it and what it shows after a paste.
struct CTypedValue
{
    const char* field;
    const char* typed;
    double pasted;
};

}  // namespace

class CToolDialogsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Cancel after changes, and OK after none, keep the library and its file's bytes; Copy asks
    // for a description, gives the next tool ID and opens the setup on the copy (whose Cancel
    // keeps the copy); New appends a tool the user described. OK writes the file atomically and
    // it reads back as the library in use.
    void toolsCommandWritesTheFile()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CProgram program;
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kTools));
        const fs::path file = program.app.GetFolders().userData / kToolLibraryFileName;
        const std::string original = ReadBytes(file);
        QVERIFY(!original.empty());
        const CMillToolLibrary start = program.app.GetToolLibrary();
        const std::size_t count = start.GetTools().size();
        QVERIFY(count >= 2);

        bool buttonsWithoutSelection = true;
        CDialogScript script;
        script
            .Then([&](QWidget* dialog) {
                buttonsWithoutSelection = Child<QAbstractButton>(dialog, "edit")->isEnabled() ||
                                          Child<QAbstractButton>(dialog, "delete")->isEnabled() ||
                                          Child<QAbstractButton>(dialog, "copy")->isEnabled();
                auto* list = Child<QTableWidget>(dialog, "tools");
                list->setCurrentCell(0, CToolLibraryDlg::kAvailableColumn);
                QTest::keyClick(list, Qt::Key_Space);
                QTest::keyClick(dialog, Qt::Key_Escape);
            })
            .Then([](QWidget* dialog) { ClickOk(dialog); });
        QVERIFY(!program.frame.GetLibraryCommands()->OnTools());
        QVERIFY(program.app.GetToolLibrary() == start);
        QCOMPARE(ReadBytes(file), original);
        QVERIFY(program.frame.GetLibraryCommands()->OnTools());
        QVERIFY(script.IsDone());
        QVERIFY(!buttonsWithoutSelection);
        QVERIFY(program.app.GetToolLibrary() == start);
        QCOMPARE(ReadBytes(file), original);

        QString copyDescription;
        script.Then([&](QWidget* dialog) {
            ClickTool(Child<QTableWidget>(dialog, "tools"), 1);
            Click(dialog, "copy");
            Click(dialog, "new");
            ClickOk(dialog);
        });
        script.Then([&](QWidget* duplicate) {
            copyDescription = Child<QLineEdit>(duplicate, "originalDescription")->text();
            TypeInto(Child<QLineEdit>(duplicate, "newDescription"), QStringLiteral("Copied"));
            ClickOk(duplicate);
        });
        script.Then([](QWidget* setup) { QTest::keyClick(setup, Qt::Key_Escape); });
        script.Then(DescribeNewTool(script, QStringLiteral("Brand new")));
        QVERIFY(program.frame.GetLibraryCommands()->OnTools());
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QCOMPARE(script.Titles().mid(2),
                 (QStringList{"Tool Library", "Duplicate Tool", "Tool Setup", "Tool Setup",
                              "Tool Geometry"}));

        const std::vector<CMillToolConfiguration>& tools = program.app.GetToolLibrary().GetTools();
        QCOMPARE(tools.size(), count + 2);
        const CMillToolConfiguration& copy = tools[count];
        QCOMPARE(copyDescription,
                 QString::fromStdString(start.GetTools()[1].GetGeneralInfo().GetDescription()));
        QCOMPARE(copy.GetGeneralInfo().GetDescription(), std::string("Copied"));
        QCOMPARE(copy.GetGeneralInfo().GetToolID(), start.GetNextToolID());
        QVERIFY(copy.GetGeometry() == start.GetTools()[1].GetGeometry());
        const CMillToolConfiguration& added = tools[count + 1];
        QCOMPARE(added.GetGeneralInfo().GetDescription(), std::string("Brand new"));
        QCOMPARE(added.GetGeometry().GetMainDiameter(), 0.25);
        QCOMPARE(added.GetGeometry().GetFreeLength(), 1.5);
        QVERIFY(added.GetGeneralInfo().GetAvailable());
        QCOMPARE(std::stoi(added.GetGeneralInfo().GetToolID()),
                 std::stoi(copy.GetGeneralInfo().GetToolID()) + 1);
        CMillToolLibrary reread;
        QVERIFY(reread.Load(file).Succeeded());
        QVERIFY(reread == program.app.GetToolLibrary());
        QVERIFY(program.app.GetToolLibrarySnapshot()->GetTools().size() == count + 2);
        for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
            QVERIFY2(entry.path().filename().string().find(".tmp") == std::string::npos,
                     entry.path().string().c_str());
    }

    // The 3D view computes again after the tool library dialog only when a tool the document's
    // cuts use has changed: the cuts of the fixture use the part's default tool, so a new
    // diameter of another tool leaves the view alone, and one of the default tool does not.
    void aChangedToolInUseRecomputesThe3DView()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        const std::string used = program.Document().GetPart()->GetDefaultToolID();
        const std::vector<CMillToolConfiguration>& tools = program.app.GetToolLibrary().GetTools();
        int usedRow = -1;
        int otherRow = -1;
        for (int row = 0; row < static_cast<int>(tools.size()); ++row) {
            const bool isUsed =
                tools[static_cast<std::size_t>(row)].GetGeneralInfo().GetToolID() == used;
            if (isUsed && usedRow < 0) usedRow = row;
            if (!isUsed && otherRow < 0) otherRow = row;
        }
        QVERIFY(usedRow >= 0 && otherRow >= 0);
        auto* view3d = program.frame.findChild<C3DView*>();
        QVERIFY(view3d != nullptr);
        QSignalSpy recomputes(view3d, &C3DView::StateChanged);

        CDialogScript script;
        const auto newDiameter = [&script](int row, const QString& diameter) {
            return [&script, row, diameter](QWidget* library) {
                script.Then([&script, diameter](QWidget* setup) {
                    script.Then([diameter](QWidget* geometry) {
                        TypeInto(Child<CNumberEdit>(geometry, "diameter"), diameter);
                        ClickOk(geometry);
                    });
                    Click(setup, "toolGeometry");
                    ClickOk(setup);
                });
                ClickTool(Child<QTableWidget>(library, "tools"), row);
                Click(library, "edit");
                ClickOk(library);
            };
        };
        script.Then(newDiameter(otherRow, QStringLiteral("0,3")));
        QVERIFY(program.frame.GetLibraryCommands()->OnTools());
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QCOMPARE(program.app.GetToolLibrary()
                     .GetTools()[static_cast<std::size_t>(otherRow)]
                     .GetGeometry()
                     .GetMainDiameter(),
                 0.3);
        QCOMPARE(recomputes.count(), 0);

        script.Then(newDiameter(usedRow, QStringLiteral("0,4")));
        QVERIFY(program.frame.GetLibraryCommands()->OnTools());
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        const CMillToolConfiguration* changed = program.app.GetToolLibrary().FindToolByID(used);
        QVERIFY(changed != nullptr);
        QCOMPARE(changed->GetGeometry().GetMainDiameter(), 0.4);
        QVERIFY(recomputes.count() > 0);
    }

    // Deleting the part's default tool, or changing its tool ID, tells the user that the part
    // needs a new default tool, and goes ahead. Duplicate tool IDs are refused on OK with the
    // library's message.
    void toolLibraryWarnsAboutThePartsDefaultTool()
    {
        // The validation of tools names materials through the application's services.
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        CMillToolLibrary library;
        library.AddTool(EndMill("1"));
        library.AddTool(EndMill("2"));
        library.AddTool(EndMill("3"));

        CToolLibraryDlg dialog(library, materials, std::string("2"));
        dialog.show();
        QString question;
        CDialogScript script;
        script.Then([&question](QWidget* box) {
            question = qobject_cast<QMessageBox*>(box)->text();
            ClickButton(box, QStringLiteral("&Yes"));
        });
        script.Then([](QWidget* warning) { QTest::keyClick(warning, Qt::Key_Escape); });
        ClickTool(dialog.GetList(), 1);
        dialog.OnDelete();
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(question, QStringLiteral("Delete tool End mill 2 ?"));
        QCOMPARE(script.Titles(), (QStringList{"Tool Library", "Tool ID Deleted Warning"}));
        QCOMPARE(dialog.GetList()->rowCount(), 2);
        QCOMPARE(dialog.GetLibrary().GetTools()[1].GetGeneralInfo().GetToolID(), std::string("3"));

        // A changed ID of the default tool warns; an ID another tool has is refused first.
        CToolLibraryDlg editing(library, materials, std::string("1"));
        editing.show();
        script.Then([](QWidget* setup) {
            TypeInto(Child<QLineEdit>(setup, "toolID"), QStringLiteral("3"));
            ClickOk(setup);
            TypeInto(Child<QLineEdit>(setup, "toolID"), QStringLiteral(" 17 "));
            ClickOk(setup);
        });
        QString duplicate;
        script.Then(ReadErrors(duplicate));
        script.Then([](QWidget* warning) { QTest::keyClick(warning, Qt::Key_Escape); });
        ClickTool(editing.GetList(), 0);
        editing.OnEdit();
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles().mid(2), (QStringList{"Tool Setup", "Tool Errors and Warnings",
                                                      "Tool ID Changed Warning"}));
        QVERIFY(duplicate.contains(QStringLiteral("Tool ID is already in use by another tool.")));
        QCOMPARE(editing.GetLibrary().GetTools()[0].GetGeneralInfo().GetToolID(),
                 std::string("17"));

        CMillToolLibrary twins = library;
        twins.GetTools()[2].GetGeneralInfo().SetToolID("1");
        CToolLibraryDlg refusing(twins, materials, std::nullopt);
        refusing.show();
        QString errors;
        script.Then(ReadErrors(errors));
        ClickOk(&refusing);
        QTRY_VERIFY(script.IsDone());
        QVERIFY(refusing.isVisible());
        QVERIFY(errors.contains(QStringLiteral("The following tools have duplicate ID values:")));
        QVERIFY(script.Unexpected().isEmpty());
    }

    // A new tool has one set of settings for all materials. Selecting two materials gives them
    // settings of their own that use the default's at first (their page disabled); the all-same
    // option leaves only the default's. A material that uses the default's keeps its own values.
    void toolSetupSelectsMaterials()
    {
        // The validation of tools names materials through the application's services.
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        CMillToolConfiguration tool = EndMill("1");
        CToolSetupDlg setup(tool, {}, materials);
        setup.show();
        auto* list = Child<QComboBox>(&setup, "material");
        auto* useDefault = Child<QCheckBox>(&setup, "useDefault");
        auto* page = Child<CRotatingToolChildDlg>(&setup, "rotatingToolPage");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->itemText(0), QStringLiteral("All Materials Same"));
        QVERIFY(!useDefault->isEnabled());

        CDialogScript script;
        script.Then([](QWidget* selection) {
            ClickIndicator(Child<QCheckBox>(selection, "allSame"));
            auto* choices = Child<QListWidget>(selection, "materials");
            for (const QString& name : {QStringLiteral("Aluminum"), QStringLiteral("MDF")})
                choices->findItems(name, Qt::MatchExactly).front()->setSelected(true);
            ClickOk(selection);
        });
        setup.OnSelectMaterials();
        QVERIFY(script.IsDone());
        QStringList shown;
        for (int item = 0; item < list->count(); ++item)
            shown.append(list->itemText(item));
        QCOMPARE(shown, (QStringList{"Default", "Aluminum", "MDF"}));
        QCOMPARE(setup.GetWorkingCopy().GetConfigurations().size(), std::size_t(3));
        QVERIFY(!setup.GetWorkingCopy().GetAllSame());

        // Aluminum uses the default's settings: its page is disabled; clearing the flag and
        // typing a value gives it values of its own.
        ChooseText(list, QStringLiteral("Aluminum"));
        QVERIFY(useDefault->isEnabled());
        QVERIFY(useDefault->isChecked());
        auto* doc = Child<CNumberEdit>(page, "sideStandardDOC");
        QVERIFY(!doc->isEnabled());
        ClickIndicator(useDefault);
        QVERIFY(doc->isEnabled());
        TypeInto(doc, QStringLiteral("42"));
        const int aluminumID = list->currentData().toInt();
        ChooseText(list, QStringLiteral("MDF"));
        bool found = false;
        const CMillToolConfigurationGeneric& aluminum =
            setup.GetWorkingCopy().GetConfigurationForMaterial(found, aluminumID);
        QVERIFY(found);
        QVERIFY(!aluminum.GetUseDefault());
        QCOMPARE(aluminum.GetDOC(STYLE_TYPE::EDGE, true), 42.0);

        // Clearing MDF in a later selection removes its settings; all same keeps only Default's.
        script.Then([](QWidget* selection) {
            auto* choices = Child<QListWidget>(selection, "materials");
            choices->findItems(QStringLiteral("MDF"), Qt::MatchExactly).front()->setSelected(false);
            ClickOk(selection);
        });
        setup.OnSelectMaterials();
        QCOMPARE(list->count(), 2);
        script.Then([](QWidget* selection) {
            ClickIndicator(Child<QCheckBox>(selection, "allSame"));
            QVERIFY(!Child<QListWidget>(selection, "materials")->isEnabled());
            QVERIFY(!Child<QPushButton>(selection, "selectAll")->isEnabled());
            ClickOk(selection);
        });
        setup.OnSelectMaterials();
        QVERIFY(script.IsDone());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->itemText(0), QStringLiteral("All Materials Same"));
        QCOMPARE(setup.GetWorkingCopy().GetConfigurations().size(), std::size_t(1));

        // Cancel leaves the caller's tool as it was.
        const CMillToolConfiguration before = tool;
        setup.reject();
        QVERIFY(tool == before);
    }

    // The pages show what they store: "Do not use finish settings" stores finish values equal to
    // the standard ones; the directions and the unit labels show as named; loading and storing
    // without an edit changes nothing.
    void toolSetupPages()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CMillToolConfigurationGeneric settings;
        settings.SetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE::EITHER);
        settings.SetUseFinish(true, STYLE_TYPE::EDGE);
        settings.SetDOC(0.0625, STYLE_TYPE::EDGE, false);
        CRotatingToolChildDlg rotating;
        rotating.LoadSettings(settings);
        QCOMPARE(Child<QComboBox>(&rotating, "boundary")->currentText(), QStringLiteral("Either"));
        CMillToolConfigurationGeneric stored = settings;
        rotating.StoreSettings(stored);
        QVERIFY(stored == settings);

        rotating.show();
        QVERIFY(Child<CNumberEdit>(&rotating, "sideFinishDOC")->isEnabled());
        TypeInto(Child<CNumberEdit>(&rotating, "sideStandardDOC"), QStringLiteral("12,5"));
        ClickIndicator(Child<QCheckBox>(&rotating, "sideNoFinish"));
        QVERIFY(!Child<CNumberEdit>(&rotating, "sideFinishDOC")->isEnabled());
        rotating.StoreSettings(stored);
        QVERIFY(!stored.GetUseFinish(STYLE_TYPE::EDGE));
        QCOMPARE(stored.GetEdgeSettings().finish.DOC, 12.5);
        QCOMPARE(stored.GetEdgeSettings().finish, stored.GetEdgeSettings().regular);
        rotating.SetUseDefault(true);
        QVERIFY(!Child<CNumberEdit>(&rotating, "sideStandardDOC")->isEnabled());
        rotating.SetUseDefault(false);
        QVERIFY(Child<CNumberEdit>(&rotating, "sideStandardDOC")->isEnabled());
        QVERIFY(!Child<CNumberEdit>(&rotating, "sideFinishDOC")->isEnabled());

        CDragToolChildDlg drag;
        drag.SetUnitLabels(ERateUnit::MillimetresPerSecond);
        QCOMPARE(Child<QLabel>(&drag, "feedUnit")->text(), QStringLiteral("mm/sec"));
        QCOMPARE(Child<QLabel>(&drag, "plungeUnit")->text(), QStringLiteral("mm/sec"));
        QCOMPARE(Child<QLabel>(&drag, "distanceUnit")->text(), QStringLiteral("mm"));
        TypeInto(Child<CNumberEdit>(&drag, "pressDistance"), QStringLiteral("0,3"));
        drag.StoreSettings(stored);
        QCOMPARE(stored.GetDragDepth(), 0.3);
    }

    // The end type decides what the geometry has; a field without a number is refused with a
    // message naming it; a geometry that fails validation keeps the dialog open; Cancel changes
    // nothing.
    void toolGeometryFollowsTheEndType()
    {
        // The validation of tools names materials through the application's services.
        CProgram program;
        CMillToolGeometry geometry;
        geometry.SetEndType(CMillToolGeometry::END_VBIT);
        geometry.SetAngle(30.0);
        geometry.SetMainDiameter(0.5);
        geometry.SetFreeLength(1.0);
        geometry.SetCuttingLength(0.5);
        const CMillToolGeometry before = geometry;
        CToolGeometryDlg dialog(geometry);
        dialog.show();
        auto* endType = Child<QComboBox>(&dialog, "endType");
        auto* angle = Child<CNumberEdit>(&dialog, "angle");
        QCOMPARE(angle->GetValue(), 30.0);
        ChooseText(endType, QStringLiteral("Flat"));
        QTest::keyClick(endType, Qt::Key_Down);
        QTest::keyClick(endType, Qt::Key_Up);  // back to "Flat", as the user picks it
        QCOMPARE(endType->currentText(), QStringLiteral("Flat"));
        QCOMPARE(angle->GetValue(), 0.0);
        QVERIFY(!angle->isEnabled());

        const int drag = endType->findText(QStringLiteral("Drag or Scratch"));
        while (endType->currentIndex() < drag)
            QTest::keyClick(endType, Qt::Key_Down);
        QVERIFY(!Child<CNumberEdit>(&dialog, "cuttingLength")->isEnabled());
        QVERIFY(!Child<CNumberEdit>(&dialog, "tipDiameter")->isEnabled());
        QVERIFY(Child<CNumberEdit>(&dialog, "stepover")->isEnabled());
        QCOMPARE(Child<QSpinBox>(&dialog, "rampAngle")->value(), 90);
        QVERIFY(!Child<QSpinBox>(&dialog, "rampAngle")->isEnabled());
        QCOMPARE(Child<QComboBox>(&dialog, "plunge")->currentText(), QStringLiteral("Simple"));

        Child<CNumberEdit>(&dialog, "diameter")->clear();
        QString message;
        CDialogScript script;
        script.Then(ReadMessage(message));
        ClickOk(&dialog);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(message, QStringLiteral("Enter a number: Diameter"));
        QVERIFY(dialog.isVisible());

        TypeInto(Child<CNumberEdit>(&dialog, "diameter"), QStringLiteral("0"));
        QString errors;
        script.Then(ReadErrors(errors));
        ClickOk(&dialog);
        QTRY_VERIFY(script.IsDone());
        QVERIFY(dialog.isVisible());
        QVERIFY(errors.contains(QStringLiteral("Diameter must be larger than 0.")));
        QVERIFY(geometry == before);
        dialog.reject();
        QVERIFY(geometry == before);
    }

    // Every control of the tool dialogs carries a name for assistive technology (the tool
    // library dialog is checked with the window's commands).
    void toolDialogsNameTheirControls()
    {
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        CMillToolConfiguration tool = EndMill("1");
        CMillToolGeometry geometry;
        CToolSetupDlg setup(tool, {}, materials);
        CToolGeometryDlg geometryDialog(geometry);
        CToolDuplicateDlg duplicate(QStringLiteral("A"), QStringLiteral("B"));
        CMaterialSelectionDlg selection(materials, {}, true);
        CSpeedFeedDlg calculator(ERateUnit::InchesPerMinute, 0.25, nullptr);
        // The drop-downs are read by their labels, not by the items they show.
        for (const auto& [list, label] :
             {std::pair{"units", "Units"}, std::pair{"material", "Material"},
              std::pair{"boundary", "Boundary"}, std::pair{"interior", "Interior"}})
            QCOMPARE(ACCESSIBLE_NAMES::NameOf(*Child<QComboBox>(&setup, list)),
                     QString::fromLatin1(label));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*Child<QComboBox>(&setup, "surfaceUnits")),
                 QStringLiteral("Surface Speed Units"));
        for (QDialog* dialog : std::initializer_list<QDialog*>{&setup, &geometryDialog, &duplicate,
                                                               &selection, &calculator}) {
            const QStringList unnamed = UnnamedControls(*dialog);
            QVERIFY2(unnamed.isEmpty(), qPrintable(dialog->objectName() + QLatin1Char(' ') +
                                                   unnamed.join(QLatin1Char('\n'))));
            const QStringList doubled = DoublyNamedControls(*dialog);
            QVERIFY2(doubled.isEmpty(), qPrintable(dialog->objectName() + QLatin1Char(' ') +
                                                   doubled.join(QLatin1Char('\n'))));
        }
    }

    // The calculator in a comma-decimal locale: the defaults give 128,000 and 1047,198; a typed
    // surface speed gives the spindle speed (rounded up); per second divides the feed by 60; the
    // copy button puts the feed's text on the clipboard.
    void calculatorThroughItsFields()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CSpeedFeedDlg calculator(ERateUnit::InchesPerMinute, 0.25, nullptr);
        calculator.show();
        auto* feed = Child<CNumberEdit>(&calculator, "feedRate");
        QCOMPARE(feed->text(), QStringLiteral("128,000"));
        QCOMPARE(Child<CNumberEdit>(&calculator, "surfaceSpeed")->text(),
                 QStringLiteral("1047,198"));
        TypeInto(Child<CNumberEdit>(&calculator, "surfaceSpeed"), QStringLiteral("1000"));
        QCOMPARE(Child<QSpinBox>(&calculator, "spindleSpeed")->value(), 15279);
        QVERIFY(Child<QRadioButton>(&calculator, "calcSpindleSpeed")->isChecked());
        TypeInto(Child<QSpinBox>(&calculator, "spindleSpeed")->findChild<QLineEdit*>(),
                 QStringLiteral("16000"));
        QCOMPARE(Child<CNumberEdit>(&calculator, "surfaceSpeed")->text(),
                 QStringLiteral("1047,198"));
        auto* units = Child<QComboBox>(&calculator, "rateUnits");
        units->setFocus();
        QTest::keyClick(units, Qt::Key_Down);
        QCOMPARE(units->currentText(), QStringLiteral("Inches/Second"));
        QCOMPARE(feed->text(), QStringLiteral("2,133"));
        Click(&calculator, "copyFeedRate");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2,133"));

        calculator.SetRateUnits(ERateUnit::MillimetresPerMinute);
        QCOMPARE(Child<QComboBox>(&calculator, "surfaceUnits")->currentText(),
                 QStringLiteral("Meters / Minute"));
        QTest::keyClick(&calculator, Qt::Key_Escape);
        QVERIFY(!calculator.isVisible());
    }

    // One material's settings travel from a tool of one library to a tool of another through
    // the clipboard; a clipboard without them refuses the paste with a message.
    void settingsCopiedBetweenLibraries()
    {
        // The validation of tools names materials through the application's services.
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        CMillToolConfiguration source = EndMill("1");
        CToolSetupDlg copying(source, {}, materials);
        copying.show();
        TypeInto(Child<CNumberEdit>(&copying, "sideStandardFeedRate"), QStringLiteral("77.5"));
        Click(&copying, "copySettings");
        QVERIFY(TOOL_CLIPBOARD::HasSettings(*QApplication::clipboard()));
        QCOMPARE(QApplication::clipboard()->mimeData()->formats(),
                 QStringList{"MirvexClipboardFormatIndentifierTool"});
        copying.reject();

        CMillToolLibrary other;
        other.AddTool(EndMill("5"));
        CToolLibraryDlg library(other, materials, std::nullopt);
        library.show();
        CDialogScript script;
        script.Then([](QWidget* setup) {
            QVERIFY(Child<QPushButton>(setup, "pasteSettings")->isEnabled());
            Click(setup, "pasteSettings");
            ClickOk(setup);
        });
        ClickTool(library.GetList(), 0);
        library.OnEdit();
        QVERIFY(script.IsDone());
        ClickOk(&library);
        const CMillToolConfigurationGeneric& pasted =
            library.GetLibrary().GetTools()[0].GetConfigurations()[0];
        QCOMPARE(pasted.GetFeedRate(STYLE_TYPE::EDGE, true), 77.5);

        QApplication::clipboard()->setText(QStringLiteral("no tool here"));
        auto* data = new QMimeData;
        data->setData(TOOL_CLIPBOARD::GetToolFormat(), QByteArray("<ClipBoard>broken"));
        QApplication::clipboard()->setMimeData(data);
        CMillToolConfiguration target = EndMill("2");
        const CMillToolConfiguration before = target;
        CToolSetupDlg pasting(target, {}, materials);
        pasting.show();
        QString message;
        script.Then(ReadMessage(message));
        Click(&pasting, "pasteSettings");
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(message, QStringLiteral("Problem pasting from clipboard."));
        ClickOk(&pasting);
        QVERIFY(target == before);
    }

    // Settings copied from a tool in one rate unit arrive in a tool of another converted into its
    // unit, typed and shown with a decimal comma: rates, and a drag tool's press distance, a
    // length in the unit that goes with the rate unit; shares of the diameter stay. What Paste
    // shows is what OK stores.
    void pasteConvertsIntoTheToolsRateUnit()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CProgram program;
        const CMaterial& materials = program.app.GetMaterials();
        const struct
        {
            const char* name;
            bool drag;
            ERateUnit copiedFrom;
            ERateUnit pastedOnto;
            std::vector<CTypedValue> values;
        } cases[] = {
            {"end mill, in/min onto mm/min",
             false,
             ERateUnit::InchesPerMinute,
             ERateUnit::MillimetresPerMinute,
             {{"sideStandardFeedRate", "30", 762.0},
              {"slotStandardPlungeRate", "5,5", 139.7},
              {"sideStandardDOC", "40,5", 40.5}}},
            {"end mill, mm/min onto in/sec",
             false,
             ERateUnit::MillimetresPerMinute,
             ERateUnit::InchesPerSecond,
             {{"sideStandardFeedRate", "1524", 1.0}, {"sideStandardWOC", "12,5", 12.5}}},
            {"drag tool, mm/sec onto in/min",
             true,
             ERateUnit::MillimetresPerSecond,
             ERateUnit::InchesPerMinute,
             {{"dragFeedRate", "12,7", 30.0}, {"pressDistance", "5,08", 0.2}}},
        };
        for (const auto& c : cases) {
            const auto tool = [&c](const std::string& id, ERateUnit unit) {
                CMillToolConfiguration made = EndMill(id);
                if (c.drag) made.GetGeometry().SetEndType(CMillToolGeometry::END_DRAG);
                made.SetUnits(unit);
                return made;
            };
            CMillToolConfiguration source = tool("1", c.copiedFrom);
            CToolSetupDlg copying(source, {}, materials);
            copying.show();
            for (const CTypedValue& value : c.values)
                TypeInto(Child<CNumberEdit>(&copying, value.field),
                         QString::fromLatin1(value.typed));
            Click(&copying, "copySettings");
            copying.reject();

            CMillToolConfiguration target = tool("2", c.pastedOnto);
            CToolSetupDlg pasting(target, {}, materials);
            pasting.show();
            CDialogScript script;
            Click(&pasting, "pasteSettings");
            for (const CTypedValue& value : c.values) {
                const auto* field = Child<CNumberEdit>(&pasting, value.field);
                const std::optional<double> shown = field->GetValue();
                QVERIFY2(shown.has_value() && std::abs(*shown - value.pasted) < 1e-9 * value.pasted,
                         qPrintable(QStringLiteral("%1: %2 shows %3")
                                        .arg(QLatin1String(c.name), QLatin1String(value.field),
                                             field->text())));
                QVERIFY2(!field->text().contains(QLatin1Char('.')), qPrintable(field->text()));
            }
            ClickOk(&pasting);
            QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
            QCOMPARE(pasting.result(), int(QDialog::Accepted));
            const CMillToolConfigurationGeneric& stored = target.GetConfigurations()[0];
            QCOMPARE(target.GetUnits(), c.pastedOnto);
            const double feed = c.drag ? stored.GetFeedRate(STYLE_TYPE::SCRATCH, true)
                                       : stored.GetFeedRate(STYLE_TYPE::EDGE, true);
            QVERIFY2(
                std::abs(feed - c.values[0].pasted) < 1e-9 * c.values[0].pasted,
                qPrintable(QStringLiteral("%1: %2 stored").arg(QLatin1String(c.name)).arg(feed)));
        }
    }

    // A paste holding values a tool cannot take replaces them as reading the tool library does,
    // and names each over the pages, which show the values used in their place.
    void pasteNamesTheValuesItReplaced()
    {
        CProgram program;
        CMillToolConfigurationGeneric copied;
        copied.SetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE::CONVENTIONAL);
        copied.SetSpindleRPM(9000, STYLE_TYPE::EDGE, true);
        copied.SetFeedRate(77.5, STYLE_TYPE::EDGE, true);
        std::string block = copied.CopyToClipboardData(EToolKind::Rotating);
        for (const auto& [sound, damaged] :
             {std::pair{"<BoundaryDirection>1</", "<BoundaryDirection>3</"},
              std::pair{"<SpindleRPM>9000</", "<SpindleRPM>-1</"}}) {
            const std::size_t at = block.find(sound);
            QVERIFY(at != std::string::npos);
            block.replace(at, std::string_view(sound).size(), damaged);
        }
        PutToolBlock(QByteArray(block.data(), static_cast<qsizetype>(block.size())));

        CMillToolConfiguration tool = EndMill("1");
        tool.GetConfigurations()[0].SetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE::EITHER);
        CToolSetupDlg setup(tool, {}, program.app.GetMaterials());
        setup.show();
        QString page;
        CDialogScript script;
        script.Then(ReadErrors(page));
        QVERIFY(Child<QPushButton>(&setup, "pasteSettings")->isEnabled());
        Click(&setup, "pasteSettings");
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Problem pasting from clipboard.")});
        for (const char* named : {"CMillToolConfigurationGenericData BoundaryDirection: 3 read, "
                                  "0 used",
                                  "CEndmillBaseSettingsData SpindleRPM: -1 read, 0 used"})
            QVERIFY2(page.contains(QLatin1String(named)), qPrintable(page));
        QCOMPARE(Child<QComboBox>(&setup, "boundary")->currentText(), QStringLiteral("Climb"));
        QCOMPARE(Child<QSpinBox>(&setup, "sideStandardRPM")->value(), 0);
        QCOMPARE(Child<CNumberEdit>(&setup, "sideStandardFeedRate")->GetValue(), 77.5);
        setup.reject();
    }

    // Settings copied from the end mill are refused by the drag engraving tool, and the drag
    // tool's by the end mill, with a message naming both kinds of tool: each page keeps the
    // tool's own values (no drag defaults of a press twenty times deeper, no end mill defaults of
    // a slower spindle) and OK stores them as they were. The library comes from the Tools command.
    void pasteOntoTheOtherKindOfToolIsRefused()
    {
        CProgram program;
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kTools));
        const CMillToolLibrary start = program.app.GetToolLibrary();
        const int endMill = RowOf(start, "1/4\" Flat End Mill");
        const int drag = RowOf(start, "Drag Engraving Tool");
        QVERIFY(endMill >= 0 && drag >= 0);

        const CMillToolConfigurationGeneric& endMillOwn =
            start.GetTools()[static_cast<std::size_t>(endMill)].GetConfigurations()[0];
        const CMillToolConfigurationGeneric& dragOwn =
            start.GetTools()[static_cast<std::size_t>(drag)].GetConfigurations()[0];
        QCOMPARE(endMillOwn.GetSpindleRPM(STYLE_TYPE::EDGE, true), 18000);
        QCOMPARE(dragOwn.GetDragDepth(), 0.01);

        QStringList refusals;
        std::optional<double> pressDistance;
        std::optional<double> dragPlunge;
        int spindle = 0;
        std::optional<double> sideFeed;
        CDialogScript script;
        const auto readRefusal = [&refusals](QWidget* errors) {
            const auto* page = errors->findChild<QTextBrowser*>();
            if (page == nullptr) {
                QTest::keyClick(errors, Qt::Key_Escape);
                QFAIL(qPrintable(QStringLiteral("no refusal but ") + errors->windowTitle()));
            }
            refusals.append(page->toPlainText());
            ClickButton(errors, QStringLiteral("OK"));
        };
        script.Then([&](QWidget* library) {
            const auto edit = [library](int row) {
                ClickTool(Child<QTableWidget>(library, "tools"), row);
                Click(library, "edit");
            };
            script.Then([](QWidget* setup) {
                Click(setup, "copySettings");
                QTest::keyClick(setup, Qt::Key_Escape);
            });
            edit(endMill);
            script.Then([&](QWidget* setup) {
                script.Then(readRefusal);
                Click(setup, "pasteSettings");
                pressDistance = Child<CNumberEdit>(setup, "pressDistance")->GetValue();
                dragPlunge = Child<CNumberEdit>(setup, "dragPlungeRate")->GetValue();
                Click(setup, "copySettings");
                ClickOk(setup);
            });
            edit(drag);
            script.Then([&](QWidget* setup) {
                script.Then(readRefusal);
                Click(setup, "pasteSettings");
                spindle = Child<QSpinBox>(setup, "sideStandardRPM")->value();
                sideFeed = Child<CNumberEdit>(setup, "sideStandardFeedRate")->GetValue();
                ClickOk(setup);
            });
            edit(endMill);
            ClickOk(library);
        });
        program.Command(RIBBON_COMMAND::kTools)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QCOMPARE(script.Titles(), (QStringList{"Tool Library", "Tool Setup", "Tool Setup",
                                               "Problem pasting from clipboard.", "Tool Setup",
                                               "Problem pasting from clipboard."}));
        QCOMPARE(refusals.size(), 2);
        QVERIFY2(refusals[0].contains(QStringLiteral(
                     "Settings copied from a rotating tool cannot be pasted onto a drag or scratch "
                     "tool")),
                 qPrintable(refusals[0]));
        QVERIFY2(refusals[1].contains(QStringLiteral(
                     "Settings copied from a drag or scratch tool cannot be pasted onto a rotating "
                     "tool")),
                 qPrintable(refusals[1]));
        QCOMPARE(pressDistance, dragOwn.GetDragDepth());
        QCOMPARE(dragPlunge, dragOwn.GetPlungeRate(STYLE_TYPE::SCRATCH, true));
        QCOMPARE(spindle, endMillOwn.GetSpindleRPM(STYLE_TYPE::EDGE, true));
        QCOMPARE(sideFeed, endMillOwn.GetFeedRate(STYLE_TYPE::EDGE, true));
        QVERIFY(program.app.GetToolLibrary() == start);
    }

    // A clipboard text with a value left out pastes nothing and says which value is missing,
    // over the page that keeps the tool's values.
    void pasteNamesAMissingValue()
    {
        CProgram program;
        QFile repro(QStringLiteral(MIRVEX_TEST_DATA_DIR "/machine/tool-clipboard-doc-absent.txt"));
        QVERIFY(repro.open(QIODevice::ReadOnly));
        PutToolBlock(repro.readAll());
        CMillToolConfiguration tool = EndMill("1");
        const CMillToolConfiguration before = tool;
        CToolSetupDlg setup(tool, {}, program.app.GetMaterials());
        setup.show();
        const QString feed = Child<CNumberEdit>(&setup, "sideStandardFeedRate")->text();
        QString page;
        CDialogScript script;
        script.Then(ReadErrors(page));
        Click(&setup, "pasteSettings");
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Problem pasting from clipboard.")});
        QVERIFY2(page.contains(QStringLiteral("Missing tag: CEndmillBaseSettingsData DOC")),
                 qPrintable(page));
        QCOMPARE(Child<CNumberEdit>(&setup, "sideStandardFeedRate")->text(), feed);
        ClickOk(&setup);
        QVERIFY(tool == before);
    }
};

QTEST_MAIN(CToolDialogsTest)
#include "test_tooldialogs.moc"
