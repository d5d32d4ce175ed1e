// The design view tests' fixture: the application with the part fixture that holds every cut
// kind open and a design view of it, shown with its client area at kClient, and the comparison of
// a rendered picture with a stored reference picture (tests/data/ui; MIRVEX_UPDATE_REFERENCE=1
// writes the references anew, to be looked at before they are committed).
#pragma once

#include "core/xmlmarkup.h"
#include "document/mirvexdoc.h"
#include "picturecompare.h"
#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/views/designview.h"

#include <QImage>
#include <QSettings>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline const std::filesystem::path kDesignFixture =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui" / "everykind.MirvexPart";
// The view's client area in the pictures and the ruler checks.
inline const QSize kClient(480, 400);

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    QVERIFY2(at != std::string::npos, from.c_str());
    text.replace(at, from.size(), to);
}

// The document's file text, as it would be saved (empty when it cannot be written).
inline std::string FileText(const CMirvexDoc& document)
{
    std::string markup;
    if (document.SaveToXml(markup).Failed()) return {};
    return markup;
}

// The top-level cut of that name (empty: none).
inline CSharedPointerWContainer CutNamed(const CMirvexDoc& document, const std::string& name)
{
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        if (cut->GetCut()->GetName(false) == name) return cut;
    return {};
}

struct CViewedDocument
{
    // millimetres: the fixture's part as 300 mm by 250 mm with its origin at the bottom-left.
    // part: the part file shown (the fixture with every kind unless given).
    explicit CViewedDocument(bool millimetres = false,
                             const std::filesystem::path& part = kDesignFixture)
        : settings(QString::fromStdString((folder / "settings.ini").string()),
                   QSettings::IniFormat),
          app({folder / "data", std::filesystem::path(MIRVEX_RESOURCE_DIR) / "defaults"}, settings)
    {
        app.LoadLibraries();
        std::string text = ReadText(part);
        if (millimetres) {
            Replace(text, "<Height>10</Height>", "<Height>250</Height>");
            Replace(text, "<Width>12</Width>", "<Width>300</Width>");
            Replace(text, "<Units>0</Units>", "<Units>1</Units>");
        }
        CXmlMarkup markup;
        const bool loaded = markup.Load(folder.Write("part.MirvexPart", text));
        if (!loaded) qFatal("the fixture could not be read");
        const CResultWMessages result = Document().LoadFromXml(markup);
        if (result.Failed())
            qFatal("the fixture did not load: %s",
                   result.GetErrors().empty() ? "" : result.GetErrors().front().c_str());
        view = std::make_unique<CDesignView>(Document());
        view->resize(kClient + QSize(CRulerView::kRulerSpace, CRulerView::kRulerSpace));
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) qFatal("the view did not show");
    }
    [[nodiscard]] CMirvexDoc& Document() { return app.GetDocument(); }

    CTempFolder folder;
    QSettings settings;
    CMirvexApp app;
    std::unique_ptr<CDesignView> view;
};

// Compares picture with the stored reference of that file name: a pixel may differ by a little
// (anti-aliasing), only one in 500 by more. With MIRVEX_UPDATE_REFERENCE=1 the reference is
// written instead and the test skipped.
inline void CompareWithReference(const QImage& rendered, const QString& reference)
{
    const QImage picture = rendered.convertToFormat(QImage::Format_RGB32);
    const QString path =
        QString::fromStdString((std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui").string()) +
        '/' + reference;
    if (qEnvironmentVariableIntValue("MIRVEX_UPDATE_REFERENCE") == 1) {
        QVERIFY(picture.save(path));
        QSKIP("reference written");
    }
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!stored.isNull(), qPrintable(path));
    QCOMPARE(stored.size(), picture.size());
    const int differences = CountDifferences(picture, stored, 48);
    QVERIFY2(differences <= picture.width() * picture.height() / 500,
             qPrintable(QStringLiteral("%1 pixels differ").arg(differences)));
}
