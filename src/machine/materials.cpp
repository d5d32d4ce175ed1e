#include "machine/materials.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "machine/libraryfile.h"
#include "machine/materialusage.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr const char* kRootTag = "MaterialsLibrary";
constexpr const char* kMaterialTag = "Material";
constexpr const char* kNextIDAttribute = "NextID";

// Strings: "The materials could not be written to "%1".", a material left out for an identifier
// no material can have or one another material holds, and the count of a file that is not its
// number of materials.
constexpr unsigned kNotWrittenString = 2045;
constexpr unsigned kNoMaterialsIdString = 2048;
constexpr unsigned kRepeatedIdString = 2049;
constexpr unsigned kCountDiffersString = 2060;

// The built-in materials in identifier order (0 to 19) with the string-table numbers of their
// names.
constexpr std::array<unsigned, CMaterial::kLastBuiltIn + 1> kBuiltInNames{
    483,  // Default
    878,  // Steel - Alloy
    416,  // Aluminum
    431,  // Brass
    432,  // Bronze
    879,  // Steel - Carbon
    437,  // Cast Iron
    539,  // Foam
    880,  // Steel - Free Cutting
    688,  // Plastic - Hard
    691,  // Plywood - Hard
    988,  // Wood - Hard
    692,  // Plywood - Laminated
    609,  // MDF
    881,  // Steel - Mild
    689,  // Plastic - Soft
    693,  // Plywood - Soft
    989,  // Wood - Soft
    882,  // Steel - Stainless
    877,  // Steel
};

// The error of an entry left out for want of an identifier: its "ID" is missing, is a number too
// large for an identifier (named out of range, as every reader of the program names one), or
// cannot be read.
void AddUnidentifiedError(CResultWMessages& result, bool foundID, std::string_view idText)
{
    const std::string name = FieldName(kMaterialTag, "ID");
    if (!foundID)
        result.AddError(MissingTagMessage(kMaterialTag, "ID"));
    else if (IsXmlIntOutOfRange(idText))
        result.AddError(OutOfRangeValueMessage(name, idText));
    else
        result.AddError(UnreadableElementMessage(name, idText));
}

CMaterial::CMaterialDescription BuiltIn(CMaterial::TYPE id)
{
    CMaterial::CMaterialDescription description;
    description.name = GetResourceString(kBuiltInNames.at(static_cast<std::size_t>(id)));
    description.id = id;
    description.available = true;
    return description;
}

// The ordering of the list for the sort: "Default" before everything, then names.
bool SortsBefore(const CMaterial::CMaterialDescription& a, const CMaterial::CMaterialDescription& b)
{
    return CMaterial::CompareDescriptions(a, b) < 0;
}

void SortList(std::vector<CMaterial::CMaterialDescription>& list)
{
    std::stable_sort(list.begin(), list.end(), SortsBefore);
}

bool HasID(const std::vector<CMaterial::CMaterialDescription>& list, CMaterial::TYPE id)
{
    return std::any_of(list.begin(), list.end(),
                       [id](const auto& entry) { return entry.id == id; });
}

// The identifier past id for the next-identifier mark; marks never pass kLastUserMaterial + 1.
CMaterial::TYPE PastID(CMaterial::TYPE id)
{
    return id < CMaterial::kLastUserMaterial ? id + 1 : CMaterial::kLastUserMaterial + 1;
}

}  // namespace

// ---- identifiers and order -------------------------------------------------------------------

bool CMaterial::IsValidID(TYPE id)
{
    return (id >= kDefault && id <= kLastBuiltIn) ||
           (id >= kFirstUserMaterial && id <= kLastUserMaterial);
}

int CMaterial::CompareDescriptions(const CMaterialDescription& a, const CMaterialDescription& b)
{
    if (a.id == kDefault && b.id == kDefault) return 0;
    if (a.id == kDefault) return -1;
    if (b.id == kDefault) return 1;
    // std::string compares bytes as unsigned characters: UTF-8 byte order is code point order.
    const int order = a.name.compare(b.name);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

CMaterial::TYPE CMaterial::GetNextUserMaterialID() const
{
    if (m_nextUserID <= kLastUserMaterial) return m_nextUserID;
    // Every identifier up to the last has been given out at some time: reusing a free one is
    // the only way left.
    std::set<TYPE> used;
    for (const CMaterialDescription& entry : m_list)
        used.insert(entry.id);
    TYPE id = kFirstUserMaterial;
    while (used.count(id) != 0)
        ++id;
    return id;
}

// ---- entries ---------------------------------------------------------------------------------

void CMaterial::Add(const CMaterialDescription& description)
{
    if (!IsValidID(description.id) || HasID(m_list, description.id)) return;
    CMaterialDescription entry = description;
    entry.usageNotes.clear();
    m_list.push_back(std::move(entry));
    if (description.id >= kFirstUserMaterial)
        m_nextUserID = std::max(m_nextUserID, PastID(description.id));
}

std::string CMaterial::GetName(TYPE id) const
{
    const auto found =
        std::find_if(m_list.begin(), m_list.end(),
                     [id](const CMaterialDescription& entry) { return entry.id == id; });
    return found == m_list.end() ? std::string() : found->name;
}

void CMaterial::GetDescriptions(std::vector<CMaterialDescription>& out, bool addDefault,
                                bool onlyAvailable) const
{
    std::vector<CMaterialDescription> copy = m_list;
    const bool startsWithDefault = !copy.empty() && copy.front().id == kDefault;
    if (addDefault && !startsWithDefault)
        copy.insert(copy.begin(), BuiltIn(kDefault));
    else if (!addDefault && startsWithDefault)
        copy.erase(copy.begin());
    if (onlyAvailable)
        std::erase_if(copy, [](const CMaterialDescription& entry) {
            return entry.id != kDefault && !entry.available;
        });
    for (CMaterialDescription& entry : copy)
        entry.usageNotes.clear();
    out = std::move(copy);
}

void CMaterial::GetDescriptions(std::vector<CMaterialDescription>& out, bool addDefault,
                                bool onlyAvailable, const CMaterialUsers& users) const
{
    GetDescriptions(out, addDefault, onlyAvailable);
    FillUsageNotes(out, users);
}

void CMaterial::AssignWithDefault(const CMaterial& other)
{
    if (&other == this) return;
    m_list = other.m_list;
    std::erase_if(m_list, [](const CMaterialDescription& entry) { return entry.id == kDefault; });
    m_list.insert(m_list.begin(), BuiltIn(kDefault));
    for (CMaterialDescription& entry : m_list)
        entry.usageNotes.clear();
    m_nextUserID = std::max(m_nextUserID, other.m_nextUserID);
}

// ---- file ------------------------------------------------------------------------------------

CResultWMessages CMaterial::Load(const std::filesystem::path& file)
{
    m_list.clear();
    for (TYPE id = kDefault; id <= kLastBuiltIn; ++id)
        m_list.push_back(BuiltIn(id));
    SortList(m_list);
    m_nextUserID = kFirstUserMaterial;

    CResultWMessages result;
    if (!IsLibraryFileReadable(file, result)) return result;

    CXmlMarkup markup;
    if (!markup.Load(file))
        result.AddError(NotAnXmlDocumentMessage(file));
    else if (!markup.FindElement(kRootTag))
        result.AddError(MissingTagMessage(kRootTag));
    else
        result &= ReadLibrary(markup);

    if (result.GetState() != CResult::OK || result.HasMessages())
        KeepDamagedLibraryFile(file, result);
    return result;
}

CResultWMessages CMaterial::LoadUserLibrary(const std::filesystem::path& userFolder,
                                            const std::filesystem::path& defaultsFolder)
{
    CResultWMessages result =
        CopyDefaultFileIfMissing(userFolder, defaultsFolder, kMaterialsFileName);
    result &= Load(userFolder / kMaterialsFileName);
    return result;
}

CResultWMessages CMaterial::ReadLibrary(CXmlMarkup& markup)
{
    CResultWMessages result;
    // "Version" is 1 in every file written so far; other versions are read the same way.
    const int count = markup.GetAttributeInt("Count");
    const std::string nextIDText = markup.GetAttribute(kNextIDAttribute);
    int nextID = kFirstUserMaterial;
    const bool hasNextID = markup.ReadAttributeInt(kNextIDAttribute, nextID);

    // The entries are collected in a list of their own; the count in the file sizes nothing.
    std::vector<CMaterialDescription> read;
    int elements = 0;
    markup.ResetChildPosition();
    while (markup.FindChildElement(kMaterialTag)) {
        ++elements;
        if (!markup.EnterElement()) {
            result &= false;
            break;
        }
        CMaterialDescription entry;
        entry.available = markup.GetAttributeInt("Available") != 0;
        markup.ResetChildPosition();
        const bool foundID = markup.FindChildElement("ID");
        const bool hasID = foundID && markup.ReadChildInt(entry.id);
        const std::string idText = foundID && !hasID ? markup.GetChildText() : std::string();
        markup.ResetChildPosition();
        const bool hasName = markup.FindChildElement("Name");
        if (hasName) entry.name = markup.GetChildText();
        if (!markup.LeaveElement()) {
            result &= false;
            break;
        }

        // An entry that cannot be identified or named is left out; a built-in left out this way
        // comes back from the built-ins below.
        if (!hasID) {
            AddUnidentifiedError(result, foundID, idText);
            continue;
        }
        if (!hasName) {
            result.AddError(MissingTagMessage(kMaterialTag, "Name"));
            continue;
        }
        if (!IsValidID(entry.id)) {
            result.AddWarning(GetResourceStringWithArguments(
                kNoMaterialsIdString, {entry.name, std::to_string(entry.id)}));
            continue;
        }
        // "Default" stands for any material and is always offered.
        if (entry.id == kDefault) entry.available = true;
        read.push_back(std::move(entry));
    }
    if (count != elements)
        result.AddError(GetResourceStringWithArguments(
            kCountDiffersString, {std::to_string(count), std::to_string(elements)}));

    // A file whose first entry is not "Default" gets a fresh one (from the built-ins below) and
    // loses any other entry claiming identifier 0.
    if (!read.empty() && read.front().id != kDefault)
        std::erase_if(read, [](const CMaterialDescription& entry) { return entry.id == kDefault; });

    // Identifiers are unique: the first entry of an identifier is kept, later ones are not, so
    // that every lookup by identifier finds the same material.
    std::vector<CMaterialDescription> list;
    list.reserve(read.size() + kBuiltInNames.size());
    for (CMaterialDescription& entry : read) {
        if (HasID(list, entry.id)) {
            result.AddWarning(GetResourceStringWithArguments(
                kRepeatedIdString, {entry.name, std::to_string(entry.id)}));
            continue;
        }
        list.push_back(std::move(entry));
    }
    // The built-ins the file does not name stand as they are built in.
    for (TYPE id = kDefault; id <= kLastBuiltIn; ++id)
        if (!HasID(list, id)) list.push_back(BuiltIn(id));
    SortList(list);

    // The next user identifier lies past every identifier in the file and past the mark the file
    // kept, so identifiers of deleted materials are not given out again.
    TYPE next = kFirstUserMaterial;
    for (const CMaterialDescription& entry : list)
        if (entry.id >= kFirstUserMaterial) next = std::max(next, PastID(entry.id));
    if (nextID > next) next = std::min(nextID, kLastUserMaterial + 1);
    // A mark the program never writes (below the first user identifier, beyond the last, short
    // of an identifier in the file, or no number) is named with the mark used in its place. A file
    // without a mark is an older one: its mark follows from its identifiers alone.
    const std::string name = FieldName(kRootTag, kNextIDAttribute);
    if (!hasNextID && !nextIDText.empty())
        result.AddWarning(ReplacedValueMessage(name, '"' + nextIDText + '"', FormatXmlInt(next)));
    else if (hasNextID && nextID != next)
        result.AddWarning(ReplacedValueMessage(name, FormatXmlInt(nextID), FormatXmlInt(next)));

    m_list = std::move(list);
    m_nextUserID = next;
    return result;
}

bool CMaterial::WriteLibrary(CXmlMarkup& markup) const
{
    bool written = markup.AddElement(kRootTag) && markup.SetAttribute(XML_NAME::VERSION, 1) &&
                   markup.SetAttribute("Count", static_cast<int>(m_list.size())) &&
                   markup.SetAttribute(kNextIDAttribute, m_nextUserID) && markup.EnterElement();
    if (!written) return false;
    for (const CMaterialDescription& entry : m_list) {
        const bool available = entry.available || entry.id == kDefault;
        written = written && markup.AddElement(kMaterialTag) &&
                  markup.SetAttribute("Available", available ? 1 : 0) && markup.EnterElement() &&
                  markup.AddElement("ID", entry.id) && markup.AddElement("Name", entry.name) &&
                  markup.LeaveElement();
    }
    return markup.LeaveElement() && written;
}

bool CMaterial::NeedsFile() const
{
    return m_nextUserID != kFirstUserMaterial ||
           std::ranges::any_of(m_list, [](const CMaterialDescription& entry) {
               return entry.id >= kFirstUserMaterial || (!entry.available && entry.id != kDefault);
           });
}

CResultWMessages CMaterial::Save(const std::filesystem::path& file) const
{
    if (!NeedsFile()) return DeleteFileIfPresent(file);
    CXmlMarkup markup;
    CResultWMessages result;
    if (!markup.AddXMLDeclaration() || !WriteLibrary(markup)) {
        result.AddError(GetResourceStringWithArguments(kNotWrittenString, {file.string()}));
        return result;
    }
    result &= SaveTextFileAtomically(file, markup.GetDocument());
    return result;
}
