// The cost of the XML navigator against pugixml used directly: 50,000 point elements
// ("CDPoint2DData" with "X" and "Y", a document of about 5 MB) written to text and read back
// (the walk of a persistent class's reader). Both sides use the same number text, so the
// difference is the navigator's own. The goal is at most 1.1 times pugixml. Both sides allocate
// alike; the program's heap policy keeps freed memory, so that what is measured is the work and
// not the system's page faults after each document gives its memory back.
// Reading had drifted to 1.24 times pugixml: every number field's text was parsed twice, once
// for the number and once more to check that nothing followed it. It is read once now, the end
// of the number deciding the check. Seven runs side by side, load 9 to 27 on 8 processors
// (BM_ReadNavigator over BM_ReadPugixml, median and range): before 1.28 (1.18-1.89), 1.24 in
// CPU time; after 1.06 (0.62-1.34), 1.03 in CPU time. Counted in instructions (callgrind), a
// read took 151.5 million against pugixml's 111.6 before (1.36) and 121.9 against 112.4 after
// (1.08).
#include "core/xmlmarkup.h"
#include "heappolicybenchmain.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPoints = 50000;

struct CPoint
{
    double x;
    double y;
};

std::vector<CPoint> MakePoints()
{
    std::vector<CPoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points.push_back({i * 0.1, -i / 3.0});
    return points;
}

const std::vector<CPoint>& Points()
{
    static const std::vector<CPoint> points = MakePoints();
    return points;
}

// The number text of the XML layer, written into a buffer as the navigator does.
std::string_view FormatInto(std::array<char, 32>& buffer, double value)
{
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, 17);
    static_cast<void>(error);
    std::size_t length = static_cast<std::size_t>(end - buffer.data());
    const std::size_t e = std::string_view(buffer.data(), length).find('e');
    if (e != std::string_view::npos && length - (e + 2) < 3) {
        const std::size_t digits = length - (e + 2);
        const std::size_t pad = 3 - digits;
        std::memmove(buffer.data() + e + 2 + pad, buffer.data() + e + 2, digits);
        std::memset(buffer.data() + e + 2, '0', pad);
        length += pad;
    }
    return {buffer.data(), length};
}

class CStringWriter : public pugi::xml_writer
{
  public:
    explicit CStringWriter(std::string& text) : m_text(text) {}
    void write(const void* data, std::size_t size) override
    {
        m_text.append(static_cast<const char*>(data), size);
    }

  private:
    std::string& m_text;
};

std::string WriteWithNavigator()
{
    CXmlMarkup markup;
    markup.AddXMLDeclaration();
    markup.AddElement("Points");
    markup.SetAttribute("Count", kPoints);
    markup.EnterElement();
    for (const CPoint& point : Points()) {
        CResultWMessages result;
        result &= AddClassElement(markup, "CDPoint2DData");
        result &= markup.AddElement("X", point.x);
        result &= markup.AddElement("Y", point.y);
        result &= markup.LeaveElement();
        benchmark::DoNotOptimize(result);
    }
    markup.LeaveElement();
    return markup.GetDocument();
}

std::string WriteWithPugixml()
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child("Points");
    root.append_attribute("Count").set_value(kPoints);
    std::array<char, 32> buffer{};
    for (const CPoint& point : Points()) {
        pugi::xml_node element = root.append_child("CDPoint2DData");
        element.append_attribute("Version").set_value("1");
        const std::string_view x = FormatInto(buffer, point.x);
        element.append_child("X").append_child(pugi::node_pcdata).set_value(x.data(), x.size());
        const std::string_view y = FormatInto(buffer, point.y);
        element.append_child("Y").append_child(pugi::node_pcdata).set_value(y.data(), y.size());
    }
    std::string text;
    CStringWriter writer(text);
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
    return text;
}

const std::string& DocumentText()
{
    static const std::string text = WriteWithNavigator();
    return text;
}

// Reads the points the way a persistent class's reader does.
double ReadWithNavigator(const std::string& text)
{
    CXmlMarkup markup;
    markup.SetDocument(text);
    markup.FindElement("Points");
    double sum = 0.0;
    for (;;) {
        CPoint point{0.0, 0.0};
        CResultWMessages result;
        CXmlClassReader reader(markup, result, "CDPoint2DData", CXmlMissing::Required);
        if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) break;
        reader.ReadField("X", point.x);
        reader.ReadField("Y", point.y);
        reader.LeaveClassElement();
        sum += point.x + point.y;
    }
    return sum;
}

double ReadWithPugixml(const std::string& text)
{
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size(),
                         pugi::parse_default | pugi::parse_ws_pcdata_single |
                             pugi::parse_declaration,
                         pugi::encoding_utf8);
    double sum = 0.0;
    for (pugi::xml_node element : document.child("Points").children("CDPoint2DData")) {
        CPoint point{0.0, 0.0};
        static_cast<void>(ParseXmlDouble(element.child("X").child_value(), point.x));
        static_cast<void>(ParseXmlDouble(element.child("Y").child_value(), point.y));
        sum += point.x + point.y;
    }
    return sum;
}

void BM_WriteNavigator(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteWithNavigator());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_WritePugixml(benchmark::State& state)
{
    if (WriteWithPugixml() != DocumentText()) state.SkipWithError("the documents differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteWithPugixml());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ReadNavigator(benchmark::State& state)
{
    const std::string& text = DocumentText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithNavigator(text));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ReadPugixml(benchmark::State& state)
{
    const std::string& text = DocumentText();
    if (ReadWithPugixml(text) != ReadWithNavigator(text)) state.SkipWithError("the sums differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithPugixml(text));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_WriteAndReadNavigator(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithNavigator(WriteWithNavigator()));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_WriteAndReadPugixml(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithPugixml(WriteWithPugixml()));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_WriteNavigator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNavigator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAndReadNavigator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAndReadPugixml)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithHeapPolicy(argc, argv);
}
