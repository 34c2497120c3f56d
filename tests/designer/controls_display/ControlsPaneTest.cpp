#include "PanelFixture.h"
#include "platform/TranslationTable.h"
#include "services/CEmptyGlobalsServer.h"
#include "designer/controls/CControlsPane.h"

// The palette: its rows, their ids, the control-set heading and rows, and the
// set rows' menu.
namespace ControlsPaneTests
{
    class TPaletteServices : public CEmptyGlobalsServer
    {
    public:
        std::map<juce::String, juce::String> sets;   // id text -> name
        juce::StringArray calls;

        bool ControlSetExists (const juce::Uuid& id) override { return sets.count (id.toString()) > 0; }
        juce::String GetControlSetName (const juce::Uuid& id) override
        {
            auto found = sets.find (id.toString());
            return found != sets.end() ? found->second : juce::String();
        }
        void RenameControlSet (const juce::Uuid& id, const juce::String& name) override { calls.add ("rename " + sets[id.toString()] + " " + name); }
        void DeleteControlSet (const juce::Uuid& id) override { calls.add ("delete " + sets[id.toString()]); }
    };

    // Answers the delete question as told and keeps what it was asked.
    class TDeletePrompts : public TTestPrompts
    {
    public:
        bool answer = false;
        juce::StringArray questions;
        bool AskYesNo (const juce::String& title, const juce::String& message) override
        {
            questions.add (title + "|" + message);
            return answer;
        }
    };
}

using namespace ControlsPaneTests;

TEST (ControlsPane, TwentyFiveRowsTheSetHeadingAndTheSetMenu)
{
    juce::MessageManager::getInstance();
    TPaletteServices services;
    CControlsPane pane (&services);
    pane.setBounds (0, 0, 200, 700);
    auto& list = pane.GetList();
    EXPECT_EQ (list.getName(), "ControlsList");

    const int types[] = { 27, 24, 3, 19, 35, 21, 26, 33, 23, 1, 18, 31, 9, 10, 7, 8, 29, 30, 32, 28, 2, 22, 25, 4, 12 };
    ASSERT_EQ (list.GetModel()->getNumRows(), 25);
    for (int row = 0; row < 25; ++row)
    {
        EXPECT_EQ (pane.GetControlTypeIndex (list.GetItemId (row)), types[row]) << row;
        EXPECT_TRUE (list.GetItemText (row).isNotEmpty());
    }
    EXPECT_EQ (list.GetItemText (9), Translate ("knob"));
    EXPECT_EQ (pane.GetControlTypeIndex (juce::Uuid()), 0);

    // The first set brings the heading; the next only its own row.
    juce::Uuid a, b;
    services.sets[a.toString()] = "Drums";
    services.sets[b.toString()] = "Filters";
    pane.AddControlSet (a, "Drums");
    pane.AddControlSet (b, "Filters");
    pane.AddControlSet (juce::Uuid::null(), "nothing");
    ASSERT_EQ (list.GetModel()->getNumRows(), 28);
    EXPECT_TRUE (list.GetItemId (25).isNull());
    EXPECT_EQ (list.GetItemText (25), Translate ("Control.Sets"));
    EXPECT_EQ (list.GetItemText (27), "Filters");

    // The set's menu renames through the name seam and deletes on yes only.
    int answer = 1;
    list.showMenu = [&answer] (juce::PopupMenu& menu)
    {
        EXPECT_EQ (menu.getNumItems(), 2);
        return answer;
    };
    list.askNewName = [] (const juce::String& current, auto answer) { answer (current + " 2"); };
    list.ShowControlSetMenu (a);
    EXPECT_EQ (services.calls, juce::StringArray ({ "rename Drums Drums 2" }));
    list.askNewName = [] (const juce::String&, auto answer) { answer ({}); };
    list.ShowControlSetMenu (a);
    EXPECT_EQ (services.calls.size(), 1);

    // Delete asks first, with the set's name, and deletes on yes only.
    TDeletePrompts prompts;
    ScopedDesignerPrompts installed { prompts };
    answer = 2;
    list.ShowControlSetMenu (b);
    EXPECT_EQ (services.calls.size(), 1);
    EXPECT_EQ (prompts.questions.joinIntoString ("/"),
               Translate ("delete control set.title") + "|"
                   + Translate ("delete control set.body").replace ("%CONTROL_SET_NAME%", "Filters"));
    prompts.answer = true;
    list.ShowControlSetMenu (b);
    EXPECT_EQ (services.calls[1], "delete Filters");

    // A row that is no set, and the heading, offer no menu.
    int menus = 0;
    list.showMenu = [&menus] (juce::PopupMenu&) { ++menus; return 0; };
    list.ShowControlSetMenu (list.GetItemId (9));
    EXPECT_EQ (menus, 0);

    pane.RemoveControlSet (b);
    EXPECT_EQ (list.GetModel()->getNumRows(), 27);
}
