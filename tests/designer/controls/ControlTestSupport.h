#pragma once

#include "SelectionServices.h"
#include "support/OverlayListDouble.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "editor/CCodeEditor.h"
#include "editor/COmbrixCodeDocument.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// What the control tests stand on: a small control class of their own, the
// services as a module and a source pane would answer them, the answers to
// the questions a control asks, and the module source in a real code editor.
namespace ControlTests
{
//==============================================================================
// A knob-like control: a Java class, a built-in skin, a creation line that
// quotes the display name, and switches for what other classes differ in.
class CTestControl : public juce::Component, public CEditableControl
{
public:
    explicit CTestControl (CGlobalsServer* server, int typeId = 1, juce::String skinId = "5b03a1dcf89f4f9dad05f22ff125ff00")
        : CEditableControl (this, server, typeId), defaultSkin (std::move (skinId))
    {
        SetNativeSize (100, 50, nullptr, false);
        GetControlTree().setProperty (ControlKeys::skin, defaultSkin, nullptr);
        SetControlSize (100, 50, nullptr, false);
        SyncPropertiesPanelTree();
    }

    juce::String javaClass = "OmbrixKnob";
    juce::String defaultSkin;
    bool backgroundCapable = false;
    bool overlays = false;
    bool positionAndSizeCode = true;

    juce::String GetJavaClassName() const override { return javaClass; }
    juce::String GetDefaultSkinId() const override { return defaultSkin; }
    bool CanBeBackgroundObject() const override { return backgroundCapable; }
    bool SupportsTextOverlay() const override { return overlays; }
    bool SupportsImageOverlays() const override { return overlays; }
    bool HasSetPositionCode() const override { return positionAndSizeCode; }
    bool HasSetSizeCode() const override { return positionAndSizeCode; }
    // Every skin of the test control is drawn at 100 x 50.
    juce::Point<int> GetNativeSkinSize() const override { return { 100, 50 }; }

    juce::String GetDeclarationTemplate() const override
    {
        return FillJavaTemplate ("%NAME% = new %CLASS%( \"%DISPLAY%\", %MIN%, %MAX% );",
                                 { { "%NAME%", GetVariableName() }, { "%CLASS%", javaClass },
                                   { "%DISPLAY%", GetDisplayNameProperty() },
                                   { "%MIN%", GetControlTree()[ControlKeys::minValueString].toString() },
                                   { "%MAX%", GetControlTree()[ControlKeys::maxValueString].toString() } });
    }
};

//==============================================================================
// The module source's document behind the interface the controls write through.
class CEditorCodeLines : public CControlCodeLines
{
public:
    explicit CEditorCodeLines (CCodeEditor& e) : editor (e) {}

    int GetNumLines() const override { return editor.GetDocument().getNumLines(); }
    int FindLineWithProperty (const juce::Identifier& n, const juce::var& v) const override { return editor.FindLineWithProperty (n, v); }
    void InsertLine (juce::String text, int line, bool readOnly, juce::ValueTree p) override { editor.InsertLine (std::move (text), line, readOnly, std::move (p)); }
    void InsertBlankLine (int line, bool readOnly, const juce::ValueTree& p) override { editor.InsertBlankLines (1, line, readOnly, p); }
    void ReplaceLine (int line, const juce::String& text) override { editor.GetDocument().ReplaceLine (line, text); }
    void RemoveLine (int line) override { editor.GetDocument().RemoveLine (line); }

private:
    CCodeEditor& editor;
};

//==============================================================================
// The services as the module document and the source pane answer them.
class TControlServices : public TSelectionServices
{
public:
    TControlServices() { undoManager = &undo; }

    juce::UndoManager undo;
    std::vector<CEditableControl*> controls;   // the module's controls
    juce::String className = "TestModule";
    int selectedCount = 1;
    bool undoing = false, redoing = false, loadingProject = false;
    bool snap = false;
    float grid = 10.0f;
    int snapOptions = 0;
    CCodeEditor* editor = nullptr;
    std::map<juce::String, juce::String> skinNames;   // id text -> name
    int nextNumber = 1;

    // Undo and redo as the designer's commands run them: suspended.
    bool Undo() { return Replay (true); }
    bool Redo() { return Replay (false); }

    // The skin library: skin records with their thumbnails.
    std::vector<Skin*> factorySkins, userSkins;
    std::vector<juce::Image> factoryThumbnails, userThumbnails;

    int GetNumFactorySkins() override { return (int) factorySkins.size(); }
    int GetNumUserSkins() override { return (int) userSkins.size(); }
    Skin* GetFactorySkinAt (int i) override { return i >= 0 && i < (int) factorySkins.size() ? factorySkins[(size_t) i] : nullptr; }
    Skin* GetUserSkinAt (int i) override { return i >= 0 && i < (int) userSkins.size() ? userSkins[(size_t) i] : nullptr; }
    juce::Image GetFactorySkinThumbnail (int i) override { return i < (int) factoryThumbnails.size() ? factoryThumbnails[(size_t) i] : juce::Image(); }
    juce::Image GetUserSkinThumbnail (int i) override { return i < (int) userThumbnails.size() ? userThumbnails[(size_t) i] : juce::Image(); }

    // The designer's button overlays, as the services list them.
    TOverlayList overlays;
    juce::StringArray registeredResources;   // "id|file name|category"

    OverlayRecord& AddOverlay (const juce::String& path, const juce::Uuid& id = {}) { return overlays.Add (path, id); }
    void AddButtonOverlay (OverlayRecord* overlay) override { overlays.records.add (overlay); }
    // The shared resource store, for the tests that put pictures into it.
    bool withResources = false;
    ResourceManager* GetResourceManagerShared() override { return withResources ? ResourceManager::GetInstance() : nullptr; }
    // The panel the properties pane shows, when a test shows one.
    CPropertyPanel* propertyPanel = nullptr;
    CPropertyPanel* GetPropertyPanel() override { return propertyPanel; }
    juce::String GetOverlayName (const juce::Uuid& id) override { return overlays.NameOf (id); }
    juce::String GetResourceFileName (const juce::Uuid& id, bool) override { return overlays.PathOf (id); }
    OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid& id) override { return overlays.Find (id); }
    juce::Uuid GetUUIDOfButtonOverlay (const juce::String& nameOrPath, bool) override
    {
        for (auto* o : overlays.records)
            if (o->path.equalsIgnoreCase (nameOrPath) || o->name.equalsIgnoreCase (nameOrPath))
                return o->id;
        return juce::Uuid::null();
    }
    void RegisterResource (const juce::String& idHex, const juce::String& fileName, const juce::String& category,
                           const juce::Image&) override
    {
        registeredResources.add (idHex + "|" + fileName + "|" + category);
    }

    // One button skin and its overlay thumbnails, for the overlay drop-downs;
    // each thumbnail drawn is counted.
    Skin* overlaySkin = nullptr;
    juce::OwnedArray<OverlayRecord> skinThumbnails;
    int thumbnailsDrawn = 0;
    Skin* FindSkinByUUIDAndType (const juce::Uuid&, const juce::String& type) override
    {
        return overlaySkin != nullptr && overlaySkin->GetSkinType().equalsIgnoreCase (type) ? overlaySkin : nullptr;
    }
    juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin* skin, bool) override
    {
        return skin != nullptr && skin == overlaySkin ? &skinThumbnails : nullptr;
    }
    OverlayRecord* MakeButtonOverlayThumbnail (Skin*, OverlayRecord* overlay, bool, CEditableControl* button) override
    {
        if (overlay == nullptr || button == nullptr)
            return nullptr;
        ++thumbnailsDrawn;
        auto* drawn = new OverlayRecord (*overlay);
        drawn->image = juce::Image (juce::Image::ARGB, 4, 4, true);
        return drawn;
    }

    juce::StringArray moduleCalls;   // what the controls asked the module to do
    CEditableControl* duplicateAnswer = nullptr;
    juce::ApplicationCommandManager* commandManager = nullptr;

    juce::ApplicationCommandManager* GetCommandManager() override { return commandManager; }

    int CountSelectedControlsNotLinkedTo (CEditableControl* control) override
    {
        int count = 0;
        for (auto* c : selection)
            count += (c != control && ! control->IsLinkedTo (c)) ? 1 : 0;
        return count;
    }
    void LinkSelectedControls (bool) override
    {
        moduleCalls.add ("link");
        BeginUndoTransaction ("Link controls");
        for (auto* a : selection)
            for (auto* b : selection)
                if (a != b && ! a->IsLinkedTo (b))
                    a->LinkControl (b);
    }
    void ShowSaveControlSetDialog (CEditableControl* c) override { moduleCalls.add ("save set " + c->GetName()); }
    CEditableControl* DuplicateControl (CEditableControl* c, int x, int y, bool target) override
    {
        moduleCalls.add ("duplicate " + c->GetName() + " " + juce::String (x) + "," + juce::String (y) + (target ? " target" : ""));
        return duplicateAnswer;
    }
    CEditableControl* DuplicateSelection (CEditableControl* primary, bool) override
    {
        moduleCalls.add ("duplicate selection of " + primary->GetName());
        return nullptr;
    }

    bool IsUndoing() override { return undoing; }
    bool IsRedoing() override { return redoing; }
    bool IsLoadingProject() override { return loadingProject; }
    // With an empty selection list, selectedCount alone answers the count.
    int GetNumSelectedControls() override { return selection.empty() ? selectedCount : (int) selection.size(); }
    bool IsSnapEnabled() override { return snap; }
    float GetGridSize() override { return grid; }
    int GetSnapOptions() override { return snapOptions; }

    CEditableControl* FindControlByUUID (const juce::Uuid& id) override
    {
        for (auto* c : controls)
            if (c->GetUUID() == id)
                return c;
        return nullptr;
    }

    bool IsControlIdDuplicated (CEditableControl* control) override
    {
        for (auto* c : controls)
            if (c != control && c->GetUUIDString() == control->GetUUIDString())
                return true;
        return false;
    }

    bool IsControlNameAvailable (const juce::String& n, CEditableControl* c, bool b) override
    {
        return IsAvailable (n, c, b, [] (CEditableControl* o) { return o->GetName(); });
    }
    bool IsDisplayNameAvailable (const juce::String& n, CEditableControl* c, bool b) override
    {
        return IsAvailable (n, c, b, [] (CEditableControl* o) { return o->GetDisplayNameProperty(); });
    }
    bool IsVariableNameAvailable (const juce::String& n, CEditableControl* c, bool b) override
    {
        return n != className && IsAvailable (n, c, b, [] (CEditableControl* o) { return o->GetVariableName(); });
    }

    void MakeDefaultControlNames (CEditableControl* control, juce::String& v, juce::String& n, juce::String& d) override
    {
        CEmptyGlobalsServer::MakeDefaultControlNames (control, v, n, d);
        for (;; ++nextNumber)
        {
            auto candidate = "knob" + juce::String (nextNumber);
            bool used = false;
            for (auto* c : controls)
                used = used || c->GetName() == candidate || c->GetVariableName() == candidate || c->GetDisplayNameProperty() == candidate;
            if (! used)
            {
                v = n = d = candidate;
                ++nextNumber;
                return;
            }
        }
    }

    // The source pane's lookups, by the line properties of the real editor.
    int GetControlSourceLine (CEditableControl* control, const juce::String& tag) override
    {
        if (editor == nullptr)
            return -1;
        return editor->GetDocument().FindTaggedLine (ControlKeys::lineId, tag, ControlKeys::lineControlId, control->GetUUIDString());
    }
    int FindSourceLineWithId (const juce::String& lineId) override
    {
        return editor != nullptr ? editor->FindLineWithProperty (ControlKeys::lineId, lineId) : -1;
    }
    juce::String GetIndentForLevel (int level) override { return juce::String::repeatedString ("    ", level); }
    juce::String GetSkinNameForUUID (const juce::Uuid& id) override
    {
        auto found = skinNames.find (id.toString());
        return found != skinNames.end() ? found->second : juce::String();
    }

private:
    bool Replay (bool backwards)
    {
        ++undoSuspendCount;
        (backwards ? undoing : redoing) = true;
        auto done = backwards ? undo.undo() : undo.redo();
        undoing = redoing = false;
        --undoSuspendCount;
        return done;
    }

    bool IsAvailable (const juce::String& text, CEditableControl* self, bool includeBackground,
                      std::function<juce::String (CEditableControl*)> nameOf)
    {
        for (auto* c : controls)
            if (c != self && (includeBackground || ! c->IsBackgroundObject()) && nameOf (c) == text)
                return false;
        return true;
    }
};

//==============================================================================
// Answers the control's questions and records what it asked and showed.
class TPrompts : public CDesignerPrompts
{
public:
    bool answer = true;
    juce::StringArray questions;   // "title|message"
    juce::StringArray warnings;    // "title|message"

    bool AskYesNo (const juce::String& t, const juce::String& m) override { questions.add (t + "|" + m); return answer; }
    void ShowWarning (const juce::String& t, const juce::String& m) override { warnings.add (t + "|" + m); }
    // The entries of the last menu shown, and the item the author picks.
    struct TMenuEntry { int id; juce::String text, shortcut; bool enabled, ticked, separator; };
    std::vector<TMenuEntry> menu;
    int menuAnswer = 0;

    int ShowMenu (const juce::PopupMenu& shown, juce::Component*) override
    {
        menu.clear();
        for (juce::PopupMenu::MenuItemIterator it (shown); it.next();)
        {
            auto& item = it.getItem();
            menu.push_back ({ item.itemID, item.text, item.shortcutKeyDescription, item.isEnabled, item.isTicked, item.isSeparator });
        }
        return menuAnswer;
    }
    // Whether each colour window asked for offered an alpha slider.
    juce::Array<bool> colourAlpha;
    // The last window's reports of a change and of its closing colour.
    std::function<void (juce::Colour)> colourPreview, colourClosed;
    void ChooseColour (const juce::String&, juce::Colour, bool showAlpha, std::function<void (juce::Colour)> preview,
                       std::function<void (juce::Colour)> closed) override
    {
        colourAlpha.add (showAlpha);
        colourPreview = std::move (preview);
        colourClosed = std::move (closed);
    }
    // The file the author picks (none: a cancel), and how often one was asked for.
    juce::File fileAnswer;
    int fileQuestions = 0;
    juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override
    {
        ++fileQuestions;
        return fileAnswer;
    }
};

//==============================================================================
// Records what the control announced.
class TRecordingListener : public CEditableControl::Listener
{
public:
    juce::StringArray events;

    void OnControlLeftChanged (CEditableControl*, int v) override { events.add ("left " + juce::String (v)); }
    void OnControlTopChanged (CEditableControl*, int v) override { events.add ("top " + juce::String (v)); }
    void OnControlWidthChanged (CEditableControl*, int v) override { events.add ("width " + juce::String (v)); }
    void OnControlHeightChanged (CEditableControl*, int v) override { events.add ("height " + juce::String (v)); }
    void OnControlNameChanged (CEditableControl*, const juce::var& v) override { events.add ("name " + v.toString()); }
    void OnControlVariableNameChanged (CEditableControl*, const juce::var& v) override { events.add ("variable " + v.toString()); }
    void OnControlZOrderChanged (CEditableControl*) override { events.add ("z-order"); }
    void OnControlMessage (CEditableControl*, const juce::String& text) override { events.add ("message " + text); }
    void OnControlSkinChanged (CEditableControl*, const juce::String& id) override { events.add ("skin " + id); }
    void OnCodeChanged (CEditableControl*) override { events.add ("code changed"); }
    void ChangePropertyForSelectedControls (CEditableControl*, const juce::Identifier& key, const juce::var& v) override
    {
        events.add ("copy " + key.toString() + "=" + v.toString());
    }
};

// The module's copy of a panel edit to the other selected controls: their
// writes join the open transaction.
class TSelectionCopier : public CEditableControl::Listener
{
public:
    TSelectionCopier (TControlServices& s, std::vector<CEditableControl*> selection)
        : services (s), selected (std::move (selection)) {}

    void ChangePropertyForSelectedControls (CEditableControl* source, const juce::Identifier& key, const juce::var& v) override
    {
        if (copying)
            return;
        copying = true;
        ++services.undoGroupCount;
        for (auto* c : selected)
            if (c != source && c->IsPropertyEditable (key))
                c->SetPanelCopyProperty (source, key, v);
        --services.undoGroupCount;
        copying = false;
    }

private:
    TControlServices& services;
    std::vector<CEditableControl*> selected;
    bool copying = false;
};

// The English texts the control base shows, as the shipped translation file
// holds them, and their installation as the current table.
const char* EnglishTexts();
void InstallEnglishTexts();

// A skin record read from a skin file of its own, which also puts the skin
// into the resource store as the designer's skin library does. Sections are
// left empty; defaultSize is "width,height" or empty.
std::unique_ptr<Skin> LoadTestSkin (const juce::String& id, const juce::String& name, const juce::String& type,
                                    const juce::String& defaultSize = {});
}

namespace ControlTests
{
// A module of test controls on a 400 x 300 panel, with the English texts and
// the prompts installed.
class ControlTest : public ::testing::Test
{
protected:
    ControlTest() : scopedPrompts (prompts)
    {
        // The test thread is the message thread from the start: messages a
        // control posts to itself or its listeners arrive, and skins load at once.
        juce::MessageManager::getInstance();
        InstallEnglishTexts();
        panel.setSize (400, 300);
    }
    ~ControlTest() override { TranslationTable::SetCurrent (nullptr); }

    CTestControl& Add()
    {
        owned.push_back (std::make_unique<CTestControl> (&services));
        auto& c = *owned.back();
        services.controls.push_back (&c);
        panel.addAndMakeVisible (c);
        return c;
    }

    // An edit in the property panel, as a row writes it.
    static void Edit (CEditableControl& c, const juce::Identifier& key, const juce::var& v)
    {
        c.GetPanelValue (key) = v;
    }

    TControlServices services;
    TPrompts prompts;
    ScopedDesignerPrompts scopedPrompts;
    juce::Component panel;
    std::vector<std::unique_ptr<CTestControl>> owned;
};
}
