#include "ui/application_main.h"

int main(int argc, char* argv[])
{
    return runSrcbeam(argc, argv);
}
