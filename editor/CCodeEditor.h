#pragma once

#include "services/CGlobalsClient.h"
#include "editor/CJavaCodeTokenizer.h"
#include "editor/COmbrixCodeDocument.h"
#include "editor/COmbrixCodeEditorComponent.h"
#include "platform/JuceIncludes.h"

#include <vector>

class CDebugComm;
class CJavaVariable;

// A breakpoint remembered by the tag of its generated line, so that it can
// find that line again after the generator has rewritten it.
struct TBreakpointAnchor
{
    juce::String id;        // the tag's "ID"
    juce::String controlId; // the tag's "Control ID"
    int line = -1;          // where the line was when the anchor was taken
};

//==============================================================================
// One Java source on screen: the module's main source, an extra Java file or
// a source generated into a file. Owns the document, the tokenizer and the
// editor component, passes the component's notifications on to the source
// pane, offers the line operations the code generator uses and reloads the
// source file when another program changes it.
class CCodeEditor : public juce::Component,
                    public CGlobalsClient,
                    public COmbrixCodeEditorComponent::Listener,
                    public juce::Timer,
                    public juce::ActionBroadcaster,
                    public juce::ActionListener
{
public:
    explicit CCodeEditor (CGlobalsServer* services);
    ~CCodeEditor() override;

    // The editor component's notifications, passed on; called last
    // registered first, and a listener may remove itself while called.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void BreakpointToggled (int line, bool isSet) { juce::ignoreUnused (line, isSet); }
        // The same toggle, naming the editor whose line it was.
        virtual void OnBreakpointToggled (int line, bool isSet, CCodeEditor* editor) { juce::ignoreUnused (line, isSet, editor); }
        virtual void SourceTextChanged (CCodeEditor* editor) { juce::ignoreUnused (editor); }
        virtual void CharacterTyped (COmbrixCodeEditorComponent* editor) { juce::ignoreUnused (editor); }
        virtual void EditorFocusLost (COmbrixCodeEditorComponent* editor) { juce::ignoreUnused (editor); }
        virtual void NonTypingInput() {}
        virtual void AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent* editor)
        {
            juce::ignoreUnused (key, editor);
        }
        virtual void LinesRetokenized() {}
        virtual void CaretLineChanged (CCodeEditor* editor) { juce::ignoreUnused (editor); }
    };

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    COmbrixCodeDocument& GetDocument() noexcept { return document; }
    COmbrixCodeEditorComponent* GetEditorComponent() const noexcept { return editorComponent.get(); }

    // Replaces the whole text; caret, selection and view go to the start and
    // the document counts as unchanged. With `undoable` the replacement is
    // recorded and then the history is cleared, so that nothing before it
    // can be undone either. Nothing happens without an editor component.
    void ReplaceAllText (const juce::String& text, bool undoable);
    // The same, not undoable, with the lines of `generated` (their flags,
    // tags and breakpoints) taken over in one edit; `generated` is left
    // empty. Nothing happens without an editor component. `generatedText`,
    // when given, is the generated document's whole text.
    void ReplaceAllLines (COmbrixCodeDocument& generated, const juce::String* generatedText = nullptr);

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::Colour GetLookAndFeelColour (int index, juce::Colour defaultColour) const;

    //==========================================================================
    // Line operations for the code generator (none recorded for undo).
    int InsertLine (juce::String text, int lineIndex, bool readOnly, juce::ValueTree lineProperties);
    void InsertBlankLines (int count, int lineIndex, bool readOnly, const juce::ValueTree& lineProperties);
    int FindLineWithProperty (const juce::Identifier& name, const juce::var& value, int endLine = -1) const;

    //==========================================================================
    // Editor control
    void SetFontHeight (float height);
    void SetFontName (const juce::String& typefaceName);
    void SetSearchText (const juce::String& text);
    void ClearSearchText();
    void ScrollToLine (int lineIndex);
    void GoToLine (int lineIndex);
    int GetFirstVisibleLine() const;
    bool LineIsSwitchLabel (int lineIndex, const juce::OwnedArray<CodeEditorLine>* tokenLines) const;

    //==========================================================================
    // Services this editor answers itself
    void WriteCodeEditorLineInfo (juce::ValueTree& tree) override;
    // The line and column become the first shown (clamped to the text), and
    // with moveCaret the caret goes there; nothing without an editor component.
    void ScrollCodeEditorTo (int line, int column, bool moveCaret) override;
    bool GetCodeEditorUsesTabs() override;
    int GetCodeEditorTabSize() override;

    //==========================================================================
    // Watching the source file
    void SetWatchedFile (const juce::String& path);
    void SetFileWatching (bool on);
    juce::int64 SuspendFileWatching();
    void ResumeFileWatching();
    // How many times the watch has looked at its file since the editor was
    // made; whoever waits for the watch to have seen a change counts them.
    int GetFileWatchLooks() const noexcept { return fileWatchLooks; }
    // Takes in a change that the watch announced. Without unsaved edits the
    // file's text replaces the editor's at once; with them only when
    // `askToReload` (or, without it, a message box) says so. A document with
    // tagged lines is never replaced by the file's plain text, which would
    // drop the tags and read-only flags of its generated lines.
    void ReloadExternallyChangedFile();

    // Asked on the message thread whether unsaved edits give way to the
    // changed file; tests answer here.
    std::function<bool (const juce::File& changedFile)> askToReload;

    void timerCallback() override;
    void actionListenerCallback (const juce::String& message) override;

    //==========================================================================
    // Breakpoints and debugging start
    void SaveBreakpointAnchors();
    // Also places the breakpoints read from a project whose control lines
    // were not yet written (see RestoreBreakpoints).
    void RestoreBreakpointAnchors();
    // Sets the stored breakpoints whose line still holds their text. One
    // stored on a control's generated line that is not written yet waits, by
    // its tag, for the next RestoreBreakpointAnchors.
    void RestoreBreakpoints (const juce::ValueTree& tree);
    // The same for line nodes of such a tree already picked out: a big
    // module's line information holds tens of thousands of nodes, and only
    // those with a breakpoint count here.
    void RestoreBreakpoints (const std::vector<juce::ValueTree>& lineNodes);
    bool OnDebuggingStarting (CDebugComm* debugger, const juce::String& defaultPackage);
    juce::String FindClassNameInTokens (const juce::OwnedArray<CodeEditorLine>& tokenLines) const;
    juce::String FindPackageNameInTokens (const juce::OwnedArray<CodeEditorLine>& tokenLines) const;
    // The source class's JNI type signature, set when debugging starts.
    juce::String GetClassSignature() const;
    // Tokenises the text again and parses a fresh browse info, carrying over
    // what the debugger filled in; nothing without an editor component.
    void RebuildBrowseInfo (CDebugComm* debugComm);

    //==========================================================================
    // The editor component's notifications
    void BreakpointToggled (int line, bool isSet) override;
    void SourceTextChanged (COmbrixCodeEditorComponent* editor) override;
    void CharacterTyped (COmbrixCodeEditorComponent* editor) override;
    void EditorFocusLost (COmbrixCodeEditorComponent* editor) override;
    void NonTypingInput() override;
    void AutoCompleteKeyPressed (const juce::KeyPress& key, COmbrixCodeEditorComponent* editor) override;
    void LinesRetokenized() override;
    void CaretLineChanged (COmbrixCodeEditorComponent* editor) override;

    //==========================================================================
    COmbrixCodeDocument document;
    CJavaCodeTokenizer tokenizer;
    std::unique_ptr<COmbrixCodeEditorComponent> editorComponent;

private:
    juce::Array<Listener*> listeners;

    // One stored line node: its breakpoint set, or kept by its tag for later.
    void RestoreBreakpoint (const juce::ValueTree& lineNode);

    void CallListeners (const std::function<void (Listener&)>& call);

public:
    juce::Uuid editorId;
    int tabIndex = -1;
    juce::String tabName;

    juce::String className;
    juce::String packageName;
    juce::int64 classId = 0;
    juce::int64 refTypeId = 0;
    juce::OwnedArray<CJavaVariable> classFields;
    juce::Array<TBreakpointAnchor> breakpointAnchors;
    // Read with the project, waiting for their control's lines.
    juce::Array<TBreakpointAnchor> storedAnchors;
    int anchorSearchWindow = 0;

    juce::StringArray toolOutputLines;

    juce::String watchedFile;
    juce::int64 lastKnownModificationTime = 0;
    bool reloadPending = false;
    bool watchingSuspended = false;
    int fileWatchLooks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CCodeEditor)
};
