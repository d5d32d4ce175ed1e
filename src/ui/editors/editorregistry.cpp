#include "ui/editors/editorregistry.h"

#include "cuts/basecut.h"
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "ui/editors/flipeditor.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/editors/rotateeditor.h"
#include "ui/editors/sizemoveeditor.h"

#include <string_view>

void CEditorRegistry::RegisterCutEditor(const std::string& className, CCutEditorFactory factory)
{
    m_cutEditors[className] = std::move(factory);
}

void CEditorRegistry::RegisterNewCutEditor(const std::string& className,
                                           CNewCutEditorFactory factory)
{
    m_newCutEditors[className] = std::move(factory);
}

void CEditorRegistry::RegisterToolEditor(EToolEditor tool, CToolEditorFactory factory)
{
    m_toolEditors[tool] = [factory = std::move(factory)](CEditorParent parent,
                                                         const CCutArray& cuts, int /*variant*/) {
        return factory(parent, cuts);
    };
}

void CEditorRegistry::RegisterToolEditor(EToolEditor tool, CToolEditorVariantFactory factory)
{
    m_toolEditors[tool] = std::move(factory);
}

bool CEditorRegistry::HasCutEditor(const std::string& className) const
{
    return m_cutEditors.contains(className);
}

bool CEditorRegistry::HasNewCutEditor(const std::string& className) const
{
    return m_newCutEditors.contains(className);
}

bool CEditorRegistry::HasToolEditor(EToolEditor tool) const
{
    return m_toolEditors.contains(tool);
}

CEditors* CEditorRegistry::CreateEditor(CDesignView& view,
                                        const CSharedPointerWContainer& cut) const
{
    if (cut.IsNull()) return nullptr;
    const auto found = m_cutEditors.find(cut->GetCut()->GetClassName());
    return found != m_cutEditors.end() ? found->second(view, cut) : nullptr;
}

CEditors* CEditorRegistry::CreateNewCutEditor(CDesignView& view, const std::string& className,
                                              int variant) const
{
    const auto found = m_newCutEditors.find(className);
    return found != m_newCutEditors.end() ? found->second(view, variant) : nullptr;
}

CEditors* CEditorRegistry::CreateToolEditor(EToolEditor tool, CEditorParent parent,
                                            const CCutArray& cuts, int variant) const
{
    const auto found = m_toolEditors.find(tool);
    return found != m_toolEditors.end() ? found->second(parent, cuts, variant) : nullptr;
}

void RegisterEditors(CEditorRegistry& registry)
{
    // Every shape kind is laid out and edited with the shape editor. A polygon's number of sides
    // and the parallel lines' count come from the kinds' own editors, so those two kinds open
    // here on existing cuts only.
    const auto existing = [](CDesignView& view, const CSharedPointerWContainer& cut) -> CEditors* {
        return CPrimativeCutEditor::Open(view, cut->GetCut()->GetClassName(), cut);
    };
    for (const std::string_view kind :
         {CCircleCut::CLASS_NAME, CEllipseCut::CLASS_NAME, COvalCut::CLASS_NAME,
          CRectangleCut::CLASS_NAME, CRoundedRectangleCut::CLASS_NAME,
          CRegularPolygonCut::CLASS_NAME, CParallelLineCut::CLASS_NAME})
        registry.RegisterCutEditor(std::string(kind), existing);
    for (const std::string_view kind :
         {CCircleCut::CLASS_NAME, CEllipseCut::CLASS_NAME, COvalCut::CLASS_NAME,
          CRectangleCut::CLASS_NAME, CRoundedRectangleCut::CLASS_NAME})
        registry.RegisterNewCutEditor(
            std::string(kind), [kind](CDesignView& view, int /*variant*/) -> CEditors* {
                return CPrimativeCutEditor::Open(view, std::string(kind), {});
            });

    // Sizing, moving and turning work on the view's selection or, inside a cut's editor, on that
    // cut; flipping and mirroring on the selection only, the reflection being the variant.
    registry.RegisterToolEditor(
        EToolEditor::SizeMove, [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
            if (cuts.empty()) return nullptr;
            if (parent.editor != nullptr)
                return CSizeMoveEditor::Create(*parent.editor, cuts.front());
            return CSizeMoveEditor::CreateForCuts(*parent.view, cuts);
        });
    registry.RegisterToolEditor(EToolEditor::Rotate,
                                [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
                                    if (cuts.empty()) return nullptr;
                                    if (parent.editor != nullptr)
                                        return CRotateEditor::Create(*parent.editor, cuts.front());
                                    return CRotateEditor::CreateForCuts(*parent.view, cuts);
                                });
    registry.RegisterToolEditor(
        EToolEditor::Flip,
        [](CEditorParent parent, const CCutArray& cuts, int reflection) -> CEditors* {
            if (cuts.empty() || parent.view == nullptr) return nullptr;
            return CFlipEditor::CreateForCuts(*parent.view, cuts,
                                              static_cast<UNDO::EReflection>(reflection));
        });
}
