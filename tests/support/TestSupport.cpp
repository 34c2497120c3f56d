#include "support/TestSupport.h"

namespace TestSupport
{
    juce::File& TestRootStorage()
    {
        static juce::File root;
        return root;
    }

    juce::File GetTestRoot() { return TestRootStorage(); }

    static bool& DisplayRequiredFlag()
    {
        static bool required = false;
        return required;
    }

    bool RequireDisplay() { return DisplayRequiredFlag() = true; }
    bool IsDisplayRequired() { return DisplayRequiredFlag(); }

    bool PumpUntil (std::function<bool()> condition, int timeoutMs)
    {
        auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
                mm->runDispatchLoopUntil (10);
            else
                juce::Thread::sleep (10);
        }
        return true;
    }

    juce::File GetBuiltCommonData()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("common");
    }

bool WriteScreenshot (const juce::File& folder, const juce::String& fileName, const juce::Image& image)
{
    folder.createDirectory();
    auto file = folder.getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
}
