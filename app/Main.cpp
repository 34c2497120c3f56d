#include "app/shell/OmbrixDevEnvApplication.h"
#include "platform/PictureTrial.h"

#include <cstring>

JUCE_CREATE_APPLICATION_DEFINE (OmbrixDevEnvApplication)

// The program's roles are told apart by their first argument. A picture
// trial is the program's own child that opens pictures from outside: it
// starts no application, window, display connection or engine.
int main (int argc, char* argv[])
{
    if (argc > 1 && std::strcmp (argv[1], PictureTrial::childArgument) == 0)
        return PictureTrial::RunChild (argc, argv);
    PictureTrial::TurnOn();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
