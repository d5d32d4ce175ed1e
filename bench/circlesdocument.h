// The document the window benchmarks measure: a 100 x 100 inch part holding count circles in rows
// of 100 on layer 1, every selectEvery-th one selected (0: none), the views told once at the end.
#pragma once

#include "cuts/circlecut.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "support/patterncuts.h"

#include <memory>

inline void FillWithCircles(CMirvexDoc& document, int count, int selectEvery)
{
    const CScopedDocumentServices active(document);
    SetSquarePart(document, 100.0);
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
