/*
 * Exercises CLayer and its packed 32-bit layer word, then the layer's XML form. The plain tests
 * build layers by index and compare name, switches and colour, or send CLayerArray entries through
 * GetLayerWord and UnpackLayerWord. The XML tests share a fixture: Write puts layers under a
 * "LayersData" element, OpenForReading places a markup on that element, and each ReadXML call then
 * takes the next layer. Colours in the default table are written as #RRGGBB and go through Ref
 * before they are compared.
 */
#include "core/xmlmarkup.h"
#include "cuts/layer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// #RRGGBB as the colour reference a layer stores (red in the low byte).
constexpr std::uint32_t Ref(std::uint32_t rgb)
{
    // Red and blue change places while green stays put: 0x2E8B57 gives 0x2E | 0x8B00 | 0x570000,
    // which is 0x578B2E.
    return ((rgb >> 16) & 0xFFU) | (rgb & 0xFF00U) | ((rgb & 0xFFU) << 16);
}

TEST(CLayer, DefaultConstructedIsVisibleBlackAndUnnamed)
{
    const CLayer layer;
    EXPECT_EQ(layer.Name, "");
    EXPECT_TRUE(layer.Visible);
    EXPECT_FALSE(layer.Locked);
    EXPECT_EQ(layer.Color, 0U);
}

struct CDefaultLayerCase
{
    unsigned n;
    std::string name;
    bool locked;
    std::uint32_t rgb;
};

TEST(CLayer, DefaultLayersByIndex)
{
    // The colours repeat after 33 entries: index 33 has the colour of 0 and index 34 that of 1.
    // The name and the lock do not repeat, so 33 is an unlocked "Layer 33" and not a second part
    // design layer.
    const CDefaultLayerCase cases[] = {
        {0, "Part Design", true, 0x2E8B57}, {1, "Layer 1", false, 0x000000},
        {2, "Layer 2", false, 0x800000},    {10, "Layer 10", false, 0xFF0000},
        {32, "Layer 32", false, 0xCC99FF},  {33, "Layer 33", false, 0x2E8B57},
        {34, "Layer 34", false, 0x000000},  {62, "Layer 62", false, 0xCCFFCC},
    };
    for (const CDefaultLayerCase& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.n));
        const CLayer layer(c.n);
        EXPECT_EQ(layer.Name, c.name);
        EXPECT_EQ(layer.Locked, c.locked);
        EXPECT_TRUE(layer.Visible);
        EXPECT_EQ(layer.Color, Ref(c.rgb));
    }
    // A literal is compared too, so that a mistake in Ref cannot hide an equal mistake in the
    // layer.
    EXPECT_EQ(CLayer(0).Color, 0x578B2EU);
}

TEST(CLayerWord, PacksAndUnpacks)
{
    CLayerArray layers{CLayer(0), CLayer(1), CLayer(2), CLayer(3), CLayer(4), CLayer(5)};
    layers[5].Color = 255;  // #FF0000
    // 65413 is 255 * 256 + 128 + 5: the colour above the low byte, the visible switch as 128 and
    // the index in the lowest bits.
    EXPECT_EQ(layers.GetLayerWord(5), 65413U);

    CLayerWordFields fields;
    EXPECT_EQ(UnpackLayerWord(65413U, fields), 5);
    EXPECT_EQ(fields.Visible, 1);
    EXPECT_EQ(fields.Locked, 0);
    EXPECT_EQ(fields.Color, 255);
    EXPECT_EQ(fields.Index, 5);

    // The part design layer: locked and visible, its colour in the top 24 bits.
    const std::uint32_t word = layers.GetLayerWord(0);
    EXPECT_EQ(UnpackLayerWord(word, fields), 0);
    EXPECT_EQ(fields.Locked, 1);
    EXPECT_EQ(fields.Visible, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(fields.Color), CLayer(0).Color);

    // A hidden, locked layer with a full white colour keeps every field apart.
    layers[3].Visible = false;
    layers[3].Locked = true;
    layers[3].Color = 0xFFFFFF;
    EXPECT_EQ(UnpackLayerWord(layers.GetLayerWord(3), fields), 3);
    EXPECT_EQ(fields.Visible, 0);
    EXPECT_EQ(fields.Locked, 1);
    EXPECT_EQ(fields.Color, 0xFFFFFF);
}

TEST(CLayerWord, HighestAddressableIndex)
{
    CLayerArray layers;
    // The colour takes 24 of the 32 bits and the two switches one each, which leaves six bits for
    // the index, so 63 is the last one that fits.
    for (unsigned n = 0; n < 64; ++n)
        layers.emplace_back(n);
    CLayerWordFields fields;
    EXPECT_EQ(UnpackLayerWord(layers.GetLayerWord(63), fields), 63);
    EXPECT_EQ(fields.Color, static_cast<int>(CLayer(63).Color));
}

// Writes layers inside a "LayersData" element and reads them back the way the document does.
class CLayerXml : public testing::Test
{
  protected:
    static std::string Write(const std::vector<CLayer>& layers)
    {
        CXmlMarkup xml;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and Write has to
        // return the text.
        EXPECT_TRUE(xml.AddElement("LayersData"));
        EXPECT_TRUE(xml.EnterElement());
        for (const CLayer& layer : layers)
            EXPECT_TRUE(layer.WriteXML(xml).Succeeded());
        EXPECT_TRUE(xml.LeaveElement());
        return xml.GetDocument();
    }

    // Positions the markup for reading the layers of "LayersData".
    static void OpenForReading(CXmlMarkup& xml, const std::string& text)
    {
        // A failing ASSERT leaves only this helper; the calling test carries on, and its own reads
        // then fail as well.
        ASSERT_TRUE(xml.SetDocument(text));
        ASSERT_TRUE(xml.FindElement("LayersData"));
        xml.ResetChildPosition();
    }
};

TEST_F(CLayerXml, WritesTheElement)
{
    // Layer 3 brings its default colour #FF6600, stored as 0x0066FF, which is 26367 in decimal.
    // The name holds & and < so that the escaping shows.
    CLayer layer(3);
    layer.Name = "Pockets & <holes>";
    layer.Visible = true;
    layer.Locked = false;
    const std::string text = Write({layer});
    EXPECT_NE(text.find("<Layer Version=\"1\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Name>Pockets &amp; &lt;holes&gt;</Name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Color>26367</Color>"), std::string::npos) << text;  // #FF6600
    EXPECT_NE(text.find("<Visible>1</Visible>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Locked>0</Locked>"), std::string::npos) << text;
}

TEST_F(CLayerXml, RoundTripReadsSuccessiveLayers)
{
    CLayer hidden(7);
    hidden.Visible = false;
    hidden.Locked = true;
    hidden.Color = 0xFFFFFF;
    // Locked runs true, false, true over the three layers, so a value left in the reused record by
    // the previous read would be noticed.
    const std::vector<CLayer> written{CLayer(0), CLayer(1), hidden};

    CXmlMarkup xml;
    OpenForReading(xml, Write(written));
    CLayer layer;  // one record reused for every call, as the document does
    for (const CLayer& expected : written) {
        SCOPED_TRACE(expected.Name);
        EXPECT_EQ(layer.ReadXML(xml).GetState(), CResult::OK);
        EXPECT_EQ(layer.Name, expected.Name);
        EXPECT_EQ(layer.Visible, expected.Visible);
        EXPECT_EQ(layer.Locked, expected.Locked);
        EXPECT_EQ(layer.Color, expected.Color);
    }
    EXPECT_TRUE(layer.ReadXML(xml).Failed());  // no further layer
}

TEST_F(CLayerXml, AnyNonZeroSwitchReadsTrue)
{
    CXmlMarkup xml;
    OpenForReading(xml, "<LayersData><Layer Version=\"1\"><Name>A</Name><Color>5</Color>"
                        "<Visible>7</Visible><Locked>-2</Locked></Layer></LayersData>");
    CLayer layer;
    // Cleared first, so that true can only come from the 7 in the text; Locked already starts out
    // false.
    layer.Visible = false;
    EXPECT_TRUE(layer.ReadXML(xml).Succeeded());
    EXPECT_TRUE(layer.Visible);
    EXPECT_TRUE(layer.Locked);
}

TEST_F(CLayerXml, MissingFieldFailsAndTheNextLayerStillReads)
{
    CXmlMarkup xml;
    OpenForReading(xml, "<LayersData>"
                        "<Layer Version=\"1\"><Name>Broken</Name>"
                        "<Visible>0</Visible><Locked>1</Locked></Layer>"
                        "<Layer Version=\"1\"><Locked>1</Locked><Visible>0</Visible>"
                        "<Color>16711680</Color><Name>Second</Name></Layer>"
                        "</LayersData>");
    CLayer layer;
    // The read stops at the missing colour, so the 0 and 1 given for the switches never reach the
    // record. It must still move past the broken element, or the next call would meet it again.
    const CResultWMessages broken = layer.ReadXML(xml);
    EXPECT_TRUE(broken.Failed());
    EXPECT_TRUE(broken.GetErrors().empty());
    EXPECT_EQ(layer.Name, "Broken");  // read before the missing colour
    EXPECT_TRUE(layer.Visible);       // not read after it
    EXPECT_FALSE(layer.Locked);

    // Fields in another order read the same.
    EXPECT_EQ(layer.ReadXML(xml).GetState(), CResult::OK);
    EXPECT_EQ(layer.Name, "Second");
    EXPECT_EQ(layer.Color, 0xFF0000U);
    EXPECT_FALSE(layer.Visible);
    EXPECT_TRUE(layer.Locked);
}

TEST_F(CLayerXml, HostileValuesAreRefused)
{
    // 99999999999 is beyond the largest 32-bit value, 4294967295. The first text has it as the
    // colour and the second as a switch; the read must fail and not store a truncated number.
    const char* const texts[] = {
        "<LayersData><Layer><Name>X</Name><Color>99999999999</Color>"
        "<Visible>1</Visible><Locked>0</Locked></Layer></LayersData>",
        "<LayersData><Layer><Name>X</Name><Color>3</Color>"
        "<Visible>99999999999</Visible><Locked>0</Locked></Layer></LayersData>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CXmlMarkup xml;
        OpenForReading(xml, text);
        CLayer layer(2);
        EXPECT_TRUE(layer.ReadXML(xml).Failed());
    }
}

}  // namespace
