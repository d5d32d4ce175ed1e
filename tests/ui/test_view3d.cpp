// The 3D view where OpenGL cannot be had (Qt's offscreen platform gives no context): the tab
// says so in place of the picture, computes nothing and goes away cleanly.
#include "document/mirvexdoc.h"
#include "support/view3dfixture.h"
#include "ui/view3d/view3d.h"

#include <QLabel>
#include <QOpenGLWidget>
#include <QtTest>

namespace {

class CView3DWithoutOpenGL : public QObject
{
    Q_OBJECT

  private slots:
    void saysSoInsteadOfCrashing();

  private:
    CScopedTestServices m_services;
};

void CView3DWithoutOpenGL::saysSoInsteadOfCrashing()
{
    SetApplicationServices(&TestServices());
    AddView3DFixtureTool(*m_services);
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    auto view = std::make_unique<C3DView>(document);
    // Before the tab is shown it only waits for the document to settle.
    QVERIFY(view->GetStatusText().startsWith(QStringLiteral("Calculation completed 0%")));
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(view->GetStatusText().startsWith(QStringLiteral("3D viewing needs OpenGL 3.3")));
    auto* status = view->findChild<QLabel*>(QStringLiteral("threeDViewStatus"));
    QVERIFY(status != nullptr);
    QCOMPARE(view->currentWidget(), status);
    QCOMPARE(status->text(), view->GetStatusText());
    QVERIFY(view->findChild<QOpenGLWidget*>() == nullptr);
    // Later changes compute nothing and the view closes at once.
    document.UpdateAllViews(EViewHint::Full, nullptr);
    QTest::qWait(50);
    QVERIFY(view->GetStatusText().startsWith(QStringLiteral("3D viewing needs OpenGL 3.3")));
    view.reset();
    SetApplicationServices(nullptr);
}

}  // namespace

QTEST_MAIN(CView3DWithoutOpenGL)
#include "test_view3d.moc"
