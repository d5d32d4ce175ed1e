/*
 * Maps cut class names and tools to the factories that open their editors, and fills those maps
 * with the program's own editors. RegisterEditors runs one helper per family of editors, and each
 * helper stores lambdas that check their arguments and then call an editor class's Open or Create
 * function. Later a Create call looks its key up and runs the stored lambda, so nothing is opened
 * at registration. An unknown key and arguments a factory turns down both come back as null. The
 * shape values kept between openings sit in a separate map that the factories here do not touch.
 */
#include "ui/editors/editorregistry.h"

#include "cuts/basecut.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/primativecut.h"
#include "cuts/textcut.h"
#include "ui/editors/basiccuteditor.h"
#include "ui/editors/drillcuteditor.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/flipeditor.h"
#include "ui/editors/groupcuteditor.h"
#include "ui/editors/linecuteditor.h"
#include "ui/editors/offsetcuteditor.h"
#include "ui/editors/primativecuteditor.h"
#include "ui/editors/rotateeditor.h"
#include "ui/editors/shapecuteditors.h"
#include "ui/editors/shiftpointeditor.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/editors/splitlineeditor.h"
#include "ui/editors/tabeditor.h"
#include "ui/editors/textcuteditor.h"

#include <string_view>

void CEditorRegistry::RegisterCutEditor(const std::string& className, CCutEditorFactory factory)
{
    // Assignment through the key replaces a factory already held under that name, so the last
    // registration wins and no duplicate is reported.
    m_cutEditors[className] = std::move(factory);
}

void CEditorRegistry::RegisterNewCutEditor(const std::string& className,
                                           CNewCutEditorFactory factory)
{
    m_newCutEditors[className] = std::move(factory);
}

void CEditorRegistry::RegisterToolEditor(EToolEditor tool, CToolEditorFactory factory)
{
    // The map holds one signature only, so a factory that takes no variant is wrapped in one that
    // accepts the number and drops it. The factory is moved into the wrapper, which then owns it.
    m_toolEditors[tool] = [factory = std::move(factory)](CEditorParent parent,
                                                         const CCutArray& cuts, int /*variant*/) {
        return factory(parent, cuts);
    };
}

// Which overload a lambda reaches follows from its parameters: std::function accepts only what can
// be called with its signature, so two parameters pick the wrapper above and three are stored here
// as they are.
void CEditorRegistry::RegisterToolEditor(EToolEditor tool, CToolEditorVariantFactory factory)
{
    m_toolEditors[tool] = std::move(factory);
}

bool CEditorRegistry::HasCutEditor(const std::string& className) const
{
    // Looks at the key alone, without trying the factory: true does not promise that CreateEditor
    // will answer an editor for a particular cut.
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

CEditors* CEditorRegistry::CreateEditor(CEditorHost& host,
                                        const CSharedPointerWContainer& cut) const
{
    // Has to come before the lookup, which reads the class name through the cut.
    if (cut.IsNull()) return nullptr;
    const auto found = m_cutEditors.find(cut->GetCut()->GetClassName());
    return found != m_cutEditors.end() ? found->second(host, cut) : nullptr;
}

CEditors* CEditorRegistry::CreateNewCutEditor(CEditorHost& host, const std::string& className,
                                              int variant) const
{
    const auto found = m_newCutEditors.find(className);
    return found != m_newCutEditors.end() ? found->second(host, variant) : nullptr;
}

CEditors* CEditorRegistry::CreateToolEditor(EToolEditor tool, CEditorParent parent,
                                            const CCutArray& cuts, int variant) const
{
    const auto found = m_toolEditors.find(tool);
    // The variant is passed on for each tool; one registered without a variant ignores it in its
    // wrapper, so callers need not know which kind they have.
    return found != m_toolEditors.end() ? found->second(parent, cuts, variant) : nullptr;
}

CShapeValues& CEditorRegistry::RememberedShapeValues(const std::string& className,
                                                     EShapeEntry entry, const CShapeValues& initial)
{
    // try_emplace stores initial only when the pair of name and entry is new. If a first call
    // brings values A and a second brings B for the same pair, both answer the entry made from A,
    // with any edits since. A map entry does not move when others are added, so the reference
    // stays good as long as the registry does.
    return m_rememberedShapeValues.try_emplace({className, entry}, initial).first->second;
}

namespace {

void RegisterShapeEditors(CEditorRegistry& registry)
{
    // Each shape kind opens the shape editor on an existing cut and, from the Shapes gallery, on a
    // new cut, told the gallery's variant.
    for (const CShapeKind& kind : GetShapeKinds()) {
        // Both lambdas keep a reference to the kind, not a copy, so the elements GetShapeKinds
        // answers must outlive the registry.
        registry.RegisterCutEditor(
            kind.className,
            [&kind](CEditorHost& host, const CSharedPointerWContainer& cut) -> CEditors* {
                return CShapeCutEditor::Open(host, kind, cut);
            });
        registry.RegisterNewCutEditor(kind.className,
                                      [&kind](CEditorHost& host, int variant) -> CEditors* {
                                          // The empty braces stand for a null cut, which is how
                                          // the same Open is told to start a new shape.
                                          return CShapeCutEditor::Open(host, kind, {}, variant);
                                      });
    }
}

// Text and drill holes each open their editor on an existing cut or a new one.
template <typename Editor>
void RegisterOpenOnCutOrNew(CEditorRegistry& registry, const std::string& className)
{
    registry.RegisterCutEditor(className,
                               [](CEditorHost& host, const CSharedPointerWContainer& cut) {
                                   // The cast gives the lambda the result type the factory needs;
                                   // without it the type would be whatever pointer this editor's
                                   // own Open returns.
                                   return static_cast<CEditors*>(Editor::Open(host, cut));
                               });
    registry.RegisterNewCutEditor(className, [](CEditorHost& host, int /*variant*/) {
        return static_cast<CEditors*>(Editor::Open(host, {}));
    });
}

void RegisterTransformEditors(CEditorRegistry& registry)
{
    // Sizing, moving and turning work on the view's selection or, inside a cut's editor, on that
    // cut; flipping and mirroring on the selection only, the reflection being the variant.
    registry.RegisterToolEditor(
        EToolEditor::SizeMove, [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
            // Guards the front() below, which is undefined on an empty array.
            if (cuts.empty()) return nullptr;
            // The editor is looked at first and the host is used only without one, so a caller
            // must set at least one of the two. Inside an editor just the first cut is passed on;
            // over the view the whole selection is.
            if (parent.editor != nullptr)
                return CSizeMoveEditor::Create(*parent.editor, cuts.front());
            return CSizeMoveEditor::CreateForCuts(*parent.host, cuts);
        });
    registry.RegisterToolEditor(EToolEditor::Rotate,
                                [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
                                    if (cuts.empty()) return nullptr;
                                    if (parent.editor != nullptr)
                                        return CRotateEditor::Create(*parent.editor, cuts.front());
                                    return CRotateEditor::CreateForCuts(*parent.host, cuts);
                                });
    registry.RegisterToolEditor(
        EToolEditor::Flip,
        [](CEditorParent parent, const CCutArray& cuts, int reflection) -> CEditors* {
            // Needs the host itself, so a parent that names only an editor gets null here, unlike
            // sizing and rotating.
            if (cuts.empty() || parent.host == nullptr) return nullptr;
            return CFlipEditor::CreateForCuts(*parent.host, cuts,
                                              static_cast<UNDO::EReflection>(reflection));
        });
    // Holding tabs of one cut, inside its editor or over the view.
    registry.RegisterToolEditor(EToolEditor::Tabs,
                                [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
                                    // Several selected cuts are refused just as none is, since the
                                    // tab editor takes a single cut.
                                    if (cuts.size() != 1) return nullptr;
                                    return CTabEditor::Open(parent, cuts.front());
                                });
}

void RegisterLineEditors(CEditorRegistry& registry)
{
    // Lines are drawn with the line tools' segment kind (the variant) and edited in the same
    // editor; their points move there too, a shape's in the point-shift editor.
    registry.RegisterCutEditor(
        CLineCut::CLASS_NAME,
        [](CEditorHost& host, const CSharedPointerWContainer& cut) -> CEditors* {
            // An existing line opens with no segment kind chosen; only the factory for a new line
            // passes the variant on.
            return CLineCutEditor::Open(host, cut, CLineCut::SEGMENT_NONE);
        });
    registry.RegisterNewCutEditor(CLineCut::CLASS_NAME,
                                  [](CEditorHost& host, int variant) -> CEditors* {
                                      return CLineCutEditor::Open(host, {}, variant);
                                  });
    registry.RegisterToolEditor(
        EToolEditor::SplitLine, [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
            // The count is tested before front() is read, and the cast turns away cuts that are
            // not lines.
            if (parent.host == nullptr || cuts.size() != 1 ||
                dynamic_cast<const CLineCut*>(cuts.front()->GetCut()) == nullptr)
                return nullptr;
            return CSplitLineEditor::Open(*parent.host, cuts.front());
        });
    registry.RegisterToolEditor(
        EToolEditor::ShiftPoint, [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
            if (cuts.size() != 1) return nullptr;
            const CBaseCut* cut = cuts.front()->GetCut();
            // The cast also covers a null cut, since it answers null then and the later tests are
            // not reached. The mask leaves a nonzero value only when the cut has the capability to
            // move points.
            if (dynamic_cast<const CPrimativeCut*>(cut) == nullptr || !cut->IsDefined() ||
                (cut->GetCapabilities() & CBaseCut::CAPABILITY_MOVE_POINTS) == 0)
                return nullptr;
            // Opened from inside an editor the parent may carry no host, so it is taken from that
            // editor. Over the view parent.editor is null and is passed on as such.
            CEditorHost& host = parent.host != nullptr ? *parent.host : parent.editor->GetHost();
            return CShiftPointEditor::Open(host, parent.editor, cuts.front());
        });
}

void RegisterCompoundEditors(CEditorRegistry& registry)
{
    // Combinations and groups are edited as a whole; they are made from the selection, never
    // drawn, so they have no editor for a new cut. Offset copies are made over the view only.
    registry.RegisterCutEditor(
        CCombinedCut::CLASS_NAME,
        [](CEditorHost& host, const CSharedPointerWContainer& cut) -> CEditors* {
            return CCombinedCutEditor::Open(host, cut);
        });
    registry.RegisterCutEditor(
        CGroupCut::CLASS_NAME,
        [](CEditorHost& host, const CSharedPointerWContainer& cut) -> CEditors* {
            return CGroupCutEditor::Open(host, cut);
        });
    registry.RegisterToolEditor(EToolEditor::Offset,
                                [](CEditorParent parent, const CCutArray& cuts) -> CEditors* {
                                    // Any number of cuts will do, but an editor alone as parent is
                                    // not enough.
                                    if (parent.host == nullptr || cuts.empty()) return nullptr;
                                    return COffsetCutEditor::Open(*parent.host, cuts);
                                });
}

}  // namespace

void RegisterEditors(CEditorRegistry& registry)
{
    // The helpers do not depend on one another. Their order would matter only if two of them used
    // the same key, where the later one replaces the earlier.
    RegisterShapeEditors(registry);
    // Text: written with the ribbon. Drill holes: placed by a click.
    RegisterOpenOnCutOrNew<CTextCutEditor>(registry, CTextCut::CLASS_NAME);
    RegisterOpenOnCutOrNew<CDrillCutEditor>(registry, CDrillCut::CLASS_NAME);
    RegisterTransformEditors(registry);
    RegisterLineEditors(registry);
    RegisterCompoundEditors(registry);
}
