// The design view benchmarks' document: a 100 x 100 inch part holding rows of circles on layer 1,
// shown in a design view of 1920 x 1080 client pixels on Qt's offscreen platform unless another
// is chosen.
#pragma once

#include "cuts/circlecut.h"
#include "cuts/parts/simplepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "ui/views/designview.h"

#include <QApplication>

#include <memory>

// count circles, 0.98 inch apart; every selectEvery-th one selected (0: none).
inline void FillDocument(CMirvexDoc& document, int count, int selectEvery)
{
    const CScopedDocumentServices active(document);
    auto part = std::make_unique<CRectangularPart>();
    CRectangularPart::CConfig config;
    config.Width = 100.0;
    config.Height = 100.0;
    (void)part->ApplyConfig(config);
    document.SetPart(std::move(part));
    document.SetSelectMode(true);
    for (int i = 0; i < count; ++i) {
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter(CDPoint2D(-49.0 + (i % 100) * 0.98, -49.0 + (i / 100 % 100) * 0.98));
        circle->SetRadius(0.3 + (i % 7) * 0.02);
        circle->SetLayer(1);
        circle->AssignNewGUID();
        const CSharedPointerWContainer cut(std::move(circle));
        document.AddCut(cut, -1);
        if (selectEvery > 0 && i % selectEvery == 0) document.SelectCut(cut, false, false);
    }
    document.UpdateAllViews(EViewHint::Full, nullptr);
}

struct CViewFixture
{
    explicit CViewFixture(int selectEvery) : view(document)
    {
        FillDocument(document, 10000, selectEvery);
        view.resize(1920 + CRulerView::kRulerSpace, 1080 + CRulerView::kRulerSpace);
        view.show();
        QApplication::processEvents();
    }
    CMirvexDoc document;
    CDesignView view;
};
