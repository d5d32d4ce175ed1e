// Layers: CLayer (a name, a colour and the visible and locked switches), the document's array of
// layers CLayerArray, and the packed 32-bit layer word in which the layer lists of the ribbon,
// the design view, the editors and the layer dialog carry a layer's index, switches and colour
// in one value.
//
// Contract:
// - Colours are Windows colour references: red in the low byte, then green, then blue
//   (0x00BBGGRR); only the low 24 bits reach the layer word.
// - Layer 0 is the part design layer and is locked; new cuts never go there.
// - The layer word: bits 0-5 the index (0..63), bit 6 Locked, bit 7 Visible, bits 8-31 the
//   colour. Only 64 layers can be addressed; the layer dialog lets the user make at most 63.
// Plain values, used by one thread at a time.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>
#include <vector>

class CXmlMarkup;

class CLayer
{
  public:
    // The element a layer is written as.
    static constexpr const char* ELEMENT_NAME = "Layer";
    // The number of entries of the default colour table that layer colours cycle through.
    static constexpr unsigned DEFAULT_COLOR_COUNT = 33;

    // Empty name, visible, unlocked, colour 0 (black).
    CLayer() = default;
    // The default layer n: colour entry n mod 33 of the default table; layer 0 is "Part Design"
    // and locked, every other one "Layer n" and unlocked; all visible.
    explicit CLayer(unsigned n);
    CLayer(const CLayer&) = default;
    CLayer& operator=(const CLayer&) = default;
    // Moving takes no memory: a layer moves within the document's array where nothing may fail.
    CLayer(CLayer&&) noexcept = default;
    CLayer& operator=(CLayer&&) noexcept = default;
    virtual ~CLayer() = default;

    // The default colour of layer n (entry n mod 33 of the table) as a colour reference.
    [[nodiscard]] static std::uint32_t GetDefaultColor(unsigned n);

    // Reads the next "Layer" element after the current child of the current element (the
    // position is not reset, so successive calls read successive layers; the caller resets it
    // once before its loop). Name, Color, Visible and Locked are each looked for from the first
    // child on; a missing or unreadable one makes the result an error (no text), the fields
    // after it are not read and the ones read so far keep their new values. The reader always
    // leaves the element it entered. Visible and Locked are true for any non-zero number.
    virtual CResultWMessages ReadXML(CXmlMarkup& xml);
    // Adds the "Layer" element (Version 1) with Name, Color (unsigned decimal), Visible and
    // Locked (1 or 0) after the current element and leaves it again. A failed markup call makes
    // the result an error.
    virtual CResultWMessages WriteXML(CXmlMarkup& xml) const;

    std::string Name;
    bool Visible = true;
    bool Locked = false;
    std::uint32_t Color = 0;
};

// The fields of a layer word, as UnpackLayerWord gives them.
struct CLayerWordFields
{
    int Visible = 0;
    int Locked = 0;
    int Color = 0;
    int Index = 0;
};

// The highest number of layers the layer word can address.
inline constexpr int kMaxLayerWordLayers = 64;

// Unpacks a layer word into its four fields and returns the index.
int UnpackLayerWord(std::uint32_t word, CLayerWordFields& fields);

// The document's layers, indexed by a cut's layer number.
class CLayerArray : public std::vector<CLayer>
{
  public:
    using std::vector<CLayer>::vector;

    // The packed word of the layer at index. An index outside the array, or of 64 or more, is a
    // programming error: the answer is 0.
    [[nodiscard]] std::uint32_t GetLayerWord(int index) const;
};
