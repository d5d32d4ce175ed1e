#include "core/heappolicy.h"
#include "core/memoryshortage.h"
#include "ui/app/startup.h"

int main(int argc, char* argv[])
{
    SetHeapPolicy();
    InstallMemoryShortageNote();
    return RunMirvex(argc, argv);
}
