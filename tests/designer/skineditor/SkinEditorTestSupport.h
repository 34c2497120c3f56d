/*
 * Supplies the surroundings a SkinEditor needs in a test: prompts that answer from preset values,
 * a server that keeps skin lists in memory, a listener that records saves, and temporary folders.
 * They are linked through the save: the editor tells TSavedSkins, which passes the file to
 * TSkinServer, whose lookups can then find the skin when the same name is saved again. The free
 * functions read the property panel back in the order a user sees it.
 */
#pragma once

#include "designer/controls/CDesignerPrompts.h"
#include "designer/skineditor/SkinEditor.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "support/TestSupport.h"
#include "CRecordingGlobalsServer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <deque>

//==============================================================================
// Answers the editor's questions from queues and records what it asked.
class TSkinPrompts : public CDesignerPrompts
{
public:
    std::deque<int> yesNoCancelAnswers;   // 1 Yes, 2 No, 0 Cancel; empty: Cancel
    // Stays as set for later questions, unlike the queued answers above, which are used up one by
    // one.
    bool yesNoAnswer = true;
    juce::StringArray asked, informed, warned;   // "title|message"
    juce::File fileAnswer;
    int fileQuestions = 0, menuAnswer = 0;
    juce::StringArray menuItems;

    bool AskYesNo (const juce::String& t, const juce::String& m) override { asked.add (t + "|" + m); return yesNoAnswer; }
    int AskYesNoCancel (const juce::String& t, const juce::String& m) override
    {
        asked.add (t + "|" + m);
        // Queued answers are given in order. With 2 and 1 queued, the first question gets 2, the
        // second 1 and a third 0, which is Cancel.
        if (yesNoCancelAnswers.empty())
            return 0;
        const int answer = yesNoCancelAnswers.front();
        yesNoCancelAnswers.pop_front();
        return answer;
    }
    void ShowInformation (const juce::String& t, const juce::String& m) override { informed.add (t + "|" + m); }
    void ShowWarning (const juce::String& t, const juce::String& m) override { warned.add (t + "|" + m); }
    int ShowMenu (const juce::PopupMenu& menu, juce::Component*) override
    {
        menuItems.clear();
        // The iterator stands before the first item until next() is called. It does not enter
        // submenus, so just the top level is recorded, in the form "3 Delete" for an item with id
        // 3.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            menuItems.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
        return menuAnswer;
    }
    // Neither callback is ever run, so to the editor it looks as if no colour has been picked yet.
    void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                       std::function<void (juce::Colour)>) override {}
    juce::StringArray chooserQuestions;   // "title|start folder|patterns"
    juce::File ChooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& patterns) override
    {
        ++fileQuestions;
        chooserQuestions.add (title + "|" + start.getFullPathName() + "|" + patterns);
        // A default File has an empty path, which is also what a cancelled JUCE file chooser
        // returns.
        return fileAnswer;
    }
};

//==============================================================================
// Services of the skin lists: the user skins are the files the editor
// reported, as the designer's skin library keeps them.
class TSkinServer : public CRecordingGlobalsServer
{
public:
    // The arrays own their skins. Pointers returned by the two Find functions stay good while the
    // entry remains in its array.
    juce::OwnedArray<Skin> userSkins, factorySkins;
    juce::String lastImagesFolder;

    Skin* FindFactorySkin (const juce::String& name, const juce::String& type) override { return Find (factorySkins, name, type); }
    Skin* FindUserSkin (const juce::String& name, const juce::String& type) override { return Find (userSkins, name, type); }
    void DetachSkinFromControls (const juce::String& id) override { calls.add ("DetachSkinFromControls " + id); }
    // Records the call and leaves userSkins as it is; new entries come in through AddUserSkinFile.
    void ReloadUserSkins() override { calls.add ("ReloadUserSkins"); }
    juce::String GetLastImagesFolder() override { return lastImagesFolder; }
    void SetLastImagesFolder (const juce::String& folder) override { lastImagesFolder = folder; }

    void AddUserSkinFile (const juce::File& file)
    {
        auto skin = std::make_unique<Skin>();
        // The skin joins the list only if its file loads; otherwise the unique_ptr deletes it.
        // release() hands ownership to the array, so it has one owner at any time.
        if (skin->LoadFromFile (file.getFullPathName()))
            userSkins.add (skin.release());
    }

private:
    // Name and type must both match exactly. With two entries of one name and type, as after an
    // overwrite, the one added first is returned; without a match the result is null.
    static Skin* Find (juce::OwnedArray<Skin>& skins, const juce::String& name, const juce::String& type)
    {
        for (auto* skin : skins)
            if (skin->GetName() == name && skin->GetSkinType() == type)
                return skin;
        return nullptr;
    }
};

//==============================================================================
// Records every saved skin, and adds it to the server's user skins.
class TSavedSkins : public SkinEditor::Listener
{
public:
    explicit TSavedSkins (TSkinServer* s = nullptr, juce::String tag = {}) : server (s), name (std::move (tag)) {}
    // Several listeners can share one list, and the order of their entries is then the order in
    // which they were called.
    juce::StringArray* order = nullptr;
    juce::Array<juce::File> files;
    juce::StringArray types;

    void SkinSaved (const juce::File& file, const juce::String& type) override
    {
        files.add (file);
        types.add (type);
        if (order != nullptr)
            order->add (name);
        if (server != nullptr)
            server->AddUserSkinFile (file);
    }

private:
    // Not owned: the server has to outlive this listener's last notification. Null means that
    // saves are recorded and passed on to nobody.
    TSkinServer* server;
    juce::String name;
};

//==============================================================================
// A fresh templates folder and skins folder under the test's home, and the
// shipped templates.
struct TSkinFolders
{
    TSkinFolders()
    {
        // Picks a name not yet in use, so folders left by another test are not reused. Creating
        // the first subfolder below creates the root as well.
        root = TestSupport::GetTestRoot().getNonexistentChildFile ("skin-editor", "");
        templates = root.getChildFile ("templates");
        skins = root.getChildFile ("skins");
        pictures = root.getChildFile ("pictures");
        templates.createDirectory();
        skins.createDirectory();
        pictures.createDirectory();
    }
    // Removes the whole tree from disk. A copy of this struct would delete the same folders when
    // it ends, so it should be passed by reference.
    ~TSkinFolders() { root.deleteRecursively(); }

    juce::File WriteTemplate (const juce::String& baseName, const juce::String& xml) const
    {
        auto file = templates.getChildFile (baseName + ".skintemplate");
        file.replaceWithText (xml);
        return file;
    }

    // A small PNG of one colour.
    juce::File WritePicture (const juce::String& name, juce::Colour colour, int w = 20, int h = 20) const
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        // The Graphics object is a temporary that ends with this statement, so the drawing is
        // finished before the image is encoded.
        juce::Graphics (image).fillAll (colour);
        auto file = pictures.getChildFile (name);
        // A JUCE file stream opens an existing file at its end, and a second picture of the same
        // name would be appended to the first. The stream is flushed when it goes out of scope on
        // return, so the caller gets a complete file.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    static juce::File ShippedTemplates()
    {
        return TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/resources/templates");
    }

    juce::File root, templates, skins, pictures;
};

// The section titles of the property panel.
inline juce::StringArray SectionsOf (SkinEditor& editor)
{
    return editor.GetRowsPanel().getSectionNames();
}

// Every row of the panel, in the order shown, with their labels.
inline void CollectRows (juce::Component& parent, juce::Array<juce::PropertyComponent*>& rows)
{
    for (auto* child : parent.getChildren())
    {
        // The walk stops at a row and does not look inside it; other components, such as the
        // panel's sections, are searched further.
        if (auto* row = dynamic_cast<juce::PropertyComponent*> (child))
            rows.add (row);
        else
            CollectRows (*child, rows);
    }
}

inline juce::Array<juce::PropertyComponent*> RowsOf (SkinEditor& editor)
{
    juce::Array<juce::PropertyComponent*> rows;
    auto& panel = editor.GetRowsPanel();
    CollectRows (panel, rows);
    // Children are kept per section; the order shown is the order down the panel.
    std::stable_sort (rows.begin(), rows.end(), [&panel] (juce::PropertyComponent* a, juce::PropertyComponent* b)
    {
        // Rows lie in different parents, so their own positions cannot be compared. Each row's top
        // left corner is converted to the panel's coordinates first. The sort is stable, so rows
        // at equal height keep the order of the walk.
        return panel.getLocalPoint (a, juce::Point<int>()).y < panel.getLocalPoint (b, juce::Point<int>()).y;
    });
    return rows;
}

inline juce::StringArray RowLabelsOf (SkinEditor& editor)
{
    juce::StringArray labels;
    for (auto* row : RowsOf (editor))
        labels.add (row->getName());
    return labels;
}

template <typename RowType>
RowType* FindRow (SkinEditor& editor, const juce::String& label)
{
    // Label and type must both match: a row with the right label but another type is passed over,
    // and the result is then null. The row belongs to the panel, so look it up again after a load.
    for (auto* row : RowsOf (editor))
        if (row->getName() == label)
            if (auto* typed = dynamic_cast<RowType*> (row))
                return typed;
    return nullptr;
}

namespace juce
{
    // GoogleTest finds PrintTo through the argument's namespace, so it has to be in juce. A failed
    // comparison then shows a list such as [Looks / num0].
    inline void PrintTo (const StringArray& texts, std::ostream* os) { *os << "[" << texts.joinIntoString (" / ") << "]"; }
}
