/*
 * Plays the application for the tests from one shared CTestServices object. Tests set values and
 * answers on it, the code under test calls it through the service interfaces, and the methods log
 * each question or message before answering. ResetTestServices puts the same object back to its
 * defaults, so state carries over between tests unless one of them resets it.
 */
#include "support/testservices.h"

CTestServices& TestServices()
{
    static CTestServices services;
    return services;
}

CApplicationServices& TestApplicationServices()
{
    // The same object is passed for all four concerns, so a change made through TestServices shows
    // in each of them.
    static CApplicationServices services{TestServices(), TestServices(), TestServices(),
                                         TestServices()};
    return services;
}

std::string CTestCountFormat::Format(std::uint64_t count) const
{
    std::string digits = std::to_string(count);
    // Works from the right, so an insertion never shifts the positions still to come: with a
    // comma, 1234567 becomes 1234,567 and then 1,234,567. Three digits or fewer stay as they are.
    for (std::size_t end = digits.size(); end > 3; end -= 3)
        digits.insert(end - 3, m_separator);
    return digits;
}

void ResetTestServices()
{
    // Assigns into the existing object instead of replacing it, so references to it stay valid.
    // Logs, answers, callbacks and libraries are all cleared, and cut ids start again at 1.
    TestServices() = CTestServices();
}

void CTestServices::ReportResult(const CResultWMessages& result)
{
    ++reportCount;
    reportedResults.push_back(result);
    // Runs last, so the callback already finds this result in the record.
    if (onMessage) onMessage();
}

std::string CTestServices::GetMaterialName(int material) const
{
    // Looks up with find, since operator[] would add unknown materials and cannot be used in a
    // const method.
    const auto found = materialNames.find(material);
    return found == materialNames.end() ? std::string() : found->second;
}

bool CTestServices::ChooseMissingMaterial(int& material)
{
    ++missingMaterialQuestions;
    // Runs before the answer is read, so the callback can still set or clear it. Without an
    // answer, material is left untouched.
    if (whileAsking) whileAsking();
    if (!missingMaterialAnswer) return false;
    material = *missingMaterialAnswer;
    return true;
}

bool CTestServices::ChooseMissingDefaultTool(int /*material*/, std::string& toolID)
{
    ++missingToolQuestions;
    if (whileAsking) whileAsking();
    if (!missingToolAnswer) return false;
    toolID = *missingToolAnswer;
    return true;
}

void CTestServices::ShowError(const std::string& title, const std::string& instruction,
                              const std::string& content, const std::string& details)
{
    shownErrors.push_back({title, instruction, content, details});
    if (onMessage) onMessage();
}

void CTestServices::RegisterCut(const CSharedPointerWContainer& cut, bool add)
{
    // The log keeps every call, while the set keeps only the current state: adding a cut twice
    // gives two log entries but one member, and a single removal takes it out.
    registrations.emplace_back(cut.get(), add);
    if (add)
        registered.insert(cut.get());
    else
        registered.erase(cut.get());
}

bool CTestServices::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return registered.contains(cut.get());
}

bool CTestServices::DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants)
{
    // Only logs the request; no selection is changed here.
    deselections.emplace_back(cut.get(), withDescendants);
    return deselectAnswer;
}

void CTestServices::TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut)
{
    nodes.push_back(cut);
}

void CTestServices::ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept
{
    // node must point to an element of list, not to its end.
    list.erase(node);
}

ESaveChangesAnswer CTestServices::AskSaveChanges(const std::string& name)
{
    saveChangesQuestions.push_back(name);
    return saveChangesAnswer;
}

bool CTestServices::AskSavePath(std::filesystem::path& path)
{
    ++savePathQuestions;
    if (!savePathAnswer) return false;
    path = *savePathAnswer;
    return true;
}

std::unique_ptr<CBasePart> CTestServices::AskForPart(const CBasePart* /*current*/)
{
    ++partQuestions;
    // An unset factory gives null, which stands for Cancel; otherwise each question gets whatever
    // the factory makes, and the caller owns it.
    return partAnswer ? partAnswer() : nullptr;
}

void CTestServices::ShowInvalidCutTools(const std::vector<std::string>& cutNames)
{
    invalidToolLists.push_back(cutNames);
}

bool CTestServices::AskCutOrder(CCutList& order)
{
    ++cutOrderQuestions;
    if (!reverseCutOrder) return false;
    // Reverses the caller's list in place, so a test can tell an accepted order from a cancelled
    // one.
    order.reverse();
    return true;
}

bool CTestServices::AskMinimumCutArea(double& area)
{
    // Saved first, because area is overwritten below when there is an answer.
    offeredMinimumArea = area;
    if (!minimumAreaAnswer) return false;
    area = *minimumAreaAnswer;
    return true;
}

bool CTestServices::AskYesNo(const std::string& title, const std::string& instruction,
                             const std::string& content)
{
    yesNoQuestions.push_back({title, instruction, content, {}});
    if (onMessage) onMessage();
    return yesNoAnswer;
}

void CTestServices::ShowInformation(const std::string& title, const std::string& instruction,
                                    const std::string& content)
{
    // Unlike errors and warnings, this does not call onMessage.
    shownInformation.push_back({title, instruction, content, {}});
}

bool CTestServices::ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                                          const std::string& content)
{
    shownOptOutWarnings.push_back({title, instruction, content, {}});
    if (onMessage) onMessage();
    return optOutAnswer;
}
