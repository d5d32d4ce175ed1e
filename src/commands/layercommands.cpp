#include "commands/layercommands.h"

#include "commands/cutcommands.h"
#include "core/stringtable.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kLayerInvisible = 577;
constexpr unsigned kLayerLock = 578;
constexpr unsigned kLayerUnlock = 581;
constexpr unsigned kLayerVisible = 583;
constexpr unsigned kNewLayer = 637;
constexpr unsigned kDeleteLayer = 487;

std::string Describe(unsigned id, const CLayer& layer)
{
    return GetResourceString(id) + " " + layer.Name;
}

bool IsLayer(CCommandTarget& document, int layer)
{
    return layer >= 0 && layer < static_cast<int>(document.GetLayers().size());
}

// The selected cuts whose top-most ancestor lies on the layer: a selected member of such a cut is
// one of them too.
CCutArray SelectedOnLayer(const CCommandTarget& document, int layer)
{
    CCutArray on;
    for (const CSharedPointerWContainer& cut : document.GetSelectedCuts()) {
        const CSharedPointerWContainer root = cut->GetCut()->GetRoot();
        if (!root.IsNull() && root->GetCut()->GetLayer() == layer) on.push_back(cut);
    }
    return on;
}

// Drops the cuts from the selection, which takes no memory; true when any was dropped.
bool Deselect(CCommandTarget& document, const CCutArray& cuts)
{
    bool dropped = false;
    for (const CSharedPointerWContainer& cut : cuts)
        dropped = document.DeselectCut(cut, false, false) || dropped;
    return dropped;
}

void TellLayerChange(CCommandTarget& document, bool dropped, bool silent)
{
    if (silent) return;
    if (dropped) document.UpdateAllViews(EViewHint::Selection, nullptr);
    document.UpdateAllViews(EViewHint::Layers, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CLayerLock

CLayerLock::CLayerLock(CCommandTarget& document, int layer) : m_document(document), m_layer(layer)
{
    assert(IsLayer(document, layer));
    const CLayer& current = document.GetLayers()[static_cast<std::size_t>(layer)];
    SetDescription(Describe(current.Locked ? kLayerUnlock : kLayerLock, current));
}

bool CLayerLock::Execute(bool silent)
{
    if (m_layer == 0) return false;
    return Toggle(silent);
}

bool CLayerLock::Unexecute(bool silent)
{
    return Toggle(silent);
}

bool CLayerLock::Toggle(bool silent)
{
    if (!IsLayer(m_document, m_layer)) return false;
    CLayer& layer = m_document.GetLayers()[static_cast<std::size_t>(m_layer)];
    // Found before the switch turns: from then on nothing takes memory.
    const CCutArray dropping = layer.Locked ? CCutArray() : SelectedOnLayer(m_document, m_layer);
    layer.Locked = !layer.Locked;
    TellLayerChange(m_document, Deselect(m_document, dropping), silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CLayerVisible

CLayerVisible::CLayerVisible(CCommandTarget& document, int layer)
    : m_document(document),
      m_layer(layer)
{
    assert(IsLayer(document, layer));
    const CLayer& current = document.GetLayers()[static_cast<std::size_t>(layer)];
    SetDescription(Describe(current.Visible ? kLayerInvisible : kLayerVisible, current));
}

bool CLayerVisible::Execute(bool silent)
{
    return Toggle(silent);
}

bool CLayerVisible::Unexecute(bool silent)
{
    return Toggle(silent);
}

bool CLayerVisible::Toggle(bool silent)
{
    if (!IsLayer(m_document, m_layer)) return false;
    CLayer& layer = m_document.GetLayers()[static_cast<std::size_t>(m_layer)];
    const CCutArray dropping = layer.Visible ? SelectedOnLayer(m_document, m_layer) : CCutArray();
    layer.Visible = !layer.Visible;
    TellLayerChange(m_document, Deselect(m_document, dropping), silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CNewLayerCommand

CNewLayerCommand::CNewLayerCommand(CCommandTarget& document, const CLayer& layer)
    : m_document(document),
      m_layer(layer)
{
    SetDescription(Describe(kNewLayer, layer));
}

bool CNewLayerCommand::Execute(bool silent)
{
    CLayerArray& layers = m_document.GetLayers();
    if (static_cast<int>(layers.size()) >= MAX_LAYERS) return false;
    layers.push_back(m_layer);
    TellLayerChange(m_document, false, silent);
    return true;
}

bool CNewLayerCommand::Unexecute(bool silent)
{
    CLayerArray& layers = m_document.GetLayers();
    if (layers.size() <= 2) return false;
    const int last = static_cast<int>(layers.size()) - 1;
    if (m_document.GetCurrentLayerIndex() >= last) m_document.SetCurrentLayerIndex(last - 1);
    layers.pop_back();
    TellLayerChange(m_document, false, silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CLayerDelete

CLayerDelete::CLayerDelete(CCommandTarget& document, int layer, int replacement)
    : m_document(document),
      m_layer(layer),
      m_replacement(replacement)
{
    assert(IsLayer(document, layer));
    assert(replacement == -1 ||
           (replacement > 0 && replacement != layer && IsLayer(document, replacement)));
    m_deleted = document.GetLayers()[static_cast<std::size_t>(layer)];
    SetDescription(Describe(kDeleteLayer, m_deleted));
}

bool CLayerDelete::Execute(bool silent)
{
    CLayerArray& layers = m_document.GetLayers();
    if (m_layer <= 0 || layers.size() <= 2 || !IsLayer(m_document, m_layer)) return false;
    // Everything the deletion takes memory for is worked out before the first change: the cuts
    // on the layer, those it takes out, and the layer each cut it keeps gets.
    const int target = m_replacement > m_layer ? m_replacement - 1 : m_replacement;
    const auto renumbered = [this](int layer) { return layer > m_layer ? layer - 1 : layer; };
    CCutArray onLayer;
    CCutArray removed;
    std::vector<std::pair<CSharedPointerWContainer, int>> relayered;
    for (const CSharedPointerWContainer& cut : m_document.GetCutList()) {
        const int layer = cut->GetCut()->GetLayer();
        if (layer == m_layer) {
            onLayer.push_back(cut);
            if (m_replacement < 0) {
                removed.push_back(cut);  // deleted with its members
                continue;
            }
            relayered.emplace_back(cut, target);
        } else if (layer > m_layer) {
            relayered.emplace_back(cut, layer - 1);
        }
        CCutArray members;
        cut->GetCut()->GetChildren(members, true);
        for (const CSharedPointerWContainer& member : members) {
            // Without a replacement, a member on the layer goes to its top-level cut's new one.
            const int memberLayer = member->GetCut()->GetLayer();
            if (memberLayer == m_layer)
                relayered.emplace_back(member, m_replacement >= 0 ? target : renumbered(layer));
            else if (memberLayer > m_layer)
                relayered.emplace_back(member, renumbered(memberLayer));
        }
    }
    // Taken out all or none; from here on nothing takes memory.
    CACutPosition positions;
    if (!removed.empty() && !DetachCuts(m_document, removed, positions)) return false;
    // Each cut takes its new layer, and the entry keeps the one it had for the undo.
    for (auto& [cut, layer] : relayered) {
        const int had = cut->GetCut()->GetLayer();
        cut->GetCut()->SetLayer(layer);
        layer = had;
    }
    if (m_document.GetCurrentLayerIndex() >= m_layer)
        m_document.SetCurrentLayerIndex(m_document.GetCurrentLayerIndex() - 1);
    layers.erase(layers.begin() + m_layer);
    m_positions = std::move(positions);
    m_relayered = std::move(relayered);
    m_onLayer = std::move(onLayer);
    if (!silent) {
        if (!m_onLayer.empty())
            m_document.UpdateAllViews(
                m_replacement < 0 ? EViewHint::CutsRemoved : EViewHint::Attributes, &m_onLayer);
        m_document.UpdateAllViews(EViewHint::Layers, nullptr);
    }
    return true;
}

bool CLayerDelete::Unexecute(bool silent)
{
    CLayerArray& layers = m_document.GetLayers();
    if (m_layer > static_cast<int>(layers.size())) return false;
    // The cuts deleted with the layer are still out of the document.
    if (m_replacement < 0 &&
        std::any_of(m_positions.begin(), m_positions.end(), [this](const CCutPositionInfo& cut) {
            return m_document.IsCutInDocument(cut.Cut);
        }))
        return false;
    // The layer's copy and its room in the array are made first, and the cuts come back all or
    // none: from then on nothing takes memory.
    CLayer deleted = m_deleted;
    layers.reserve(layers.size() + 1);
    if (m_replacement < 0) PutBackCuts(m_document, m_positions);
    layers.insert(layers.begin() + m_layer, std::move(deleted));
    for (auto change = m_relayered.rbegin(); change != m_relayered.rend(); ++change)
        change->first->GetCut()->SetLayer(change->second);
    m_relayered.clear();
    m_positions.clear();
    if (!silent) {
        if (!m_onLayer.empty())
            m_document.UpdateAllViews(
                m_replacement < 0 ? EViewHint::CutsRestored : EViewHint::Attributes, &m_onLayer);
        m_document.UpdateAllViews(EViewHint::Layers, nullptr);
    }
    return true;
}

}  // namespace UNDO
