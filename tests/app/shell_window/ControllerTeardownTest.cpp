#include "app/shell/CMainInterface.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CommandIds.h"
#include "runtime/engine/OmbrixObjects.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "host/engine/SvgDrawableCache.h"
#include "runtime/engine/JavaEngine.h"
#include "support/TestSupport.h"

#include "web/catalog/ModulePropertiesStore.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

// The process's shared objects stay while any controller lives and go with
// the last one: the Java engine and the drawings parsed for the skins. The
// next controller makes them again.
TEST (ControllerTeardown, TheLastControllerTakesTheSharedObjectsWithIt)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    auto designer = std::make_unique<CMainInterface> ("", juce::StringArray());
    auto client = std::make_unique<CMainInterface> ("NON_DEBUG_CLIENT9", juce::StringArray { "NON_DEBUG_CLIENT9" });
    auto* cache = SvgDrawableCache::GetInstance (true);
    const juce::String drawing ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                "<rect width=\"4\" height=\"4\" fill=\"#336699\"/></svg>");
    ASSERT_NE (SvgDrawableCache::GetSharedDrawable (drawing.toRawUTF8(), (int) drawing.getNumBytesAsUTF8()), nullptr);

    designer.reset();
    EXPECT_EQ (SvgDrawableCache::GetInstance (false), cache);
    EXPECT_GE (cache->GetNumEntries(), 1);
    EXPECT_NE (JavaEngine::GetExistingInstance(), nullptr);

    client.reset();
    EXPECT_EQ (SvgDrawableCache::GetInstance (false), nullptr);
    EXPECT_EQ (JavaEngine::GetExistingInstance(), nullptr);

    CMainInterface next ("", juce::StringArray());
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return JavaEngine::GetExistingInstance() != nullptr; }, 30000));
    EXPECT_NE (SvgDrawableCache::GetSharedDrawable (drawing.toRawUTF8(), (int) drawing.getNumBytesAsUTF8()), nullptr);
}

// The designer's rack hands project files dropped on it to its controller,
// and its commands are the controller's; a rack that no controller holds any
// more (its controller going) forwards nothing.
TEST (ControllerTeardown, TheRackForwardsDropsAndCommandsOnlyWhileAControllerHoldsIt)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    CMainInterface designer ("", juce::StringArray());
    auto* rack = designer.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    const juce::StringArray project { "/tmp/dropped/Module.obxm" }, picture { "/tmp/dropped/knob.png" };
    EXPECT_TRUE (rack->isInterestedInFileDrag (project));
    EXPECT_FALSE (rack->isInterestedInFileDrag (picture));
    EXPECT_EQ (rack->getNextCommandTarget(), designer.getNextCommandTarget());

    OmbrixObjects record;
    CTrellaneCabinetManager orphan (&record, &designer, nullptr);
    EXPECT_FALSE (orphan.isInterestedInFileDrag (project));
    orphan.filesDropped (project, 10, 10);
    EXPECT_TRUE (designer.GetProjectPath().isEmpty());
    juce::Array<juce::CommandID> commands;
    orphan.getAllCommands (commands);
    EXPECT_TRUE (commands.isEmpty());
    EXPECT_EQ (orphan.getNextCommandTarget(), nullptr);
    juce::ApplicationCommandInfo info (CommandIds::fileNew);
    orphan.getCommandInfo (CommandIds::fileNew, info);
    EXPECT_TRUE (info.shortName.isEmpty());
    EXPECT_FALSE (orphan.perform (juce::ApplicationCommandTarget::InvocationInfo (CommandIds::fileNew)));
}

// A test client keeps the modules' own settings and writes them when it
// goes; the designer runs no module and holds none.
TEST (ControllerTeardown, ATestClientWritesTheModulesPropertiesAsItGoes)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    {
        CMainInterface designer ("", juce::StringArray());
        EXPECT_EQ (ModulePropertiesStore::GetInstance(), nullptr);
    }

    auto client = std::make_unique<CMainInterface> ("NON_DEBUG_CLIENT9", juce::StringArray { "NON_DEBUG_CLIENT9" });
    auto* store = ModulePropertiesStore::GetInstance();
    ASSERT_NE (store, nullptr);
    const auto file = ModulePropertiesStore::GetModulePropertiesFile();
    file.deleteFile();
    store->SetModuleProperty ("com.maker.Module", "last preset", "Warm pad");
    client.reset();
    EXPECT_EQ (ModulePropertiesStore::GetInstance(), nullptr);
    EXPECT_TRUE (file.loadFileAsString().contains ("Warm pad")) << file.getFullPathName();
}
