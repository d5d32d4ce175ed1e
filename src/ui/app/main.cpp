#include "core/heappolicy.h"
#include "ui/app/startup.h"

int main(int argc, char* argv[])
{
    SetHeapPolicy();
    return RunMirvex(argc, argv);
}
