#include "ui/application_main.h"

#include "calc/beam_state.h"
#include "ui/app.h"
#include "ui/main_window.h"
#include "ui/serviceability_window.h"
#include "ui/shell.h"

int runSrcbeam(int argc, char* argv[], const std::function<void(QWidget&)>& afterCreate)
{
    SrcbeamApplication app(argc, argv);
    srcbeam::TBeamState BeamState;

    TForm1 Form1(BeamState);
    TForm2 Form2(BeamState);
    Form1.setCrackAndDeflectionWindow(&Form2);
    WindowShell shell(&Form1, &Form2);
    if (afterCreate) {
        afterCreate(Form1);
    }

    Form1.show();
    return SrcbeamApplication::exec();
}
