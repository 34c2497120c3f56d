#pragma once

#include "app/shell/CMainInterface.h"
#include "app/services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace ShellTest
{
    // Writes the process log of one test into its own file.
    struct LogCapture
    {
        LogCapture()
            : file (TestSupport::GetTestRoot().getChildFile ("logs").getNonexistentChildFile ("capture", ".log")),
              logger (file)
        {
            InstallProcessLogger (&logger);
        }
        ~LogCapture() { InstallProcessLogger (nullptr); }

        juce::String Text() const { return file.loadFileAsString(); }

        juce::File file;
        TimeStampLogger logger;
    };

    // A fresh folder below the test root.
    inline juce::File MakeFolder (const juce::String& name)
    {
        auto folder = TestSupport::GetTestRoot().getChildFile ("work").getNonexistentChildFile (name, {});
        folder.createDirectory();
        return folder;
    }

    inline std::unique_ptr<juce::PropertiesFile> OpenFile (const juce::File& file)
    {
        return std::make_unique<juce::PropertiesFile> (file, CMainInterface::MakeBaseFileOptions());
    }

    // The framework's GUI parts (components, desktop) for the whole program.
    struct GuiEnvironment : public ::testing::Environment
    {
        void SetUp() override    { juce::MessageManager::getInstance(); }
        void TearDown() override { juce::DeletedAtShutdown::deleteAll(); juce::MessageManager::deleteInstance(); }
    };
}
