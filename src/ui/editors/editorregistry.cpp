#include "ui/editors/editorregistry.h"

#include "cuts/basecut.h"
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "ui/editors/shapecuteditors.h"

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
                                            const CCutArray& cuts) const
{
    const auto found = m_toolEditors.find(tool);
    return found != m_toolEditors.end() ? found->second(parent, cuts) : nullptr;
}

CShapeValues& CEditorRegistry::RememberedShapeValues(const std::string& className,
                                                     EShapeEntry entry, const CShapeValues& initial)
{
    return m_rememberedShapeValues.try_emplace({className, entry}, initial).first->second;
}

void RegisterEditors(CEditorRegistry& registry)
{
    // Each shape kind opens its own editor on an existing cut and, from the Shapes gallery, on a
    // new cut; the polygon's variant is its number of sides, the parallel lines' a preset.
    const auto shape = [&registry](const char* className, auto open) {
        registry.RegisterCutEditor(
            className, [open](CDesignView& view, const CSharedPointerWContainer& cut) -> CEditors* {
                return open(view, cut, 0);
            });
        registry.RegisterNewCutEditor(className,
                                      [open](CDesignView& view, int variant) -> CEditors* {
                                          return open(view, {}, variant);
                                      });
    };
    shape(CCircleCut::CLASS_NAME, [](CDesignView& view, const CSharedPointerWContainer& cut, int) {
        return CCircleCutEditor::Open(view, cut);
    });
    shape(CEllipseCut::CLASS_NAME, [](CDesignView& view, const CSharedPointerWContainer& cut, int) {
        return CEllipseCutEditor::Open(view, cut);
    });
    shape(COvalCut::CLASS_NAME, [](CDesignView& view, const CSharedPointerWContainer& cut, int) {
        return COvalCutEditor::Open(view, cut);
    });
    shape(CRectangleCut::CLASS_NAME, [](CDesignView& view, const CSharedPointerWContainer& cut,
                                        int) { return CRectangleCutEditor::Open(view, cut); });
    shape(CRoundedRectangleCut::CLASS_NAME,
          [](CDesignView& view, const CSharedPointerWContainer& cut, int) {
              return CRoundedRectangleCutEditor::Open(view, cut);
          });
    shape(CRegularPolygonCut::CLASS_NAME,
          [](CDesignView& view, const CSharedPointerWContainer& cut, int sides) {
              return CRegularPolygonCutEditor::Open(view, cut, sides);
          });
    shape(CParallelLineCut::CLASS_NAME,
          [](CDesignView& view, const CSharedPointerWContainer& cut, int variant) {
              return CParallelLineCutEditor::Open(view, cut, variant);
          });
}
