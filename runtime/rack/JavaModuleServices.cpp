#include "runtime/rack/JavaModuleServices.h"

namespace
{
JavaModuleServices defaultServices;
std::atomic<JavaModuleServices*> installed { nullptr };
}

void JavaModuleServices::Install (JavaModuleServices* services) noexcept
{
    installed = services;
}

JavaModuleServices& JavaModuleServices::Get() noexcept
{
    auto* services = installed.load();
    return services != nullptr ? *services : defaultServices;
}

juce::File JavaModuleServices::ChooseFileToOpen (const juce::String& title, const juce::File& folder,
                                                 const juce::String& patterns)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    juce::FileChooser chooser (title, folder, patterns);
    if (chooser.browseForFileToOpen())
        return chooser.getResult();
#endif
    return {};
}

juce::File JavaModuleServices::ChooseFileToSave (const juce::String& title, const juce::File& initialFile,
                                                 const juce::String& patterns)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    juce::FileChooser chooser (title, initialFile, patterns);
    if (chooser.browseForFileToSave (false))
        return chooser.getResult();
#endif
    return {};
}
