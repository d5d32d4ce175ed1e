/*
 * Gives layers their default names and colours, reads and writes them as XML, and packs a layer's
 * index, switches and colour into one 32-bit word. CLayerArray::GetLayerWord builds that word and
 * UnpackLayerWord takes it apart, both from the same mask, bits and shift, so a change to the
 * layout has to reach both. ReadXML and WriteXML use the same four field names in the same order.
 */
#include "cuts/layer.h"

#include "core/stringtable.h"
#include "core/xmlmarkup.h"

#include <array>
#include <cassert>

namespace {

// The string-table texts of the default layer names.
constexpr unsigned kPartDesignText = 665;
constexpr unsigned kLayerText = 574;

// Builds a colour reference from #RRGGBB.
constexpr std::uint32_t FromRgb(std::uint32_t rgb)
{
    // Swaps the outer bytes and leaves green in place: 0x2E8B57 becomes 0x578B2E.
    return ((rgb >> 16) & 0xFFU) | (rgb & 0xFF00U) | ((rgb & 0xFFU) << 16);
}

// The default layer colours, as #RRGGBB.
constexpr std::array<std::uint32_t, CLayer::DEFAULT_COLOR_COUNT> kDefaultColors = {
    0x2E8B57, 0x000000, 0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699,
    0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x999999,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0, 0xFF99CC,
    0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF,
};

constexpr std::uint32_t kIndexMask = 0x3FU;
constexpr std::uint32_t kLockedBit = 1U << 6;
constexpr std::uint32_t kVisibleBit = 1U << 7;
constexpr int kColorShift = 8;

}  // namespace

CLayer::CLayer(unsigned n) : Color(GetDefaultColor(n))
{
    if (n == 0) {
        Name = GetResourceString(kPartDesignText);
        Locked = true;
    } else {
        Name = GetResourceString(kLayerText) + " " + std::to_string(n);
    }
}

std::uint32_t CLayer::GetDefaultColor(unsigned n)
{
    // The remainder keeps the index inside the table, so layer 33 gets the colour of layer 0
    // again.
    return FromRgb(kDefaultColors[n % DEFAULT_COLOR_COUNT]);
}

CResultWMessages CLayer::ReadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, ELEMENT_NAME, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    // The fields after a missing one are not read; the element is left in every case, so the
    // next call finds the following layer.
    (void)(reader.ReadField("Name", Name) && reader.ReadField("Color", Color) &&
           reader.ReadField("Visible", Visible) && reader.ReadField("Locked", Locked));
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CLayer::WriteXML(CXmlMarkup& xml) const
{
    // Without an element of its own the method must stop here: the LeaveElement at the end has to
    // match an element added here.
    if (!AddClassElement(xml, ELEMENT_NAME)) return CResultWMessages(false);
    CResultWMessages result;
    result &= xml.AddElement("Name", Name);
    result &= xml.AddElement("Color", FormatXmlULong(Color));
    result &= xml.AddElement("Visible", Visible ? 1 : 0);
    result &= xml.AddElement("Locked", Locked ? 1 : 0);
    result &= xml.LeaveElement();
    return result;
}

int UnpackLayerWord(std::uint32_t word, CLayerWordFields& fields)
{
    fields.Visible = (word & kVisibleBit) != 0 ? 1 : 0;
    fields.Locked = (word & kLockedBit) != 0 ? 1 : 0;
    // At most 24 bits remain after the shift, so the conversion to int cannot turn negative.
    fields.Color = static_cast<int>(word >> kColorShift);
    fields.Index = static_cast<int>(word & kIndexMask);
    return fields.Index;
}

std::uint32_t CLayerArray::GetLayerWord(int index) const
{
    const bool valid =
        index >= 0 && index < kMaxLayerWordLayers && static_cast<std::size_t>(index) < size();
    assert(valid && "a layer word is built for a layer that does not exist or cannot be packed");
    if (!valid) return 0;
    const CLayer& layer = (*this)[static_cast<std::size_t>(index)];
    std::uint32_t word = static_cast<std::uint32_t>(index);
    if (layer.Locked) word |= kLockedBit;
    if (layer.Visible) word |= kVisibleBit;
    // The shift pushes the top 8 bits of Color out of the word. Layer 3, visible, unlocked and
    // with colour 0x0000FF, gives 0x03 | 0x80 | 0xFF00 = 0xFF83.
    word |= layer.Color << kColorShift;
    return word;
}
