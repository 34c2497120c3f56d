#include "app/shell/OmbrixDevEnvApplication.h"

JUCE_CREATE_APPLICATION_DEFINE (OmbrixDevEnvApplication)

// The program's roles are told apart by their first argument
// (RunProgramMain): the picture trial before any application is made.
int main (int argc, char* argv[])
{
    return RunProgramMain (argc, argv, &juce_CreateApplication);
}
