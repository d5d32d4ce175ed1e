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
