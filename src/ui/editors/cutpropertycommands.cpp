/*
 * Reads and changes the colour, fill, layer and name of the cut that the binding supplies. Setters
 * wrap the change in an undo command and pass it to the binding's record function, whose answer
 * they return. A missing cut yields false, an empty name or an empty list of layers. A change of
 * fill can lead to a second step, in which the user's answer about the tool-path side is carried
 * out through m_toolPath.
 */
#include "ui/editors/cutpropertycommands.h"

#include "commands/attributecommands.h"
#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "ui/toolpathoptions/cuttoolpathcommands.h"

#include <cassert>
#include <utility>

CCutPropertyCommands::CCutPropertyCommands(CMirvexDoc& document, CBinding binding,
                                           CCutToolPathCommands& toolPath)
    : m_document(document),
      m_binding(std::move(binding)),
      m_toolPath(toolPath)
{
    // record and askSide are called further down without a test, so they must be set from the
    // start.
    assert(m_binding.cut && m_binding.record && m_binding.askSide &&
           "a cut-property binding without its cut, record or question");
}

bool CCutPropertyCommands::HasNoColor() const
{
    const CSharedPointerWContainer cut = GetCut();
    return !cut.IsNull() && cut->GetCut()->GetColor() == kNoColor;
}

bool CCutPropertyCommands::SetColor(int color)
{
    const CSharedPointerWContainer cut = GetCut();
    // False also means that the cut already has this colour; no undo step is made then.
    if (cut.IsNull() || cut->GetCut()->GetColor() == color) return false;
    return m_binding.record(
        std::make_unique<UNDO::CChangeCutColorCommand>(m_document, CCutArray{cut}, color),
        EViewHint::EditorGeometry);
}

bool CCutPropertyCommands::IsFilled() const
{
    const CSharedPointerWContainer cut = GetCut();
    return !cut.IsNull() && cut->GetCut()->IsFilled();
}

bool CCutPropertyCommands::SetFilled(bool filled)
{
    const CSharedPointerWContainer cut = GetCut();
    if (cut.IsNull()) return false;
    return ChangeFilled(std::make_unique<UNDO::CChangeCutFilledCommand>(m_document, cut, filled),
                        filled);
}

bool CCutPropertyCommands::ChangeFilled(std::unique_ptr<UNDO::CCommand> change, bool filled)
{
    // The side is judged as it was before the change; a group has none of its own.
    std::optional<CCutToolPathConfig> before;
    // The configuration is copied, so recording the change cannot alter it. Without a cut from
    // m_toolPath, before stays empty and no question is asked.
    if (const CSharedPointerWContainer sided = m_toolPath.GetCut(); !sided.IsNull())
        before = sided->GetCut()->GetToolPathConfig();
    // Recorded before the question: if the change is refused, the side is neither asked about nor
    // switched.
    if (!m_binding.record(std::move(change), EViewHint::EditorGeometry)) return false;
    if (!before) return true;
    switch (m_binding.askSide(filled, *before)) {
    case EFillSide::SwitchToOn:
        m_toolPath.SwitchSideForFill(CCutToolPathConfig::LOCATION_ON_LINE);
        break;
    case EFillSide::SwitchToInside:
        m_toolPath.SwitchSideForFill(CCutToolPathConfig::LOCATION_INSIDE);
        break;
    case EFillSide::Keep:
        break;
    }
    // True whatever the answer was, since the fill itself has been recorded.
    return true;
}

bool CCutPropertyCommands::CanSetLayer() const
{
    const CSharedPointerWContainer cut = GetCut();
    // A cut with a parent cannot change layer by itself; GetLayerChoices reads the layer of its
    // root instead.
    return !cut.IsNull() && cut->GetCut()->GetParent().IsNull();
}

CCutPropertyCommands::CLayerChoices CCutPropertyCommands::GetLayerChoices() const
{
    CLayerChoices choices;
    const CSharedPointerWContainer cut = GetCut();
    if (cut.IsNull()) return choices;
    const CSharedPointerWContainer root = cut->GetCut()->GetRoot();
    const int cutLayer = (root.IsNull() ? cut : root)->GetCut()->GetLayer();
    const CLayerArray& layers = m_document.GetLayers();
    // Runs from the highest index down and leaves out layer 0. With layers 0 to 3 and layer 2
    // locked, the list holds 3, then 1.
    for (int index = static_cast<int>(layers.size()) - 1; index >= 1; --index) {
        const CLayer& layer = layers[static_cast<std::size_t>(index)];
        if (!layer.Visible || layer.Locked) continue;
        // chosen is a position in the list, not a layer index: in that example a cut on layer 1
        // gives 1 and one on layer 3 gives 0. It must be taken before push_back, while size() is
        // still the position of the new entry. If the cut's layer is not listed, chosen keeps its
        // initial value.
        if (index == cutLayer) choices.chosen = choices.layers.size();
        choices.layers.push_back({QString::fromStdString(layer.Name), layers.GetLayerWord(index)});
    }
    return choices;
}

bool CCutPropertyCommands::SetLayer(int layer)
{
    const CSharedPointerWContainer cut = GetCut();
    // CanSetLayer also rejects a null cut, so it has to stand before the dereference.
    if (!CanSetLayer() || cut->GetCut()->GetLayer() == layer) return false;
    const CLayerArray& layers = m_document.GetLayers();
    // The range test comes first because layer is used as an index right after it. Only an
    // existing, visible layer becomes the current one.
    if (layer >= 0 && layer < static_cast<int>(layers.size()) &&
        layers[static_cast<std::size_t>(layer)].Visible)
        m_document.SetCurrentLayerIndex(layer);
    return m_binding.record(
        std::make_unique<UNDO::CChangeCutLayerCommand>(m_document, CCutArray{cut}, layer),
        EViewHint::EditorGeometry);
}

std::string CCutPropertyCommands::GetName() const
{
    const CSharedPointerWContainer cut = GetCut();
    return cut.IsNull() ? std::string() : cut->GetCut()->GetName(false);
}

bool CCutPropertyCommands::SetName(const std::string& name)
{
    const CSharedPointerWContainer cut = GetCut();
    if (cut.IsNull() || cut->GetCut()->GetName(false) == name) return false;
    // A name changes no geometry, so the views get the Attributes hint here, unlike the other
    // setters.
    return m_binding.record(std::make_unique<UNDO::CRenameCutCommand>(m_document, cut, name),
                            EViewHint::Attributes);
}
