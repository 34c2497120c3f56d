// Cables in the test rack as an author draws them: the built-in test-signal
// module beside a module whose jacks were made as generated code makes them
// (mouse notifications switched off), in a rack shown on the X server,
// patched with mouse events through the rack's window.

#include "designer/module/CTestSignalsModule.h"
#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "support/TestSupport.h"
#include "support/engine/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
const char* authorClass = "authorjacks/AuthorModule";

// The rack that writes down the texts of the menus it is asked to show, and
// answers each with the prepared choice (0: dismissed).
class MenuRecordingRack : public CabinetMgr
{
public:
    using CabinetMgr::CabinetMgr;
    int ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int>, juce::Component*) override
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                items.add (it.getItem().text);
        menus.add (items.joinIntoString ("|"));
        return std::exchange (nextChoice, 0);
    }
    juce::StringArray menus;
    int nextChoice = 0;
};

class TestSignalsCables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (engine.initialized);
        rack = std::make_unique<MenuRecordingRack> (&objects);
        rack->rackServices = rack.get();
        rack->setBounds (40, 40, 900, 500);
        rack->addToDesktop (0);
        rack->setVisible (true);
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return rack->isShowing() && rack->getPeer() != nullptr; }, 5000));
        auto* cabinet = rack->AddCabinet (-1, false);
        ASSERT_NE (cabinet, nullptr);

        auto made = CTestSignalsModule::MakeForTestMode (&objects, nullptr);
        ASSERT_NE (made, nullptr);
        signals = dynamic_cast<CTestSignalsModule*> (made.get());
        cabinet->AddModule (made.release(), 0, true);

        author = new Module (&objects);
        author->setSize (172, 360);
        author->SetModuleUUIDFromString ("0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c");
        juce::String failure;
        authorJava = ControlsDisplaySupport::LoadJavaModule (engine, objects, *author, authorClass, failure);
        ASSERT_NE (authorJava, nullptr) << failure;
        cabinet->AddModule (author, 400, true);
        TestSupport::PumpUntil ([] { return false; }, 100);
        TakeNotes();
    }

    void TearDown() override
    {
        if (authorJava != nullptr)
            engine.ReleaseModuleObject (authorClass, authorJava);
        rack.reset();
    }

    OmbrixMultiJack* Platter (Module& module, const char* name)
    {
        return dynamic_cast<OmbrixMultiJack*> (module.FindComponentByName (name));
    }

    juce::String TakeNotes() { return ControlsDisplaySupport::CallString (engine, authorJava, "TakeNotes"); }

    // ---- The mouse, as the rack's window receives it from the X server.
    // Each press is stamped a second after the one before, as a user's
    // separate gestures are: two gestures on one jack never make a double
    // click, however fast the machine runs them.
    void Send (juce::Point<int> at, juce::ModifierKeys mods)
    {
        if (mods.isAnyMouseButtonDown() && ! buttonDown)
            clock += 1000;
        buttonDown = mods.isAnyMouseButtonDown();
        rack->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis() + clock);
    }
    juce::int64 clock = 0;
    bool buttonDown = false;

    juce::Point<int> CentreOf (juce::Component& c) { return rack->getLocalPoint (&c, c.getLocalBounds().getCentre()); }

    void Drag (juce::Component& from, juce::Component& to)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        const auto a = CentreOf (from), b = CentreOf (to);
        Send (a, {});
        Send (a, left);
        for (int step = 1; step <= 6; ++step)
            Send (a + (b - a) * step / 6, left);
        Send (b, {});
        Send (b + juce::Point<int> (5, 30), {});
    }

    void Click (juce::Component& c, juce::ModifierKeys keys, juce::ModifierKeys button)
    {
        juce::ModifierKeys::currentModifiers = keys;
        const auto at = CentreOf (c);
        Send (at, keys);
        Send (at, keys.withFlags (button.getRawFlags()));
        Send (at, keys);
    }

    void ReleaseCtrl()
    {
        juce::ModifierKeys::currentModifiers = {};
        rack->getPeer()->handleModifierKeysChange();
    }

    // Whether a cable joins a sub-jack of each platter.
    bool Joined (OmbrixMultiJack* a, OmbrixMultiJack* b)
    {
        for (auto* cable : rack->GetCableMgr()->GetCables())
        {
            auto* one = cable->GetJack1() != nullptr ? cable->GetJack1()->GetMultiJack() : nullptr;
            auto* two = cable->GetJack2() != nullptr ? cable->GetJack2()->GetMultiJack() : nullptr;
            if ((one == a && two == b) || (one == b && two == a))
                return true;
        }
        return false;
    }

    juce::String IdOfCableOn (OmbrixMultiJack* platter)
    {
        auto* jack = platter->GetFirstConnectedJack();
        return jack != nullptr ? juce::String (jack->GetCableID()) : "none";
    }

    // The root mean square of the left output of a block the test signal plays.
    double LeftLevel()
    {
        const int count = 4800;
        juce::AudioBuffer<float> buffer (2, count);
        buffer.clear();
        juce::MidiBuffer noMidi;
        signals->ProcessBlock (count, buffer.getWritePointer (0), buffer.getWritePointer (1), noMidi);
        return buffer.getRMSLevel (0, count / 2, count / 2);
    }

    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    JavaEngine& engine = EngineTestSupport::Engine();
    OmbrixObjects objects;
    std::unique_ptr<MenuRecordingRack> rack;
    CTestSignalsModule* signals = nullptr;
    Module* author = nullptr;
    jobject authorJava = nullptr;
};
} // namespace

// Every gesture of a user, on the test-signal module's jacks and on jacks an
// author placed with their notifications off: each makes a cable that stays,
// the module hears its jacks with the cable's ID, and the sound goes through.
TEST_F (TestSignalsCables, CablesDrawnByTheMouseConnectAndStay)
{
    auto* toHostLeft = Platter (*signals, "Left Output To Host");
    auto* toHostRight = Platter (*signals, "Right Output To Host");
    auto* signalOut = Platter (*signals, "Test Signal Left Output");
    auto* input = Platter (*author, "inputJack");
    auto* output = Platter (*author, "outputJack");
    for (auto* platter : { toHostLeft, toHostRight, signalOut, input, output })
    {
        ASSERT_NE (platter, nullptr);
        ASSERT_EQ (platter->GetNumJacks(), 1);
        EXPECT_TRUE (platter->isShowing());
    }
    EXPECT_EQ (output->getBounds(), juce::Rectangle<int> (40, 200, 37, 37));
    auto& layer = *rack->GetCableMgr();
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    // The test signal straight to the host: its level with nothing between.
    Drag (*signalOut, *toHostLeft);
    ASSERT_TRUE (Joined (signalOut, toHostLeft));
    const double direct = LeftLevel();
    EXPECT_GT (direct, 0.01);
    // Picked up at the host's end and dropped on empty panel: gone.
    Drag (*toHostLeft, *signals);
    EXPECT_TRUE (layer.GetCables().isEmpty());
    EXPECT_LT (LeftLevel(), 1.0e-6);

    struct TRow
    {
        const char* what;
        std::function<void()> gesture;
        OmbrixMultiJack* from;
        OmbrixMultiJack* to;
        const char* authorJack;      // the author's jack that hears of it, or null
    };
    const std::vector<TRow> rows {
        { "drag from TEST SIGNAL OUT to the author's input", [&] { Drag (*signalOut, *input); }, signalOut, input, "inputJack" },
        { "drag from the author's output to TO HOST", [&] { Drag (*output, *toHostLeft); }, output, toHostLeft, "outputJack" },
        { "Ctrl-click the author's output, then TO HOST right",
          [&] { Click (*output, ctrl, left); Click (*toHostRight, ctrl, left); ReleaseCtrl(); }, output, toHostRight, nullptr },
    };
    int cables = 0;
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.gesture();
        ++cables;
        ASSERT_EQ (layer.GetCables().size(), cables);
        EXPECT_TRUE (Joined (row.from, row.to));
        EXPECT_FALSE (layer.IsClickToConnectActive());
        EXPECT_FALSE (row.from->IsOpen() || row.to->IsOpen());
        // The cable stays: nothing takes it away later.
        TestSupport::PumpUntil ([] { return false; }, 300);
        EXPECT_EQ (layer.GetCables().size(), cables);
        EXPECT_TRUE (Joined (row.from, row.to));
        if (row.authorJack != nullptr)
        {
            auto* platter = Module::OwnerOf (*row.from) == author ? row.from : row.to;
            EXPECT_EQ (TakeNotes(), juce::String (row.authorJack) + " Jack_Connected " + IdOfCableOn (platter) + ";");
        }
    }
    // The output already had a cable: the second one is news only of itself.
    EXPECT_EQ (TakeNotes(), "outputJack Jack_Connected " + juce::String (output->GetJack (1)->GetCableID()) + ";");
    EXPECT_GE (output->GetNumJacks(), 3);
    EXPECT_TRUE (rack->menus.isEmpty()) << rack->menus.joinIntoString ("\n");

    // The sound goes through the author's module at half its level.
    EXPECT_NEAR (LeftLevel(), 0.5 * direct, 0.05 * 0.5 * direct);

    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "test-rack-cables.png",
                                  rack->createComponentSnapshot (rack->getLocalBounds()));

    // A right click opens the jack's own menu, not the module's; its
    // "Disconnect Cables" takes out the author's input cable, and only then
    // does the module hear the input has none left.
    rack->nextChoice = OmbrixMultiJack::menuDisconnect;
    Click (*input, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (rack->menus.size(), 1);
    EXPECT_TRUE (rack->menus[0].startsWith ("Set Cable Color|Disconnect Cables|Assign To Mono Bus")) << rack->menus[0];
    EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Disconnect Cables");
    EXPECT_EQ (layer.GetCables().size(), 2);
    EXPECT_FALSE (Joined (signalOut, input));
    EXPECT_EQ (TakeNotes(), "inputJack Jack_Disconnected 0;");
    EXPECT_LT (LeftLevel(), 1.0e-6);
}
