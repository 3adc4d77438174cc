/*
 * Passes the command line on and returns runSrcbeam's result as exit code.
 */
#include "ui/application_main.h"

int main(int argc, char* argv[])
{
    return srcbeam::ui::runSrcbeam(argc, argv);
}
