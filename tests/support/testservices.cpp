#include "support/testservices.h"

CTestServices& TestServices()
{
    static CTestServices services;
    return services;
}

void ResetTestServices()
{
    TestServices() = CTestServices();
}

void CTestServices::ReportResult(const CResultWMessages& /*result*/)
{
    ++reportCount;
}

std::string CTestServices::GetMaterialName(int material) const
{
    const auto found = materialNames.find(material);
    return found == materialNames.end() ? std::string() : found->second;
}

bool CTestServices::ChooseMissingMaterial(int& material)
{
    ++missingMaterialQuestions;
    if (!missingMaterialAnswer) return false;
    material = *missingMaterialAnswer;
    return true;
}

bool CTestServices::ChooseMissingDefaultTool(int /*material*/, std::string& toolID)
{
    ++missingToolQuestions;
    if (!missingToolAnswer) return false;
    toolID = *missingToolAnswer;
    return true;
}

void CTestServices::ShowError(const std::string& title, const std::string& instruction,
                              const std::string& content)
{
    shownErrors.push_back({title, instruction, content});
}

void CTestServices::RegisterCut(const CSharedPointerWContainer& cut, bool add)
{
    registrations.emplace_back(cut.get(), add);
}

bool CTestServices::DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants)
{
    deselections.emplace_back(cut.get(), withDescendants);
    return deselectAnswer;
}
