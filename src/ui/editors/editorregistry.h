// CEditorRegistry: how the design view finds the editor for a cut or a tool. Each cut kind opens
// its own editor on an existing cut (CreateEditor) and on a new, still empty cut of its kind
// (CreateNewCutEditor, with a kind-specific variant such as a line mode or a polygon's number of
// sides); the transform tools (size and move, point move, rotate, holding tabs, offset, split,
// flip) open on the selected cuts, over the view or as the child of an editor.
//
// Contract:
// - Keys are the cuts' class names (CBaseCut::GetClassName), exactly as stored in files.
// - A factory opens the editor (its class's Open) and answers it; the editor's parent owns it.
//   A kind or tool without a factory opens nothing and answers null; the view does not offer its
//   command then.
// - The registry belongs to the view that uses it (no program-wide table); the program fills it
//   once, when the view is made (RegisterEditors), and tests may add editors of their own. It
//   also keeps what the shape editors of the view remember between openings.
#pragma once

#include "cuts/cutcontainer.h"
#include "ui/editors/shapevalues.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

class CEditorHost;
class CEditors;

// Where a tool editor opens: over the host (editor null) or inside an editor.
struct CEditorParent
{
    CEditorHost* host = nullptr;
    CEditors* editor = nullptr;
};

// The tool editors that work on cuts of any kind.
enum class EToolEditor
{
    SizeMove,
    ShiftPoint,
    Rotate,
    Tabs,
    Offset,
    SplitLine,
    Flip,
};

class CEditorRegistry
{
  public:
    using CCutEditorFactory =
        std::function<CEditors*(CEditorHost&, const CSharedPointerWContainer&)>;
    using CNewCutEditorFactory = std::function<CEditors*(CEditorHost&, int variant)>;
    using CToolEditorFactory = std::function<CEditors*(CEditorParent, const CCutArray&)>;
    // A tool that opens in one of several ways (the flip tool's reflection) is told which.
    using CToolEditorVariantFactory =
        std::function<CEditors*(CEditorParent, const CCutArray&, int variant)>;

    void RegisterCutEditor(const std::string& className, CCutEditorFactory factory);
    void RegisterNewCutEditor(const std::string& className, CNewCutEditorFactory factory);
    void RegisterToolEditor(EToolEditor tool, CToolEditorFactory factory);
    void RegisterToolEditor(EToolEditor tool, CToolEditorVariantFactory factory);

    [[nodiscard]] bool HasCutEditor(const std::string& className) const;
    [[nodiscard]] bool HasNewCutEditor(const std::string& className) const;
    [[nodiscard]] bool HasToolEditor(EToolEditor tool) const;

    // The editor of the cut's kind on that cut, or null.
    CEditors* CreateEditor(CEditorHost& host, const CSharedPointerWContainer& cut) const;
    // The editor of that kind on a new cut, or null.
    CEditors* CreateNewCutEditor(CEditorHost& host, const std::string& className,
                                 int variant = 0) const;
    CEditors* CreateToolEditor(EToolEditor tool, CEditorParent parent, const CCutArray& cuts,
                               int variant = 0) const;

    // The values a shape kind (its class name) remembers in its ribbon boxes or in its options
    // dialog: the last ones entered (and, for the dialog, read from a cut), which a new shape of
    // the kind offers again; initial the first time. They live as long as the view, shared by
    // that kind's editors.
    [[nodiscard]] CShapeValues& RememberedShapeValues(const std::string& className,
                                                      EShapeEntry entry,
                                                      const CShapeValues& initial);

  private:
    std::map<std::string, CCutEditorFactory> m_cutEditors;
    std::map<std::string, CNewCutEditorFactory> m_newCutEditors;
    std::map<EToolEditor, CToolEditorVariantFactory> m_toolEditors;
    std::map<std::pair<std::string, EShapeEntry>, CShapeValues> m_rememberedShapeValues;
};

// The editors of the program, entered into a view's registry.
void RegisterEditors(CEditorRegistry& registry);
