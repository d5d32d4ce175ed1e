// The design view benchmarks' document: a 100 x 100 inch part holding rows of circles on layer 1,
// shown in a design view of 1920 x 1080 client pixels on Qt's offscreen platform unless another
// is chosen.
#pragma once

#include "circlesdocument.h"
#include "document/mirvexdoc.h"
#include "ui/views/designview.h"

#include <QApplication>

struct CViewFixture
{
    explicit CViewFixture(int selectEvery) : view(document)
    {
        document.SetSelectMode(true);
        FillWithCircles(document, 10000, selectEvery);
        view.resize(1920 + CRulerView::kRulerSpace, 1080 + CRulerView::kRulerSpace);
        view.show();
        QApplication::processEvents();
    }
    CMirvexDoc document;
    CDesignView view;
};
