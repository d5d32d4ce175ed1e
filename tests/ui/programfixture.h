// The window tests' program: built as the start-up builds it, in a temporary folder of its own
// (settings, libraries copied from the installed defaults, the document with its template and
// the main window), with the part fixture that holds every cut kind; and CShownProgram, the
// program with a part open in its shown window, its design view and ribbon boxes driven as a user
// drives them.
#pragma once

#include "designviewfixture.h"
#include "document/mirvexdoc.h"
#include "partfixture.h"
#include "picturecompare.h"
#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/base/commandids.h"
#include "ui/editors/editors.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/mainframe/transfercommands.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QString>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline QString ToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

struct CProgram
{
    CProgram()
        : settings(ToQString(folder / "settings.ini"), QSettings::IniFormat),
          app({folder / "data", std::filesystem::path(MIRVEX_RESOURCE_DIR) / "defaults"}, settings),
          recentFiles(settings),
          docTemplate(app.GetDocument(), recentFiles),
          frame(app, docTemplate, recentFiles)
    {
        libraryProblems = app.LoadLibraries();
        app.SetDialogParent(&frame);
        docTemplate.OpenDocumentFile(std::nullopt);
        frame.UpdateFromDocument();
    }

    // A copy of the part fixture in the program's folder.
    std::filesystem::path CopyOfFixture(const std::string& name = "part.MirvexPart") const
    {
        const std::filesystem::path copy = folder / name;
        std::filesystem::copy_file(kFixture, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    [[nodiscard]] CMirvexDoc& Document() { return app.GetDocument(); }
    [[nodiscard]] QAction* Command(int command) const
    {
        return frame.GetRibbon()->GetCommand(command);
    }
    [[nodiscard]] bool IsEnabled(int command) const { return Command(command)->isEnabled(); }
    // Presses the shortcut of an enabled command in the shown, active window, as a user does.
    void PressShortcut(int command)
    {
        if (!frame.isVisible()) {
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
        }
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.UpdateFromDocument();
        QAction* action = Command(command);
        QVERIFY2(action->isEnabled(), qPrintable(QString::number(command)));
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(QString::number(command)));
        QTest::keySequence(&frame, action->shortcut());
        RunSentCommands();
    }

    CTempFolder folder;
    QSettings settings;
    CMirvexApp app;
    CRecentFileList recentFiles;
    CDocTemplateWPart docTemplate;
    CMainFrame frame;
    std::vector<CResultWMessages> libraryProblems;
};

struct CShownProgram : CProgram, CViewInput
{
    // The program with a copy of the part fixture open.
    CShownProgram() : CShownProgram(ReadBytes(kFixture)) {}
    // The program with partText opened from its folder as fileName, its window shown.
    explicit CShownProgram(const std::string& partText,
                           const std::string& fileName = "part.MirvexPart")
    {
        const std::filesystem::path part = folder / fileName;
        std::ofstream(part, std::ios::binary) << partText;
        if (!frame.OpenFile(part)) qFatal("the part did not open");
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame)) qFatal("the window did not show");
        DriveView(View());
    }
    [[nodiscard]] CDesignView& View() const { return *frame.GetTabbedView()->GetDesignView(); }
    [[nodiscard]] CRibbonBar& Ribbon() const { return *frame.GetRibbon(); }
    [[nodiscard]] int UndoCount() { return Document().GetCommandManager().GetUndoCount(); }
    // Runs an enabled command, with the ribbon's states brought up to date with the document
    // first, and then the commands it sends.
    void Send(int id)
    {
        frame.UpdateFromDocument();
        QAction* command = Command(id);
        QVERIFY2(command->isEnabled(), qPrintable(QString::number(id)));
        command->trigger();
        RunSentCommands();
    }
    // Selects cut alone and opens its editor with Edit.
    void Edit(const CSharedPointerWContainer& cut)
    {
        CMirvexDoc& document = Document();
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(cut, false, true);
        Send(RIBBON_COMMAND::kEdit);
        QVERIFY(View().GetActiveEditor() != nullptr);
    }
    // Picks a shape of the Insert tab's Shapes gallery by its picture (item: its place in the
    // gallery), as a user does.
    void ChooseShape(int item)
    {
        frame.UpdateFromDocument();
        ClickCategory(Ribbon(), QStringLiteral("Insert"));
        QToolButton* shapes = VisibleElement(Ribbon(), RIBBON_COMMAND::kShapes);
        QVERIFY(shapes != nullptr && shapes->isEnabled());
        InDropDown(*shapes, [item](QMenu& menu) {
            auto* picture = menu.findChild<QToolButton*>(QStringLiteral("galleryIcon%1").arg(item));
            QVERIFY(picture != nullptr);
            QTest::mouseClick(picture, Qt::LeftButton);
        });
    }
    // Opens File (the application button) and its Import drop-down with the mouse and the Right
    // key, as a user does; import is the open drop-down.
    void OpenImportMenu(QMenu*& import)
    {
        frame.UpdateFromDocument();
        QTest::mouseClick(Ribbon().GetApplicationButton(), Qt::LeftButton);
        QMenu* menu = Ribbon().GetApplicationMenu();
        QTRY_VERIFY(menu->isVisible());
        import = nullptr;
        for (QAction* entry : menu->actions())
            if (entry->property("commandId").toInt() ==
                CTransferCommands::GetCommandId(ETransfer::Import)) {
                menu->setActiveAction(entry);
                QTest::keyClick(menu, Qt::Key_Right);
                import = entry->menu();
            }
        QVERIFY(import != nullptr);
        QTRY_VERIFY(import->isVisible());
    }
    // What the window shows on the screen now (its backing store), once the pending paints are
    // done. A widget's grab paints it afresh in a picture of its own, which need not be what the
    // screen shows.
    [[nodiscard]] QImage ShownWindow() const
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return frame.screen()
            ->grabWindow(frame.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // What the screen shows of the design view's client area, in client pixels.
    [[nodiscard]] QImage ShownClient() const
    {
        return ShownWindow().copy(QRect(Client()->mapTo(&frame, QPoint(0, 0)), Client()->size()));
    }
    // Whether the screen shows most of cut's outline in the editors' highlight colour.
    [[nodiscard]] bool ShowsInHighlight(const CBaseCut& cut) const
    {
        return OutlineCoverage(ShownClient(), cut, View().GetModelToClient(),
                               CEditors::kHighlightPen.argb) > 0.6;
    }
    // The edit box of a command: the one on the shown page, else the first the ribbon has (null:
    // none).
    [[nodiscard]] QLineEdit* Box(int id) const
    {
        if (QLineEdit* shown = VisibleBox(Ribbon(), id)) return shown;
        for (QWidget* element : Ribbon().FindElements(id))
            if (auto* box = element->findChild<QLineEdit*>()) return box;
        return nullptr;
    }
    // Types text into a command's box and presses Enter, as a user does, then
    // goes back to the design view; the ribbon is brought up to date with the document before and
    // after (a box keeps what is typed while it has the focus).
    void TypeInBox(int id, const QString& text)
    {
        frame.UpdateFromDocument();
        QLineEdit* box = Box(id);
        QVERIFY2(box != nullptr, qPrintable(QString::number(id)));
        EnterInBox(box, text);
        Client()->setFocus();
        frame.UpdateFromDocument();
    }
};
