/*
 * Puts in-memory doubles in place of the services and prompts the dialogs talk to, and operates
 * JUCE controls as a user would. The fixture owns both doubles, loads the English texts and gives
 * each test a folder named after it. A test presets answers and values, acts through Press,
 * PressReturn or TypeKeys, and then reads what was recorded. PressReturn and TypeKeys run the
 * message loop until a listener has heard the input, because a text field tells its listeners
 * later and not within the call. Controls are found by component name among direct children.
 */
#pragma once

#include "designer/controls/CDesignerPrompts.h"
#include "host/GuiTestKit.h"
#include "platform/TranslationTable.h"
#include "CRecordingGlobalsServer.h"
#include "support/TestSupport.h"

#include <vector>

// What the dialogs' tests share: services that keep the values the dialogs
// read and write, prompts that answer from a script, and the English texts.
namespace DialogsTests
{
    class TDialogServices : public CRecordingGlobalsServer
    {
    public:
        // Folders and files.
        juce::String projects, lastJar, lastResources, lastImages, jdk;
        // SetUp points this at an existing folder inside the test's own folder; the other folders
        // start empty.
        juce::String GetLastProjectsFolder() override { return projects; }
        juce::String GetLastJarFilesFolder() override { return lastJar; }
        // The setters of the last used folders log just their name in the inherited call list,
        // while the settings setters below log name and value in writes.
        void SetLastJarFilesFolder (const juce::String& f) override { calls.add ("SetLastJarFilesFolder"); lastJar = f; }
        juce::String GetLastExtraResourcesFolder() override { return lastResources; }
        void SetLastExtraResourcesFolder (const juce::String& f) override { calls.add ("SetLastExtraResourcesFolder"); lastResources = f; }
        juce::String GetLastImagesFolder() override { return lastImages; }
        juce::String GetJdkFolder() override { return jdk; }
        void SetJdkFolder (const juce::String& f) override { writes.add ("jdk=" + f); jdk = f; }

        // The folders page.
        float opacity = 1.0f;
        bool backup = true, autoUpdate = false;
        int compression = 0;
        float GetSelectionRectOpacity() override { return opacity; }
        void SetSelectionRectOpacity (float o) override { writes.add ("opacity=" + juce::String (o)); opacity = o; }
        bool GetBackupFilesWhenSaving() override { return backup; }
        void SetBackupFilesWhenSaving (bool b) override { writes.add ("backup=" + juce::String ((int) b)); backup = b; }
        bool GetAutoUpdateApp() override { return autoUpdate; }
        void SetAutoUpdateApp (bool b) override { writes.add ("autoUpdate=" + juce::String ((int) b)); autoUpdate = b; }
        int GetCompressionLevel() override { return compression; }
        void SetCompressionLevel (int level) override { writes.add ("compression=" + juce::String (level)); compression = level; }
        // An action without a value is logged as a bare word. Its place in the list shows whether
        // it came before or after the values written around it.
        void ConstrainMainWindow() override { writes.add ("constrain"); }

        // The code editor page.
        juce::Font font { juce::Font::getDefaultMonospacedFontName(), 13.5f, juce::Font::plain };
        bool tabs = true, autoComplete = false, warnings = true;
        // conversions counts how often a change of the tabs setting asked for the source to be
        // converted.
        int tabSize = 3, debuggerPort = 0, conversions = 0;
        juce::Font GetCodeEditorFont() override { return font; }
        // Just the log changes here: the stored font keeps its typeface, so GetCodeEditorFont
        // still returns the old one. The height setter below does update the font.
        void SetCodeEditorTypeface (const juce::String& name) override { writes.add ("typeface=" + name); }
        void SetCodeEditorFontHeight (float h) override { writes.add ("height=" + juce::String (h)); font.setHeight (h); }
        bool GetCodeEditorUsesTabs() override { return tabs; }
        void SetCodeEditorUsesTabs (bool t, bool convert) override
        {
            writes.add ("tabs=" + juce::String ((int) t));
            // The source is converted once for a real change only.
            if (convert && t != tabs)
                ++conversions;
            // Assigned last, because the test above needs the old value. Starting from true, a
            // call with (false, true) counts one conversion and the same call again counts none.
            tabs = t;
        }
        int GetCodeEditorTabSize() override { return tabSize; }
        // A new tab size re-indents the source in the editor.
        void SetCodeEditorTabSize (int s, bool convert) override
        {
            writes.add ("tabSize=" + juce::String (s) + (convert ? "" : " without converting"));
            tabSize = s;
        }
        bool GetAutoComplete() override { return autoComplete; }
        void SetAutoComplete (bool on) override { writes.add ("autoComplete=" + juce::String ((int) on)); autoComplete = on; }
        bool GetShowCompilerWarnings() override { return warnings; }
        void SetShowCompilerWarnings (bool on) override { writes.add ("warnings=" + juce::String ((int) on)); warnings = on; }
        int GetDebuggerPort() override { return debuggerPort; }

        // The tempo.
        double tempo = 120.0;
        juce::Array<double> tempoCalls;
        // Each call is added, even with an unchanged value, so tests can count the calls and not
        // just read the last tempo.
        void SetTempo (double bpm) override { tempoCalls.add (bpm); tempo = bpm; }
        double GetTempo() override { return tempo; }

        // Not owned. It is null unless a test points it at a device manager, which must then
        // outlive the dialog that uses it.
        juce::AudioDeviceManager* deviceManager = nullptr;
        juce::AudioDeviceManager* GetAudioDeviceManager() override { return deviceManager; }

        // Every value the pages wrote, as "what=value".
        juce::StringArray writes;
    };

    // Answers at once from fields the test sets beforehand, so no real chooser or message window
    // can hold up a test. Questions, information titles and folder titles are recorded; warnings
    // are dropped, and a colour request calls neither of its callbacks.
    class TDialogPrompts : public CDesignerPrompts
    {
    public:
        juce::StringArray questions, informations;
        // The answer to every question until a test sets it to false.
        bool yes = true;
        juce::File fileAnswer, folderAnswer;
        juce::Array<juce::File> files;
        // The folder the latest file chooser was asked to start in, shared by the single and the
        // multiple file prompt. ChooseFolder leaves it alone and records its title instead.
        juce::File lastStart;

        bool AskYesNo (const juce::String& title, const juce::String& message) override
        {
            questions.add (title + ": " + message);
            return yes;
        }
        void ShowWarning (const juce::String&, const juce::String&) override {}
        void ShowInformation (const juce::String& title, const juce::String&) override { informations.add (title); }
        // 0 is what a JUCE menu returns when it is dismissed without a choice.
        int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
        void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                           std::function<void (juce::Colour)>) override {}
        juce::File ChooseFileToOpen (const juce::String&, const juce::File& start, const juce::String&) override
        {
            lastStart = start;
            return fileAnswer;
        }
        juce::Array<juce::File> ChooseFilesToOpen (const juce::String&, const juce::File& start, const juce::String&) override
        {
            lastStart = start;
            return files;
        }
        juce::File ChooseFolder (const juce::String& title, const juce::File&) override
        {
            folderTitles.add (title);
            return folderAnswer;
        }
        juce::StringArray folderTitles;
    };

    // The English texts for the test's lifetime.
    class DialogsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Kept so that TearDown can put back the table that was current before the test.
            previous = TranslationTable::GetCurrent();
            const auto english = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("english.tqs");
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (english.loadFileAsString()));
            folder = TestSupport::GetTestRoot().getChildFile ("dialogs")
                         .getChildFile (::testing::UnitTest::GetInstance()->current_test_info()->name());
            // Removes what an interrupted earlier run may have left, so each test starts with an
            // empty folder.
            folder.deleteRecursively();
            folder.createDirectory();
            services.projects = folder.getChildFile ("projects").getFullPathName();
            juce::File (services.projects).createDirectory();
        }
        void TearDown() override
        {
            // The order matters: windows still open are told to close, the loop runs for 50 ms on
            // a condition that is never true so that their closing is delivered, and then the
            // texts and files they may still use are taken away.
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            TestSupport::PumpUntil ([] { return false; }, 50);
            TranslationTable::SetCurrent (previous);
            folder.deleteRecursively();
        }

        // Creates missing parent folders too, so a path such as "art/panel.png" works in an empty
        // test folder. An existing file of that name is replaced.
        juce::File Write (const juce::String& relative, const juce::MemoryBlock& bytes)
        {
            auto file = folder.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            // An empty block would delete the file instead.
            if (bytes.isEmpty())
                file.deleteFile(), file.create();
            else
                file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }
        // The size counts UTF-8 bytes without the terminating zero, so "png" gives a file of three
        // bytes.
        juce::File WriteText (const juce::String& relative, const juce::String& text)
        {
            return Write (relative, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        }

        void Shoot (juce::Component* window, const char* fileName)
        {
            ASSERT_NE (window, nullptr);
            // The condition is never true, so this simply gives the window 150 ms of message loop
            // to finish painting before the picture is taken.
            TestSupport::PumpUntil ([] { return false; }, 150);
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), fileName, GuiTestKit::Snapshot (*window));
        }

        std::shared_ptr<const TranslationTable> previous;
        juce::File folder;
        TDialogServices services;
        TDialogPrompts prompts;
        // Declared after the prompts it refers to, so it is constructed after them and destroyed
        // before them.
        ScopedDesignerPrompts installed { prompts };
    };

    // Searches one level deep, ignores visibility and returns the first match, or null if there is
    // none. With equal names the later child cannot be reached this way.
    inline juce::Component* FindChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    // Null stands for two cases: no child has this name, or it has one of another type.
    template <typename T>
    T* Child (juce::Component& parent, const juce::String& name)
    {
        return dynamic_cast<T*> (FindChild (parent, name));
    }

    // One child of a dialog or page: its component name, its place, its
    // text's key (none for fields, sliders and lists) and, where given, the
    // English text that key must show.
    struct TControlRow
    {
        const char* name;
        juce::Rectangle<int> bounds;
        const char* textKey;
        const char* english = nullptr;
    };

    // The component's children are these controls, in this order.
    inline void ExpectControlsInOrder (juce::Component& parent, const std::vector<TControlRow>& rows)
    {
        // Guards the indexing below. A failed ASSERT leaves this helper but not the calling test,
        // which goes on with its next statement.
        ASSERT_EQ (parent.getNumChildComponents(), (int) rows.size());
        for (int i = 0; i < (int) rows.size(); ++i)
        {
            const auto& row = rows[(size_t) i];
            auto* child = parent.getChildComponent (i);
            // A wrong name ends the comparison, since after one missing or extra control every
            // later row would be compared with the wrong child.
            ASSERT_EQ (child->getName(), row.name) << i;
            EXPECT_EQ (child->getBounds(), row.bounds) << row.name;
            if (row.textKey == nullptr)
                continue;
            // Two separate checks follow: the table must give the expected English for the key,
            // and the control must show what the table gives. Children that are neither labels nor
            // buttons get just the first.
            const auto text = Translate (row.textKey);
            if (row.english != nullptr)
            {
                // The row's text is read explicitly as UTF-8, because a JUCE string made from a
                // plain char pointer expects ASCII.
                EXPECT_EQ (text, juce::String (juce::CharPointer_UTF8 (row.english))) << row.textKey;
            }
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                EXPECT_EQ (label->getText(), text) << row.name;
            }
            else if (auto* button = dynamic_cast<juce::Button*> (child))
            {
                EXPECT_EQ (button->getButtonText(), text) << row.name;
            }
        }
    }

    // Every label of the component as the dialogs make them: a plain
    // 15-point "Regular" face, centred left, not editable, with black text on
    // a clear ground for its editor.
    inline void ExpectDialogLabels (juce::Component& parent)
    {
        // Looks at direct children alone; a component without labels passes.
        for (auto* child : parent.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                EXPECT_EQ (label->getFont().getHeight(), 15.0f) << label->getName();
                EXPECT_EQ (label->getFont().getTypefaceStyle(), "Regular") << label->getName();
                EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft) << label->getName();
                EXPECT_FALSE (label->isEditable()) << label->getName();
                EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), juce::Colour (0xff000000)) << label->getName();
                EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00000000)) << label->getName();
            }
    }

    // Return in the field as the keyboard gives it, once the field's
    // listeners have heard it (the field tells them from the message loop).
    inline void PressReturn (juce::TextEditor& field)
    {
        // The probe listens beside the field's real listeners. Its count shows when the key, which
        // the field handles later in the message loop, has been passed on.
        struct Probe : juce::TextEditor::Listener
        {
            int heard = 0;
            void textEditorReturnKeyPressed (juce::TextEditor&) override { ++heard; }
        } probe;
        field.addListener (&probe);
        field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return probe.heard > 0; }, 5000));
        // The probe is a local object, so it must be taken off the field before this function
        // returns.
        field.removeListener (&probe);
    }

    // Types the text key by key, each key heard by the field's listeners
    // before the next (a key the field refuses is heard too, as typed keys are).
    inline void TypeKeys (juce::TextEditor& field, const juce::String& text)
    {
        struct Probe : juce::TextEditor::Listener
        {
            int heard = 0;
            void textEditorTextChanged (juce::TextEditor&) override { ++heard; }
        } probe;
        field.addListener (&probe);
        for (auto c : text)
        {
            // The count is taken anew for each character, and the wait ends when it has grown. For
            // "12" it goes from 0 to 1 before the second key is sent.
            const int heard = probe.heard;
            field.insertTextAtCaret (juce::String::charToString (c));
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return probe.heard > heard; }, 5000));
        }
        field.removeListener (&probe);
    }

    // A click in the middle of a component on the screen, as the mouse gives it.
    inline void Press (juce::Component* c)
    {
        // A missing or hidden control is reported as a failure here and not clicked. Since ASSERT
        // leaves only this helper, the calling test carries on without the click.
        ASSERT_NE (c, nullptr);
        ASSERT_TRUE (c->isShowing()) << c->getName();
        GuiTestKit::Click (*c, c->getLocalBounds().getCentre());
    }
}
