#include "machine/toollibrary.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "machine/libraryfile.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace {

// "The tool library could not be written to "%1"."
constexpr unsigned kNotWrittenString = 2043;

// The tool IDs' numbers are counted on in 64 bits, far beyond any real library, so the next
// number always fits.
constexpr std::int64_t kLargestIDNumber = 1'000'000'000'000'000'000;

// The leading integer of a text as the C library's atoi reads it: white space, an optional sign,
// digits up to the first other character; 0 without digits. Saturates at ±kLargestIDNumber.
std::int64_t LeadingInteger(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        value = value > (kLargestIDNumber - digit) / 10 ? kLargestIDNumber : value * 10 + digit;
    }
    return negative ? -value : value;
}

// User text placed in the HTML of the error dialog, with the characters HTML gives a meaning
// escaped, so a tool's description can never change what the dialog shows.
std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tools

int CMillToolLibrary::AddTool(const CMillToolConfiguration& tool)
{
    m_tools.push_back(tool);
    return static_cast<int>(m_tools.size()) - 1;
}

const CMillToolConfiguration* CMillToolLibrary::FindToolByID(std::string_view toolID) const
{
    const auto found =
        std::find_if(m_tools.begin(), m_tools.end(), [&](const CMillToolConfiguration& tool) {
            return tool.GetGeneralInfo().GetToolID() == toolID;
        });
    return found == m_tools.end() ? nullptr : &*found;
}

bool CMillToolLibrary::GetToolByID(std::string_view toolID, CMillToolConfiguration& tool) const
{
    assert(!toolID.empty() && "tool looked up without an ID");
    const CMillToolConfiguration* found = FindToolByID(toolID);
    if (found == nullptr) return false;
    tool = *found;
    return true;
}

int CMillToolLibrary::GetToolsForMaterial(int material, std::vector<std::string>& descriptions,
                                          std::vector<std::string>& toolIDs) const
{
    descriptions.clear();
    toolIDs.clear();
    for (const CMillToolConfiguration& tool : m_tools) {
        const CToolGeneralInfo& info = tool.GetGeneralInfo();
        if (!info.GetAvailable() || !tool.SupportsMaterial(material)) continue;
        descriptions.push_back(info.GetDescription());
        toolIDs.push_back(info.GetToolID());
    }
    return static_cast<int>(m_tools.size());
}

int CMillToolLibrary::GetToolsConfiguredForMaterial(int material,
                                                    std::vector<std::string>& descriptions) const
{
    descriptions.clear();
    for (const CMillToolConfiguration& tool : m_tools) {
        if (!tool.GetAllSame() && tool.SupportsMaterial(material))
            descriptions.push_back(tool.GetGeneralInfo().GetDescription());
    }
    return static_cast<int>(m_tools.size());
}

std::string CMillToolLibrary::GetNextToolID() const
{
    std::int64_t largest = 0;
    for (const CMillToolConfiguration& tool : m_tools)
        largest = std::max(largest, LeadingInteger(tool.GetGeneralInfo().GetToolID()));
    return std::to_string(largest + 1);
}

bool CMillToolLibrary::RemoveTool(std::string_view toolID)
{
    const auto found =
        std::find_if(m_tools.begin(), m_tools.end(), [&](const CMillToolConfiguration& tool) {
            return tool.GetGeneralInfo().GetToolID() == toolID;
        });
    if (found == m_tools.end()) return false;
    m_tools.erase(found);
    return true;
}

CResultWMessages CMillToolLibrary::Validate() const
{
    CResultWMessages result;
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        const CToolGeneralInfo& first = m_tools[i].GetGeneralInfo();
        for (std::size_t j = i + 1; j < m_tools.size(); ++j) {
            const CToolGeneralInfo& second = m_tools[j].GetGeneralInfo();
            if (first.GetToolID() != second.GetToolID()) continue;
            // "%s<ul><li>%s</li><li>%s</li></ul>"
            result.AddError(GetResourceString(502) + "<ul><li>" +
                            EscapeHtml(first.GetDescription()) + "</li><li>" +
                            EscapeHtml(second.GetDescription()) + "</li></ul>");
        }
    }
    for (const CMillToolConfiguration& tool : m_tools)
        result &= tool.Validate();
    return result;
}

// ---------------------------------------------------------------------------------------------
// The file

std::string CMillToolLibrary::WriteDocument(CResultWMessages& result) const
{
    CXmlMarkup markup;
    result &= markup.AddXMLDeclaration();
    if (markup.AddElement(ROOT_TAG) && markup.SetAttribute(XML_NAME::VERSION, 1) &&
        markup.SetAttribute("Count", static_cast<int>(m_tools.size())) && markup.EnterElement()) {
        for (const CMillToolConfiguration& tool : m_tools) {
            if (!markup.AddElement(TOOL_TAG) || !markup.EnterElement()) {
                result &= false;
                continue;
            }
            result &= tool.WriteXML(markup);
            result &= markup.LeaveElement();
        }
        result &= markup.LeaveElement();
    } else {
        result &= false;
    }
    return markup.GetDocument();
}

CResultWMessages CMillToolLibrary::ReadDocument(CXmlMarkup& markup)
{
    m_tools.clear();
    CResultWMessages result;
    markup.ResetMainPosition();
    if (!markup.FindElement(ROOT_TAG)) {
        result.AddError(MissingTagMessage(ROOT_TAG));
        return result;
    }
    // "Version" is 1 in every file written so far; other versions are read the same way. The
    // count in the file is a check only: it sizes nothing.
    const int count = markup.GetAttributeInt("Count");
    int elements = 0;
    markup.ResetChildPosition();
    while (markup.FindChildElement(TOOL_TAG)) {
        ++elements;
        if (!markup.EnterElement()) {
            result &= false;
            break;
        }
        // Each tool starts from the defaults, so a value it lacks is a default and never the
        // value of the tool before it. A "MillTool" without any tool data holds nothing of the
        // user's and is reported but not kept.
        markup.ResetChildPosition();
        const bool hasData = markup.FindChildElement(CMillToolConfiguration::DATA_TAG);
        CMillToolConfiguration tool;
        result &= tool.ReadXML(markup);
        result &= markup.LeaveElement();
        if (hasData) m_tools.push_back(std::move(tool));
    }
    if (elements != count) result &= false;
    return result;
}

CResultWMessages CMillToolLibrary::Load(const std::filesystem::path& file)
{
    m_tools.clear();
    CResultWMessages result;
    if (!IsLibraryFileReadable(file, result)) return result;

    CXmlMarkup markup;
    if (!markup.Load(file))
        result.AddError(NotAnXmlDocumentMessage(file));
    else
        result &= ReadDocument(markup);

    if (result.GetState() != CResult::OK || result.HasMessages())
        KeepDamagedLibraryFile(file, result);
    return result;
}

CResultWMessages CMillToolLibrary::Save(const std::filesystem::path& file) const
{
    CResultWMessages result;
    const std::string text = WriteDocument(result);
    if (result.Failed()) {
        // Never replace the user's file by a document that could not be built completely.
        result.AddError(GetResourceStringWithArguments(kNotWrittenString, {file.string()}));
        return result;
    }
    result &= SaveTextFileAtomically(file, text);
    return result;
}

CResultWMessages CMillToolLibrary::LoadUserLibrary(const std::filesystem::path& userFolder,
                                                   const std::filesystem::path& defaultsFolder)
{
    CResultWMessages result =
        CopyDefaultFileIfMissing(userFolder, defaultsFolder, kToolLibraryFileName);
    result &= Load(userFolder / kToolLibraryFileName);
    return result;
}
