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
