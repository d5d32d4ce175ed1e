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
