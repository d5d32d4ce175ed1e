#include "ui/editors/editorregistry.h"

#include "cuts/basecut.h"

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

void RegisterEditors(CEditorRegistry& /*registry*/)
{
    // The shape, line, text, drill and transform editors enter here as they are built.
}
