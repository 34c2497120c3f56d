/*
 * Gives the shell tests their work folders, settings files opened with CMainInterface's own base
 * options, and a message manager that lives for the whole run.
 */
#pragma once

#include "app/shell/CMainInterface.h"
#include "support/LogCapture.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace ShellTest
{
    // A fresh folder below the test root.
    inline juce::File MakeFolder (const juce::String& name)
    {
        // A name already taken gets a number added, so two tests asking for the same name do not
        // share files.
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
        // The shutdown objects go first, as their destructors may still need the message manager.
        void TearDown() override { juce::DeletedAtShutdown::deleteAll(); juce::MessageManager::deleteInstance(); }
    };
}
