// What the 3D view tells the user of the tool paths it leaves out of its lines, as the main window
// shows it: the status bar's message pane holds the sentence on one line, shortened to the
// window's width with the whole sentence in the tooltip the pointer brings up, one sentence for one
// cut and another for several, the numbers grouped in the user's locale. The view's bound of line
// points is lowered so that two pockets pass it. Needs OpenGL, as render_view3d does.
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/elidedlabel.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/view3d/view3d.h"

#include <QHelpEvent>
#include <QLocale>
#include <QStatusBar>
#include <QTabBar>
#include <QToolTip>
#include <QtTest>

namespace {

// Below the points of either pocket's lines, and large enough to be grouped.
constexpr std::size_t kLinePoints = 1234;

struct CNoticeCase
{
    QLocale::Language language;
    int pockets;
    const char* expected;
};

const CNoticeCase kCases[] = {
    {QLocale::English, 1,
     "The tool paths of the cut first are not drawn: the tool paths of the part hold more than "
     "the 1,234 points the 3D view can draw. The stock shows every cut all the same."},
    {QLocale::German, 2,
     "The tool paths of 2 cuts are not drawn, the first of them the cut first: the tool paths of "
     "the part hold more than the 1.234 points the 3D view can draw. The stock shows every cut "
     "all the same."},
};

// Leaves the fixture's circle alone in the document, turned into pocket "first" (radius 2 inches,
// on the left of the 12 by 10 inch part), and beside it a copy, "second", on the right.
void KeepPockets(CMirvexDoc& document, int pockets)
{
    const CSharedPointerWContainer circle = FirstCut(document, CCircleCut::CLASS_NAME);
    QVERIFY(!circle.IsNull());
    const CCutList cuts = document.GetCutList();
    for (const CSharedPointerWContainer& cut : cuts)
        if (!(cut == circle)) document.RemoveCut(cut);
    const auto shape = [](const CSharedPointerWContainer& cut, double x, const char* name) {
        auto& pocket = dynamic_cast<CCircleCut&>(*cut->GetCut());
        pocket.SetCenter({x, 5});
        pocket.SetRadius(2);
        pocket.SetFilled(true);
        pocket.SetName(name);
    };
    shape(circle, 3, "first");
    if (pockets < 2) return;
    const CSharedPointerWContainer second = circle->GetCut()->CloneUnlinked();
    second->GetCut()->AssignNewGUID();
    shape(second, 9, "second");
    document.AddCut(second, -1);
}

class CView3DNoticeTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void cutsLeftOutAreToldInTheMessagePane_data()
    {
        QTest::addColumn<int>("row");
        QTest::addRow("one cut") << 0;
        QTest::addRow("two cuts, German") << 1;
    }
    void cutsLeftOutAreToldInTheMessagePane()
    {
        QFETCH(int, row);
        const CNoticeCase& c = kCases[row];
        QLocale::setDefault(QLocale(c.language));
        CShownProgram program;
        KeepPockets(program.Document(), c.pockets);
        if (QTest::currentTestFailed()) return;
        program.frame.resize(800, 600);
        CTabbedView& tabs = *program.frame.GetTabbedView();
        C3DView& view = *tabs.Get3DView();
        view.SetLineVertexLimit(kLinePoints);
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::k3DViewTab).center());
        QCOMPARE(tabs.currentIndex(), int(CTabbedView::k3DViewTab));
        QVERIFY(QTest::qWaitFor([&view] { return !view.IsBusy() && !view.IsRefining(); }, 120000));

        // The whole sentence is the pane's message; the pane shows as much of it as the window's
        // width holds, ending in an ellipsis, and never widens the window.
        const QString expected = QString::fromUtf8(c.expected);
        CElidedLabel& pane = *program.frame.GetMessagePane();
        QCOMPARE(pane.text(), expected);
        QCOMPARE(program.frame.width(), 800);
        const QString shown = pane.GetShownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(expected.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(pane.fontMetrics().horizontalAdvance(shown) <= pane.contentsRect().width());
        QVERIFY(pane.geometry().right() <= program.frame.statusBar()->width());

        // Pointing at the pane brings up the whole sentence.
        const QPoint inside = pane.rect().center();
        QHelpEvent help(QEvent::ToolTip, inside, pane.mapToGlobal(inside));
        QApplication::sendEvent(&pane, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), expected);
        QToolTip::hideText();
    }
};

}  // namespace

QTEST_MAIN(CView3DNoticeTest)
#include "render_view3dnotice.moc"
