// CMirvexDoc: reading and writing the part document and the exported design (document/partfile.h
// has the layout). A part document is read into a fresh document and moved into this one only
// when the reading succeeded, so a damaged file never costs the user the open document.
#include "core/dynamic.h"
#include "core/stringtable.h"
#include "core/xmldocumentstream.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinationholes.h"
#include "cuts/parts/basepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/partdocumentchildren.h"
#include "document/partfile.h"
#include "document/partfiletext.h"

#include <algorithm>
#include <set>

namespace {

constexpr unsigned kNewerVersion = 527;
constexpr unsigned kNothingToExport = 648;
constexpr unsigned kLayerReplaced = 1193;  // "A layer of the file is missing or damaged; ..."
constexpr unsigned kTooManyLayers = 1194;  // "The file has more layers than can be addressed; ..."
constexpr unsigned kCutLayerMoved = 1195;  // "A cut was on a layer the file does not have; ..."
constexpr unsigned kUnknownPart = 1197;    // "This kind of part is unknown:"
constexpr unsigned kUnreadable = 1198;     // "This element could not be read:"

std::string Text(unsigned id, const std::string& detail)
{
    return PART_FILE::MessageWithDetail(id, detail);
}

// Whether a cut keeps the id it was read with: 0 is no id, and an id above the largest the
// reader keeps would leave the ids of new cuts too little room before they ran out.
bool IsKeptCutId(int id)
{
    return id > 0 && id <= CMirvexDoc::LARGEST_READ_CUT_ID;
}

// The layers of the LayersData element (the current element): Count of them (at most the layer
// word's 64), each missing or damaged one replaced by the default layer of its index with a
// warning, at least the two default layers, layer 0 locked.
CLayerArray ReadLayers(CXmlMarkup& markup, CResultWMessages& result)
{
    int count = 0;
    if (!markup.ReadAttributeInt(PART_FILE::COUNT, count)) count = 0;
    if (count > kMaxLayerWordLayers) {
        result.AddWarning(kTooManyLayers);
        count = kMaxLayerWordLayers;
    }
    CLayerArray layers;
    markup.ResetChildPosition();
    for (int index = 0; index < std::max(count, 2); ++index) {
        CLayer layer;
        const CResultWMessages read =
            index < count ? layer.ReadXML(markup) : CResultWMessages(false);
        if (read.Failed()) {
            layer = CLayer(static_cast<unsigned>(index));
            result.AddWarning(Text(kLayerReplaced, layer.Name));
        } else {
            result &= read;
        }
        layers.push_back(layer);
    }
    layers[0].Locked = true;
    return layers;
}

// The declaration and the root of both files, with the program's file version.
bool OpenFileRoot(CXmlDocumentStream& stream, const char* root)
{
    CXmlMarkup& head = stream.Markup();
    return head.AddXMLDeclaration() && head.AddElement(root) &&
           head.SetAttribute(XML_NAME::VERSION, PART_FILE::ProgramFileVersion()) &&
           stream.OpenRoot();
}

}  // namespace

CResultWMessages CMirvexDoc::SaveToXml(std::string& text) const
{
    const CScopedDocumentServices written(*this);
    CResultWMessages result;
    CXmlDocumentStream stream(text);
    result &= OpenFileRoot(stream, PART_FILE::PART_ROOT);
    if (result.Failed()) return result;
    CXmlMarkup& piece = stream.Markup();
    result &= piece.AddElement(PART_FILE::LAYERS) &&
              piece.SetAttribute(PART_FILE::COUNT, static_cast<int>(m_layers.size())) &&
              piece.EnterElement();
    for (const CLayer& layer : m_layers)
        result &= layer.WriteXML(piece);
    result &= piece.LeaveElement();
    result &= stream.AddChildren();
    if (IsPartUndefined()) {
        result &= false;
        static_cast<void>(stream.CloseRoot());
        return result;
    }
    result &= GetPart()->WriteXML(piece);
    result &= stream.AddChildren();
    // Ids are unique within the document, so cuts are written with the ids they have: a file
    // read and saved again is the same file. Each cut is a piece of its own, so the document is
    // never held as one tree.
    stream.ExpectPieces(m_cuts.size(), PART_FILE::MAX_FILE_BYTES);
    for (const CSharedPointerWContainer& cut : m_cuts) {
        result &= cut->GetCut()->WriteXML(piece);
        result &= stream.AddChildren();
    }
    result &= stream.CloseRoot();
    return result;
}

CResultWMessages CMirvexDoc::ExportCuts(std::string& text, const CCutArray& cuts) const
{
    const CScopedDocumentServices written(*this);
    CResultWMessages result;
    if (cuts.empty()) {
        result.AddWarning(kNothingToExport);
        return result;
    }
    CXmlDocumentStream stream(text);
    result &= OpenFileRoot(stream, PART_FILE::DESIGN_ROOT);
    if (result.Failed()) return result;
    stream.ExpectPieces(cuts.size(), PART_FILE::MAX_FILE_BYTES);
    for (const CSharedPointerWContainer& cut : cuts) {
        result &= cut->GetCut()->WriteXML(stream.Markup());
        result &= stream.AddChildren();
    }
    result &= stream.CloseRoot();
    return result;
}

CResultWMessages CMirvexDoc::LoadFromXml(CXmlMarkup& markup)
{
    CMirvexDoc read;
    const CResultWMessages result = read.ReadParsed(markup);
    if (result.Succeeded()) AdoptRead(read);
    return result;
}

std::optional<CResultWMessages> CMirvexDoc::LoadFileStreamed(const std::filesystem::path& path)
{
    CMirvexDoc read;
    const std::optional<CResultWMessages> result = read.ReadFileStreamed(path);
    if (result) AdoptRead(read);
    return result;
}

CResultWMessages CMirvexDoc::ReadParsed(CXmlMarkup& markup)
{
    CParsedPartChildren children(markup);
    return ReadPartDocumentActive(children);
}

std::optional<CResultWMessages> CMirvexDoc::ReadFileStreamed(const std::filesystem::path& path)
{
    CPartFileText text(path);
    if (!text.IsOpen()) return std::nullopt;
    const std::optional<CResultWMessages> result = ReadPartDocumentStreamed(text);
    // The text must also be the whole file, unchanged, and UTF-8.
    if (!result || !text.IsWholeText()) return std::nullopt;
    return result;
}

std::optional<CResultWMessages> CMirvexDoc::LoadStreamed(CXmlTextSource& text)
{
    CMirvexDoc read;
    const std::optional<CResultWMessages> result = read.ReadPartDocumentStreamed(text);
    if (result) AdoptRead(read);
    return result;
}

std::optional<CResultWMessages> CMirvexDoc::ReadPartDocumentStreamed(CXmlTextSource& text)
{
    CStreamedPartChildren children(text);
    const CResultWMessages result = ReadPartDocumentActive(children);
    // Only a read that went through the whole of a sound text is the answer a parse of the whole
    // text would give; a damaged text is left to that parse, which alone names its problem.
    if (result.Failed() || !children.IsWholeDocument()) return std::nullopt;
    return result;
}

void CMirvexDoc::AdoptRead(CMirvexDoc& read)
{
    AdoptContents(read);
    // Views draw the grid and the rulers in origin coordinates as soon as they hear of the change.
    UpdateOriginTransforms();
    UpdateAllViews(nullptr, EViewHint::Full, nullptr);
}

CResultWMessages CMirvexDoc::ReadPartDocumentActive(CPartDocumentChildren& children)
{
    const CScopedDocumentServices active(*this);
    return ReadPartDocument(children);
}

CResultWMessages CMirvexDoc::ReadPartDocument(CPartDocumentChildren& children)
{
    CResultWMessages result;
    const CXmlMarkup* root = children.FindRoot(PART_FILE::PART_ROOT);
    if (root == nullptr) {
        result.AddError(MissingTagMessage(PART_FILE::PART_ROOT));
        return result;
    }
    if (PART_FILE::PackFileVersion(root->GetAttribute(XML_NAME::VERSION)) >
        PART_FILE::PackFileVersion(PART_FILE::ProgramFileVersion())) {
        result.AddError(kNewerVersion);
        return result;
    }
    children.Rewind();
    CXmlMarkup* layers = children.FindNext(PART_FILE::LAYERS);
    if (layers == nullptr) {
        result.AddError(MissingTagMessage(PART_FILE::LAYERS));
        return result;
    }
    ResetLayers();
    m_layers = ReadLayers(*layers, result);

    children.Rewind();
    CXmlMarkup* partElement = children.FindNext(CBasePart::NEW_PART_TAG);
    if (partElement == nullptr) {
        result.AddError(MissingTagMessage(CBasePart::NEW_PART_TAG));
        return result;
    }
    const std::string partClass = partElement->GetAttribute(XML_NAME::CLASS);
    std::unique_ptr<CBasePart> part = DYNAMIC::CreateObject<CBasePart>(partClass);
    if (part == nullptr) {
        result.AddError(Text(kUnknownPart, partClass));
        return result;
    }
    const CResultWMessages partRead = part->ReadXML(*partElement);
    result &= partRead;
    if (partRead.Failed()) {
        result.AddError(
            Text(kUnreadable, std::string(CBasePart::NEW_PART_TAG) + " (" + partClass + ")"));
        return result;
    }
    m_part->SetPart(std::move(part));
    UpdateTitle();

    int number = 0;
    while (CXmlMarkup* cutElement = children.FindNext(CBaseCut::NEW_CUT_TAG)) {
        CXmlMarkup& markup = *cutElement;
        ++number;
        const std::string cutClass = markup.GetAttribute(XML_NAME::CLASS);
        if (cutClass.empty()) continue;
        std::unique_ptr<CBaseCut> created = DYNAMIC::CreateObject<CBaseCut>(cutClass);
        if (created == nullptr) {
            result.AddError(PART_FILE::UnknownCutMessage(cutClass));
            return result;
        }
        const CSharedPointerWContainer cut(std::move(created));
        const CResultWMessages cutRead = cut->GetCut()->ReadXML(markup);
        result &= cutRead;
        if (cutRead.Failed()) {
            result.AddError(PART_FILE::UnreadableCutMessage(number, cutClass));
            return result;
        }
        if (CBaseCutWithChildren::KeepReadCut(cut, result)) AddCut(cut, -1);
    }

    // Kept as read, but named: such a combination is never combined.
    WarnCombinationsPastHoleLimit(CCutArray(m_cuts.begin(), m_cuts.end()), result);

    // References between cuts are resolved by the ids the file gave them.
    m_cutIds.clear();
    for (const CSharedPointerWContainer& cut : m_cuts)
        for (const CSharedPointerWContainer& each : CutWithMembers(cut))
            MapCutId(static_cast<std::uint32_t>(each->GetCut()->GetGUID()), each);
    for (const CSharedPointerWContainer& cut : m_cuts)
        for (const CSharedPointerWContainer& each : CutWithMembers(cut))
            result &= each->GetCut()->ResolveReferences(*this);
    m_cutIds.clear();

    // Ids stay unique and valid: new ids lie past the largest kept, and a cut read without an id,
    // with one an earlier cut took, or with one too large to leave room for the ids of new cuts
    // gets a fresh one. References were resolved above by the ids the file gave, so they stay.
    int largest = 0;
    for (const auto& [container, entry] : m_registry)
        if (IsKeptCutId(entry.cut->GetCut()->GetGUID()))
            largest = std::max(largest, entry.cut->GetCut()->GetGUID());
    m_nextCutId = largest + 1;
    std::set<int> taken;
    for (const CSharedPointerWContainer& cut : m_cuts) {
        for (const CSharedPointerWContainer& each : CutWithMembers(cut)) {
            CBaseCut* const base = each->GetCut();
            if (!IsKeptCutId(base->GetGUID()) || !taken.insert(base->GetGUID()).second) {
                base->CBaseCut::AssignNewGUID();
                taken.insert(base->GetGUID());
            }
            if (base->GetLayer() >= static_cast<int>(m_layers.size())) {
                base->SetLayer(1);
                result.AddWarning(Text(kCutLayerMoved, base->GetName(false)));
            }
        }
    }
    return result;
}

void CMirvexDoc::AdoptContents(CMirvexDoc& read)
{
    NoteChange();
    m_commands.Clear();
    m_selection.Clear();
    m_edited.clear();
    m_part->SetPart(read.IsPartUndefined() ? nullptr : read.GetPart()->Clone());
    m_cuts = std::move(read.m_cuts);
    m_registry = std::move(read.m_registry);
    read.m_cuts.clear();
    read.m_registry.clear();
    if (!IsPartUndefined())
        for (const auto& [container, entry] : m_registry)
            entry.cut->GetCut()->SetPart(m_part);
    m_layers = read.m_layers;
    m_currentLayer = 1;
    m_selectMode = true;
    m_nextCutId = read.m_nextCutId;
    m_cutIds.clear();
    UpdateTitle();
}
