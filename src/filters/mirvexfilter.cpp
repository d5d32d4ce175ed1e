#include "filters/mirvexfilter.h"

#include "core/dynamic.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "filters/importcontext.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

constexpr unsigned kDataUnusable = 426;
constexpr unsigned kFileUnusable = 427;
constexpr unsigned kDesignFiles = 522;
constexpr unsigned kNewerVersion = 524;
constexpr unsigned kNoCuts = 641;

// Links the cuts that refer to other cuts (by the ids the file gave them) among the cuts read;
// a reference that cannot be kept is named in messages.
void ResolveReferences(const CCutArray& cuts, CResultWMessages& messages)
{
    CCutArray all;
    for (const CSharedPointerWContainer& cut : cuts) {
        all.push_back(cut);
        cut->GetCut()->GetChildren(all, true);
    }
    CMirvexDoc scratch;
    for (const CSharedPointerWContainer& cut : all)
        if (cut->GetCut()->GetGUID() != 0)
            scratch.MapCutId(static_cast<std::uint32_t>(cut->GetCut()->GetGUID()), cut);
    for (const CSharedPointerWContainer& cut : all)
        messages &= cut->GetCut()->ResolveReferences(scratch);
    scratch.ClearCutIdMap();
}

}  // namespace

std::string CMirvexFilter::GetFilterString() const
{
    return GetResourceString(kDesignFiles);
}

EImportCode CMirvexFilter::Import(const std::filesystem::path& path, const CMagicBytes& magic,
                                  CCutArray& cuts, CResultWMessages& messages,
                                  CImportContext& context)
{
    // The tag is searched as 8-bit text that ends at the first zero byte, so a design saved as
    // 16-bit text is not taken for one.
    const auto* bytes = reinterpret_cast<const char*>(magic.data());  // NOLINT: bytes as text
    const std::string_view head(bytes, std::find(magic.begin(), magic.end(), 0) - magic.begin());
    if (head.find(PART_FILE::DESIGN_ROOT) == std::string_view::npos) return EImportCode::NotMine;

    CXmlMarkup markup;
    const CResultWMessages loaded = PART_FILE::LoadFile(path, markup);
    if (loaded.Failed()) {
        messages &= loaded;
        messages.AddError(kFileUnusable);
        return EImportCode::Unreadable;
    }
    return ReadExportedCuts(markup, cuts, true, messages, context) ? EImportCode::Handled
                                                                   : EImportCode::Unreadable;
}

bool CMirvexFilter::ReadExportedCuts(CXmlMarkup& markup, CCutArray& cuts, bool fromFile,
                                     CResultWMessages& messages, CImportContext& context) const
{
    const unsigned unusable = fromFile ? kFileUnusable : kDataUnusable;
    markup.ResetMainPosition();
    if (!markup.FindElement(PART_FILE::DESIGN_ROOT)) {
        messages.AddError(unusable);
    } else if (PART_FILE::PackFileVersion(markup.GetAttribute(XML_NAME::VERSION)) >
               PART_FILE::PackFileVersion(PART_FILE::ProgramFileVersion())) {
        messages.AddError(kNewerVersion);
        return false;
    }

    CCutArray read;
    int leftOut = 0;  // cuts read that hold nothing to keep, each named by a warning
    if (messages.Succeeded() && markup.EnterElement()) {
        int number = 0;
        while (messages.Succeeded() && markup.FindElement(CBaseCut::NEW_CUT_TAG)) {
            ++number;
            // A class that is not a cut kind creates nothing, exactly like an unknown one. Either
            // problem is named, and the damaged cut is left out: reading stops before it.
            const std::string cutClass = markup.GetAttribute(XML_NAME::CLASS);
            std::unique_ptr<CBaseCut> created = DYNAMIC::CreateObject<CBaseCut>(cutClass);
            if (created == nullptr) {
                messages.AddError(PART_FILE::UnknownCutMessage(cutClass));
                break;
            }
            const CSharedPointerWContainer cut(std::move(created));
            const CResultWMessages cutRead = cut->GetCut()->ReadXML(markup);
            messages &= cutRead;
            if (cutRead.Failed()) {
                messages.AddError(PART_FILE::UnreadableCutMessage(number, cutClass));
                break;
            }
            if (CBaseCutWithChildren::KeepReadCut(cut, messages))
                read.push_back(cut);
            else
                ++leftOut;
        }
        markup.LeaveElement();
    }

    bool discard = false;
    if (messages.Failed()) {
        if (read.empty()) {
            messages.AddError(unusable);
            discard = true;
        } else {
            discard = !context.AskContinueLoading();
        }
    } else if (read.empty() && leftOut == 0) {
        messages.AddWarning(kNoCuts);
    }
    if (discard || read.empty()) return !cuts.empty();

    ResolveReferences(read, messages);
    cuts.insert(cuts.end(), read.begin(), read.end());
    return true;
}
