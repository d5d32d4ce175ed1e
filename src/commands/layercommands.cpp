#include "commands/layercommands.h"

#include "core/stringtable.h"

#include <algorithm>
#include <cassert>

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

// Drops from the selection every selected cut whose top-most ancestor lies on the layer, with its
// members; true when any was dropped.
bool DeselectLayer(CCommandTarget& document, int layer)
{
    bool dropped = false;
    const CCutArray selected = document.GetSelectedCuts();
    for (const CSharedPointerWContainer& cut : selected) {
        const CSharedPointerWContainer root = cut->GetCut()->GetRoot();
        if (!root.IsNull() && root->GetCut()->GetLayer() == layer && document.IsCutSelected(cut))
            dropped = document.DeselectCut(cut, true, false) || dropped;
    }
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
    layer.Locked = !layer.Locked;
    const bool dropped = layer.Locked && DeselectLayer(m_document, m_layer);
    TellLayerChange(m_document, dropped, silent);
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
    layer.Visible = !layer.Visible;
    const bool dropped = !layer.Visible && DeselectLayer(m_document, m_layer);
    TellLayerChange(m_document, dropped, silent);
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

void CLayerDelete::Relayer(const CSharedPointerWContainer& cut, int layer)
{
    m_relayered.emplace_back(cut, cut->GetCut()->GetLayer());
    cut->GetCut()->SetLayer(layer);
}

bool CLayerDelete::Execute(bool silent)
{
    CLayerArray& layers = m_document.GetLayers();
    if (m_layer <= 0 || layers.size() <= 1 || !IsLayer(m_document, m_layer)) return false;
    m_positions.clear();
    m_relayered.clear();
    const int target = m_replacement > m_layer ? m_replacement - 1 : m_replacement;
    const auto renumbered = [this](int layer) { return layer > m_layer ? layer - 1 : layer; };
    const CCutList cuts = m_document.GetCutList();
    for (const CSharedPointerWContainer& cut : cuts) {
        const int layer = cut->GetCut()->GetLayer();
        if (layer == m_layer) {
            CCutPositionInfo position;
            position.Index = m_document.GetCutIndex(cut);
            position.Cut = cut;
            m_positions.push_back(position);
            if (m_replacement < 0) continue;  // deleted with its members
            Relayer(cut, target);
        } else if (layer > m_layer) {
            Relayer(cut, layer - 1);
        }
        CCutArray members;
        cut->GetCut()->GetChildren(members, true);
        for (const CSharedPointerWContainer& member : members) {
            const int memberLayer = member->GetCut()->GetLayer();
            if (memberLayer == m_layer)
                Relayer(member, m_replacement >= 0 ? target : cut->GetCut()->GetLayer());
            else if (memberLayer > m_layer)
                Relayer(member, renumbered(memberLayer));
        }
    }
    if (m_replacement < 0) {
        std::sort(
            m_positions.begin(), m_positions.end(),
            [](const CCutPositionInfo& a, const CCutPositionInfo& b) { return a.Index < b.Index; });
        for (const CCutPositionInfo& position : m_positions)
            m_document.RemoveCut(position.Cut);
    }
    if (m_document.GetCurrentLayerIndex() >= m_layer)
        m_document.SetCurrentLayerIndex(m_document.GetCurrentLayerIndex() - 1);
    layers.erase(layers.begin() + m_layer);
    if (!silent) {
        CCutArray moved;
        for (const CCutPositionInfo& position : m_positions)
            moved.push_back(position.Cut);
        if (!moved.empty())
            m_document.UpdateAllViews(
                m_replacement < 0 ? EViewHint::CutsRemoved : EViewHint::Attributes, &moved);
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
    layers.insert(layers.begin() + m_layer, m_deleted);
    for (auto change = m_relayered.rbegin(); change != m_relayered.rend(); ++change)
        change->first->GetCut()->SetLayer(change->second);
    m_relayered.clear();
    CCutArray restored;
    for (const CCutPositionInfo& position : m_positions) {
        if (m_replacement < 0) m_document.AddCut(position.Cut, position.Index);
        restored.push_back(position.Cut);
    }
    if (!silent) {
        if (!restored.empty())
            m_document.UpdateAllViews(
                m_replacement < 0 ? EViewHint::CutsRestored : EViewHint::Attributes, &restored);
        m_document.UpdateAllViews(EViewHint::Layers, nullptr);
    }
    m_positions.clear();
    return true;
}

}  // namespace UNDO
