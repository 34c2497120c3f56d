/*
 * Passes the requests of designer components on to one shared server object, and gives a fixed
 * neutral answer where there is no server. A call tests the stored pointer, then either hands its
 * arguments over unchanged or returns the fallback. The pointer is the only state, so nothing is
 * cached here and two equal calls can give different answers as the server changes. Where a method
 * is virtual, a component's override runs in place of the forwarding, even when the call comes
 * from another method of this class. The null test detects a server that was not given, not one
 * that has been destroyed.
 */
#include "app/services/CGlobalsClient.h"
#include "platform/PlatformFolders.h"

// The pointer is stored without being tested or used, so a null argument causes no failure here;
// the methods below make the test. The member is const and has to be set in the initialiser list.
// Nothing registers the component with the server at this point, so a component that is to answer
// routed requests must be made known to it by other code.
CGlobalsClient::CGlobalsClient (CGlobalsServer* globalsServer) noexcept
    : server (globalsServer)
{
}

// Leaves the server untouched, since the class does not own it. Nothing is unregistered either, so
// a server that keeps a pointer to this component has to be told by other code before the
// component goes.
CGlobalsClient::~CGlobalsClient() = default;

//==============================================================================
juce::UndoManager* CGlobalsClient::GetUndoManager (bool respectSuspension)
{
    // Null is an ordinary answer here, so a caller has to test the result before it starts a
    // transaction on it.
    return server != nullptr ? server->GetUndoManager (respectSuspension) : nullptr;
}

// Asks the server for GetModule, so this method and GetModule below give the same pointer as long
// as neither is overridden. An override of GetModule alone does not change this result, because
// the call goes to the server and not to the sibling method.
CEditableModule* CGlobalsClient::GetEditableModule()
{
    return server != nullptr ? server->GetModule() : nullptr;
}

CEditableModule* CGlobalsClient::GetModule()
{
    return server != nullptr ? server->GetModule() : nullptr;
}

void CGlobalsClient::UpdateDesignPanelLayout()
{
    if (server != nullptr)
        server->UpdateDesignPanelLayout();
}

void CGlobalsClient::GenerateModuleSource (CCodeEditor* editor, bool withMarkers)
{
    // Without a server the editor keeps its present text, so a caller can't take the return from
    // this call as proof that source was generated.
    if (server != nullptr)
        server->GenerateModuleSource (editor, withMarkers);
}

CEditableControl* CGlobalsClient::FindControlByUUID (const juce::Uuid& controlId)
{
    // A null result does not say whether the id is unknown or the server is absent; a caller that
    // must tell them apart can look at GetGlobalsServer.
    return server != nullptr ? server->FindControlByUUID (controlId) : nullptr;
}

juce::String CGlobalsClient::GetIndentString()
{
    // The fallback is a real indent and not empty text, so source built with it still shows its
    // nesting.
    return server != nullptr ? server->GetIndentString() : juce::String ("\t");
}

juce::String CGlobalsClient::GetIndentForLevel (int level)
{
    // The fallback is a virtual call and ignores the level. With no server and no override, levels
    // 0 and 4 both give one tab; if a component overrides GetIndentString to return three spaces,
    // level 2 gives three spaces, not six.
    return server != nullptr ? server->GetIndentForLevel (level) : GetIndentString();
}

juce::String CGlobalsClient::GetModuleSourceText()
{
    return server != nullptr ? server->GetModuleSourceText() : juce::String();
}

void CGlobalsClient::WriteCodeEditorLineInfo (juce::ValueTree& tree)
{
    // The tree is passed by non-const reference so that the server can write into it. Without a
    // server it stays as the caller made it, so properties left from earlier use remain.
    if (server != nullptr)
        server->WriteCodeEditorLineInfo (tree);
}

void CGlobalsClient::SetSourceLineProperties (const juce::ValueTree& moduleCode)
{
    // The const covers the ValueTree handle and not the data behind it: copies of a
    // juce::ValueTree share one node, so the receiver can still change properties that the caller
    // will see.
    if (server != nullptr)
        server->SetSourceLineProperties (moduleCode);
}

void CGlobalsClient::MakeDefaultControlNames (CEditableControl* control, juce::String& variableName,
                                              juce::String& controlName, juce::String& displayName)
{
    // The three names are results passed by reference. Without a server they keep their old
    // contents, so a caller should set them to something usable first.
    if (server != nullptr)
        server->MakeDefaultControlNames (control, variableName, controlName, displayName);
}

// An empty result means there is no name to work with. This holds for the jar, class, package and
// path getters below too, so test for empty text before joining a result to a folder or writing it
// into source.
juce::String CGlobalsClient::GetModuleJavaFileName()
{
    return server != nullptr ? server->GetModuleJavaFileName() : juce::String();
}

juce::String CGlobalsClient::GetModuleJarFileName()
{
    return server != nullptr ? server->GetModuleJarFileName() : juce::String();
}

juce::String CGlobalsClient::GetModuleClassName()
{
    return server != nullptr ? server->GetModuleClassName() : juce::String();
}

juce::String CGlobalsClient::GetModulePackageName()
{
    return server != nullptr ? server->GetModulePackageName() : juce::String();
}

juce::String CGlobalsClient::GetModuleJarPath()
{
    return server != nullptr ? server->GetModuleJarPath() : juce::String();
}

CPropertyPanel* CGlobalsClient::GetPropertyPanel()
{
    return server != nullptr ? server->GetPropertyPanel() : nullptr;
}

// Name and type are both handed over, and the factory and user lookups are separate server calls.
// A miss here does not go on to FindUserSkin; a caller that wants both has to ask twice, in the
// order it prefers.
Skin* CGlobalsClient::FindFactorySkin (const juce::String& name, const juce::String& type)
{
    return server != nullptr ? server->FindFactorySkin (name, type) : nullptr;
}

Skin* CGlobalsClient::FindUserSkin (const juce::String& name, const juce::String& type)
{
    return server != nullptr ? server->FindUserSkin (name, type) : nullptr;
}

// Goes to the server's GetResourceManagerShared, the same call that the next method makes. Since
// it bypasses that next method, a component that wants its own manager under both names has to
// override both.
ResourceManager* CGlobalsClient::GetResourceManager()
{
    return server != nullptr ? server->GetResourceManagerShared() : nullptr;
}

ResourceManager* CGlobalsClient::GetResourceManagerShared()
{
    return server != nullptr ? server->GetResourceManagerShared() : nullptr;
}

bool CGlobalsClient::IsControlNameAvailable (const juce::String& name, CEditableControl* control,
                                             bool includeBackgroundObjects)
{
    // The && stops before the call when the pointer is null. False then reads as a name that is
    // taken, so a loop that tries Name1, Name2 and so on until one is free would not end without a
    // server unless it has its own limit.
    return server != nullptr && server->IsControlNameAvailable (name, control, includeBackgroundObjects);
}

bool CGlobalsClient::IsDisplayNameAvailable (const juce::String& name, CEditableControl* control,
                                             bool includeBackgroundObjects)
{
    return server != nullptr && server->IsDisplayNameAvailable (name, control, includeBackgroundObjects);
}

// Control names, display names and variable names are checked by three separate server calls. A
// name that passes one check has not thereby passed the others.
bool CGlobalsClient::IsVariableNameAvailable (const juce::String& name, CEditableControl* control,
                                              bool includeBackgroundObjects)
{
    return server != nullptr && server->IsVariableNameAvailable (name, control, includeBackgroundObjects);
}

int CGlobalsClient::FindSourceLineWithId (const juce::String& lineId)
{
    // The fallback is negative so that it can't be mistaken for a line number; 0 could be read as
    // a line. Test the result before using it as a position in an editor.
    return server != nullptr ? server->FindSourceLineWithId (lineId) : -1;
}

CCodeEditor* CGlobalsClient::GetModuleCodeEditor()
{
    return server != nullptr ? server->GetModuleCodeEditor() : nullptr;
}

void CGlobalsClient::FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& components,
                                          juce::Value& value, const juce::String& label,
                                          const juce::String& tooltip, Skin* skin, const juce::String& key,
                                          const juce::Uuid& currentOverlayId, CEditableControl* control)
{
    // Without a server no component is added to the array, so a panel built from it lacks this
    // row. A juce::Array of pointers does not delete what the pointers refer to, so the caller has
    // to pass the components on to something that owns them, such as a juce::PropertyPanel.
    if (server != nullptr)
        server->FillOverlayDropdown (components, value, label, tooltip, skin, key, currentOverlayId, control);
}

juce::String CGlobalsClient::GetResourceFileName (const juce::Uuid& resourceId, bool addReference)
{
    return server != nullptr ? server->GetResourceFileName (resourceId, addReference) : juce::String();
}

juce::String CGlobalsClient::GetOverlayName (const juce::Uuid& overlayId)
{
    return server != nullptr ? server->GetOverlayName (overlayId) : juce::String();
}

juce::Uuid CGlobalsClient::GetSelectedControlId()
{
    // Uuid::null() is needed here: a default-constructed juce::Uuid is a new random id, which
    // would look like a real selection and fail an isNull() test.
    return server != nullptr ? server->GetSelectedControlId() : juce::Uuid::null();
}

void CGlobalsClient::RegisterResource (const juce::String& idHex, const juce::String& fileName,
                                       const juce::String& category, const juce::Image& image)
{
    // The image is handed on even when it is null, as it is for a caller that relies on the
    // declaration's default argument.
    if (server != nullptr)
        server->RegisterResource (idHex, fileName, category, image);
}

juce::Uuid CGlobalsClient::GetResourceIdByName (const juce::String& fileName)
{
    // Check the result with isNull() before storing it, because a null id is also what a missing
    // server gives.
    return server != nullptr ? server->GetResourceIdByName (fileName) : juce::Uuid::null();
}

juce::StringArray CGlobalsClient::GetRecentFiles()
{
    return server != nullptr ? server->GetRecentFiles() : juce::StringArray();
}

float CGlobalsClient::GetDesignZoom()
{
    // A factor of 1.0 leaves lengths as they are and can be divided by: 40 pixels on screen give
    // 40 / 1.0 = 40 in the design.
    return server != nullptr ? server->GetDesignZoom() : 1.0f;
}

float CGlobalsClient::GetMinDesignZoom()
{
    // Together with the maximum below, this closes the range to a single value without a server.
    // Limiting a wanted zoom of 2.5 to the range 1.0 to 1.0 gives 1.0.
    return server != nullptr ? server->GetMinDesignZoom() : 1.0f;
}

float CGlobalsClient::GetMaxDesignZoom()
{
    return server != nullptr ? server->GetMaxDesignZoom() : 1.0f;
}

void CGlobalsClient::SetDesignZoom (float zoom)
{
    // The value is not limited here; it reaches the server as given. Without a server it is not
    // remembered, so setting 2.0 and then reading GetDesignZoom gives 1.0.
    if (server != nullptr)
        server->SetDesignZoom (zoom);
}

bool CGlobalsClient::IsFrontmostControl (CEditableControl* control)
{
    // False is not proof that something lies in front. Without a server this test and
    // IsBackmostControl are both false for the same control, even if it is the only one.
    return server != nullptr && server->IsFrontmostControl (control);
}

bool CGlobalsClient::IsBackmostControl (CEditableControl* control)
{
    return server != nullptr && server->IsBackmostControl (control);
}

bool CGlobalsClient::IsFrontmostBackgroundObject (CEditableControl* control)
{
    return server != nullptr && server->IsFrontmostBackgroundObject (control);
}

bool CGlobalsClient::IsBackmostForegroundControl (CEditableControl* control)
{
    return server != nullptr && server->IsBackmostForegroundControl (control);
}

int CGlobalsClient::GetZOrderIndex (CEditableControl* control)
{
    // Two controls compared without a server both give -1 and so look equal in order; a sort by
    // this value would leave them unranked.
    return server != nullptr ? server->GetZOrderIndex (control) : -1;
}

void CGlobalsClient::BringControlToFront (CEditableControl* control, bool undoable, bool newTransaction)
{
    // Both flags are passed on explicitly, so the choice made by this class's caller counts and
    // not a default in the server's declaration.
    if (server != nullptr)
        server->BringControlToFront (control, undoable, newTransaction);
}

void CGlobalsClient::SendControlToBack (CEditableControl* control, bool undoable, bool newTransaction)
{
    if (server != nullptr)
        server->SendControlToBack (control, undoable, newTransaction);
}

void CGlobalsClient::BringControlForward (CEditableControl* control)
{
    // This one-step move has no undo flags, unlike the moves to the front and to the back, so the
    // caller can't choose here how it is recorded.
    if (server != nullptr)
        server->BringControlForward (control);
}

bool CGlobalsClient::CanBringControlForward (CEditableControl* control)
{
    // The test is separate from the move: BringControlForward does not consult it here. A command
    // that wants to appear disabled has to ask first.
    return server != nullptr && server->CanBringControlForward (control);
}

bool CGlobalsClient::CanBringSelectedControlForward()
{
    // Takes no control, so the choice of which one counts as selected is left to the server. It
    // does not go through CanBringControlForward here, and an override of that method has no
    // effect on this answer by itself.
    return server != nullptr && server->CanBringSelectedControlForward();
}

bool CGlobalsClient::CanBringControlToFront (CEditableControl* control)
{
    return server != nullptr && server->CanBringControlToFront (control);
}

bool CGlobalsClient::CanBringSelectedControlToFront()
{
    return server != nullptr && server->CanBringSelectedControlToFront();
}

bool CGlobalsClient::CanSendControlBackward (CEditableControl* control)
{
    return server != nullptr && server->CanSendControlBackward (control);
}

bool CGlobalsClient::CanSendSelectedControlBackward()
{
    return server != nullptr && server->CanSendSelectedControlBackward();
}

bool CGlobalsClient::CanSendControlToBack (CEditableControl* control)
{
    return server != nullptr && server->CanSendControlToBack (control);
}

bool CGlobalsClient::CanSendSelectedControlToBack()
{
    return server != nullptr && server->CanSendSelectedControlToBack();
}

void CGlobalsClient::NotifyControlToFront (CEditableControl* control)
{
    // Notify carries the control concerned, while the matching On method below has no argument.
    // Neither calls the other in this class; a component that has to react to both must override
    // both.
    if (server != nullptr)
        server->NotifyControlToFront (control);
}

void CGlobalsClient::OnControlToFront()
{
    if (server != nullptr)
        server->OnControlToFront();
}

void CGlobalsClient::NotifyControlForward (CEditableControl* control)
{
    if (server != nullptr)
        server->NotifyControlForward (control);
}

void CGlobalsClient::OnControlForward()
{
    if (server != nullptr)
        server->OnControlForward();
}

void CGlobalsClient::NotifyControlToBack (CEditableControl* control)
{
    if (server != nullptr)
        server->NotifyControlToBack (control);
}

void CGlobalsClient::OnControlToBack()
{
    if (server != nullptr)
        server->OnControlToBack();
}

void CGlobalsClient::NotifyControlBackward (CEditableControl* control)
{
    if (server != nullptr)
        server->NotifyControlBackward (control);
}

void CGlobalsClient::OnControlBackward()
{
    if (server != nullptr)
        server->OnControlBackward();
}

bool CGlobalsClient::CanEditModule()
{
    // Without a server the module counts as not editable, which turns off editing for callers that
    // ask first.
    return server != nullptr && server->CanEditModule();
}

CEditableControl* CGlobalsClient::DuplicateControl (CEditableControl* control, int x, int y,
                                                    bool makeDragTarget)
{
    // The result can be null, so a drag that is to continue with the copy has to test it before
    // using it as the target.
    return server != nullptr ? server->DuplicateControl (control, x, y, makeDragTarget) : nullptr;
}

juce::Font CGlobalsClient::GetCodeEditorFont()
{
    // juce::Font is a value. A font fetched before SetCodeEditorTypeface or
    // SetCodeEditorFontHeight does not follow the change and has to be fetched again.
    return server != nullptr ? server->GetCodeEditorFont() : juce::Font();
}

void CGlobalsClient::SetCodeEditorTypeface (const juce::String& typefaceName)
{
    if (server != nullptr)
        server->SetCodeEditorTypeface (typefaceName);
}

void CGlobalsClient::SetCodeEditorFontHeight (float height)
{
    if (server != nullptr)
        server->SetCodeEditorFontHeight (height);
}

bool CGlobalsClient::GetCodeEditorUsesTabs()
{
    // Without a server this is false although GetIndentString then gives a tab. Take the indent
    // text from GetIndentString instead of working it out from this flag.
    return server != nullptr && server->GetCodeEditorUsesTabs();
}

void CGlobalsClient::SetCodeEditorUsesTabs (bool usesTabs, bool convert)
{
    if (server != nullptr)
        server->SetCodeEditorUsesTabs (usesTabs, convert);
}

int CGlobalsClient::GetCodeEditorTabSize()
{
    // The fallback is not zero, so arithmetic on tab stops still works: from column 4 with size 3,
    // the next stop is 4 - 4 % 3 + 3 = 6. A zero would make the remainder undefined.
    return server != nullptr ? server->GetCodeEditorTabSize() : 3;
}

void CGlobalsClient::SetCodeEditorTabSize (int tabSize, bool convert)
{
    if (server != nullptr)
        server->SetCodeEditorTabSize (tabSize, convert);
}

void CGlobalsClient::SetCodeEditorIndentClass (bool indentClass, bool reformat)
{
    if (server != nullptr)
        server->SetCodeEditorIndentClass (indentClass, reformat);
}

int CGlobalsClient::GetControlSelectionState (const CEditableControl* control)
{
    return server != nullptr ? server->GetControlSelectionState (control) : 0;
}

bool CGlobalsClient::HasResourceName (const juce::String& fileName, bool overlay)
{
    return server != nullptr && server->HasResourceName (fileName, overlay);
}

int CGlobalsClient::GetNumSelectedControls()
{
    return server != nullptr ? server->GetNumSelectedControls() : 0;
}

void CGlobalsClient::GetSelectedControls (juce::Array<CEditableControl*>& result)
{
    // The array is not cleared when there is no server. If it still holds two controls from an
    // earlier call they stay in it, although GetNumSelectedControls answers 0, so start with an
    // empty array.
    if (server != nullptr)
        server->GetSelectedControls (result);
}

void CGlobalsClient::AddControlToSelection (CEditableControl* control, bool makePrimary)
{
    if (server != nullptr)
        server->AddControlToSelection (control, makePrimary);
}

int CGlobalsClient::CountSelectedControlsNotLinkedTo (CEditableControl* control)
{
    return server != nullptr ? server->CountSelectedControlsNotLinkedTo (control) : 0;
}

void CGlobalsClient::RepaintAllControls()
{
    if (server != nullptr)
        server->RepaintAllControls();
}

void CGlobalsClient::CleanUpSelection (int reason)
{
    // The reason is a plain int passed on without a check; the compiler won't notice a value that
    // the receiver does not know.
    if (server != nullptr)
        server->CleanUpSelection (reason);
}

void CGlobalsClient::ClearPrimarySelection()
{
    if (server != nullptr)
        server->ClearPrimarySelection();
}

bool CGlobalsClient::IsControlIdDuplicated (CEditableControl* control)
{
    // False here reads as an id that is unique, the favourable answer. In the name checks above
    // false is the unfavourable one, so the two kinds of test can't be handled alike when there is
    // no server.
    return server != nullptr && server->IsControlIdDuplicated (control);
}

void CGlobalsClient::ConstrainSelectionMove (int& dx, int& dy)
{
    // Both distances are read and written through the references. Without a server nothing is
    // limited: a move of 12, -5 stays 12, -5.
    if (server != nullptr)
        server->ConstrainSelectionMove (dx, dy);
}

void CGlobalsClient::SetControlSelected (CEditableControl* control, bool additive)
{
    if (server != nullptr)
        server->SetControlSelected (control, additive);
}

int CGlobalsClient::GetControlTypeIndex (const juce::Uuid& paletteRowId)
{
    // The fallback can't be told from an index of 0 given by the server, so where that matters
    // check for the server first.
    return server != nullptr ? server->GetControlTypeIndex (paletteRowId) : 0;
}

int CGlobalsClient::GetBackgroundLayerCount()
{
    return server != nullptr ? server->GetBackgroundLayerCount() : 0;
}

int CGlobalsClient::GetForegroundLayerCount()
{
    return server != nullptr ? server->GetForegroundLayerCount() : 0;
}

juce::String CGlobalsClient::WriteExtraFileToTemp (int index, const juce::String& folder)
{
    // An empty result means that there is no path to use, so test it before passing it to a
    // compiler command or opening it.
    return server != nullptr ? server->WriteExtraFileToTemp (index, folder) : juce::String();
}

void CGlobalsClient::UpdateExtraFileTabs (const juce::ValueTree& oldList, const juce::ValueTree& newList)
{
    // The two lists must hold separate data to show a difference. Assigning a juce::ValueTree
    // shares its node, so an old list kept that way changes along with the new one; a createCopy()
    // taken before the edit keeps the earlier state.
    if (server != nullptr)
        server->UpdateExtraFileTabs (oldList, newList);
}

void CGlobalsClient::AddExtraFileTabs (const juce::ValueTree& extraJavaFiles)
{
    if (server != nullptr)
        server->AddExtraFileTabs (extraJavaFiles);
}

juce::String CGlobalsClient::GetExtraFileText (const juce::Uuid& extraFileId)
{
    return server != nullptr ? server->GetExtraFileText (extraFileId) : juce::String();
}

void CGlobalsClient::RemoveExtraFileTab (const juce::ValueTree& record)
{
    if (server != nullptr)
        server->RemoveExtraFileTab (record);
}

void CGlobalsClient::OpenExtraFileTab (const juce::ValueTree& record)
{
    if (server != nullptr)
        server->OpenExtraFileTab (record);
}

void CGlobalsClient::AddOutputText (const juce::String& text)
{
    // Without a server the text is dropped, not held back for later, so messages sent by a
    // component that has no server are lost.
    if (server != nullptr)
        server->AddOutputText (text);
}

void CGlobalsClient::PostOutputPaneMessage (const juce::String& text)
{
    if (server != nullptr)
        server->PostOutputPaneMessage (text);
}

juce::String CGlobalsClient::GetOutputItemText (int row)
{
    // The row is passed on without a range check here.
    return server != nullptr ? server->GetOutputItemText (row) : juce::String();
}

void CGlobalsClient::FindInSource()
{
    if (server != nullptr)
        server->FindInSource();
}

void CGlobalsClient::OnDebuggingStarting (bool fromBackgroundBuild)
{
    if (server != nullptr)
        server->OnDebuggingStarting (fromBackgroundBuild);
}

void CGlobalsClient::OnDebuggingStopped()
{
    if (server != nullptr)
        server->OnDebuggingStopped();
}

bool CGlobalsClient::IsDebugging()
{
    return server != nullptr && server->IsDebugging();
}

bool CGlobalsClient::IsDebuggeeRunning()
{
    return server != nullptr && server->IsDebuggeeRunning();
}

bool CGlobalsClient::IsDebuggeeStopped()
{
    // Not the opposite of IsDebuggeeRunning: without a server both are false. Code that needs a
    // stopped program has to ask this method and not negate the other.
    return server != nullptr && server->IsDebuggeeStopped();
}

bool CGlobalsClient::IsDebuggerActive()
{
    return server != nullptr && server->IsDebuggerActive();
}

void CGlobalsClient::SetCompilePending (bool pending)
{
    if (server != nullptr)
        server->SetCompilePending (pending);
}

juce::OwnedArray<CJavaVariable>* CGlobalsClient::GetSourceTabClassVariables (const juce::String& className)
{
    // The result points at the container itself, not at a copy. A juce::OwnedArray deletes its
    // elements when it is cleared, so variables taken from it must not be kept past a refresh.
    // Null is different from an empty array and needs its own test.
    return server != nullptr ? server->GetSourceTabClassVariables (className) : nullptr;
}

void CGlobalsClient::GetVariableInfo (CJavaVariable* variable, bool fetchValues)
{
    // There is no result to report success, so the caller sees the outcome only in the variable,
    // which stays as it was without a server.
    if (server != nullptr)
        server->GetVariableInfo (variable, fetchValues);
}

bool CGlobalsClient::GetVariablesForClass (const juce::uint8* referenceTypeId,
                                           juce::OwnedArray<CJavaVariable>* fields, bool fetchValues)
{
    // On a false answer without a server the fields array is unchanged and may hold entries from
    // an earlier call, so check the result before reading it.
    return server != nullptr && server->GetVariablesForClass (referenceTypeId, fields, fetchValues);
}

bool CGlobalsClient::RetrieveObjectValues (const juce::uint8* objectId,
                                           juce::OwnedArray<CJavaVariable>* fields, bool fetchValues)
{
    // An object id and a reference type id have the same C++ type, a pointer to bytes. The
    // compiler can't catch one passed in place of the other, here or in GetVariablesForClass.
    return server != nullptr && server->RetrieveObjectValues (objectId, fields, fetchValues);
}

int CGlobalsClient::GetNumSourceTabs()
{
    // With a count of 0, a loop over the tabs makes no pass and does not reach the getters that
    // take a tab index.
    return server != nullptr ? server->GetNumSourceTabs() : 0;
}

juce::String CGlobalsClient::GetSourceTabClassName (int tabIndex)
{
    return server != nullptr ? server->GetSourceTabClassName (tabIndex) : juce::String();
}

juce::uint8* CGlobalsClient::GetSourceTabObjectID (int tabIndex)
{
    // The result is a bare pointer that carries no length, and it can be null. Test it before
    // reading bytes or passing it on as an object id.
    return server != nullptr ? server->GetSourceTabObjectID (tabIndex) : nullptr;
}

bool CGlobalsClient::FindSourceTab (const juce::String& tabName)
{
    return server != nullptr && server->FindSourceTab (tabName);
}

juce::uint8* CGlobalsClient::GetSourceTabRefTypeID (int tabIndex)
{
    return server != nullptr ? server->GetSourceTabRefTypeID (tabIndex) : nullptr;
}

juce::Uuid CGlobalsClient::GetTestModeModuleUUID()
{
    return server != nullptr ? server->GetTestModeModuleUUID() : juce::Uuid::null();
}

bool CGlobalsClient::GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst)
{
    // Without a server the array is left alone even when clearFirst is true, so old entries
    // remain. Clearing a juce::Array of pointers doesn't delete the entries, so someone else has
    // to own them.
    return server != nullptr && server->GetThreadIDs (threads, clearFirst);
}

bool CGlobalsClient::GetCallStack (const juce::uint8* threadId, TCallStack* callStack)
{
    return server != nullptr && server->GetCallStack (threadId, callStack);
}

bool CGlobalsClient::GetLocalVariables (const TDebugLocation* location,
                                        juce::OwnedArray<CJavaVariable>* variables, bool fetchFields)
{
    return server != nullptr && server->GetLocalVariables (location, variables, fetchFields);
}

bool CGlobalsClient::GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId,
                                              CJavaVariable* variable)
{
    // The frame id is passed beside the location, so the caller must supply both and keep them
    // from the same stop of the program.
    return server != nullptr && server->GetValueOfLocalVariable (location, frameId, variable);
}

void CGlobalsClient::SetModuleInstanceID (const juce::uint8* objectId)
{
    if (server != nullptr)
        server->SetModuleInstanceID (objectId);
}

juce::String CGlobalsClient::GetSuperClassName (const juce::uint8* referenceTypeId)
{
    return server != nullptr ? server->GetSuperClassName (referenceTypeId) : juce::String();
}

bool CGlobalsClient::FillClassVariable (const juce::String& className, CJavaVariable* variable,
                                        bool fetchValues)
{
    return server != nullptr && server->FillClassVariable (className, variable, fetchValues);
}

bool CGlobalsClient::GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count)
{
    return server != nullptr && server->GetObjectFields (arrayVariable, withValues, first, count);
}

bool CGlobalsClient::GetArrayElements (CJavaVariable* arrayVariable, int first, int count)
{
    // The window is not limited here, so it should be fitted to GetArrayLength beforehand: with a
    // length of 120 and first at 100, at most 20 elements are left to ask for.
    return server != nullptr && server->GetArrayElements (arrayVariable, first, count);
}

int CGlobalsClient::GetLocationInfo (const TDebugLocation* location, juce::String& className,
                                     juce::String& methodName, int& line, bool dotted)
{
    // The two names and the line are results passed by reference. With the fallback 0 they keep
    // their old values, so give them initial values if they are read regardless of the return
    // value.
    return server != nullptr ? server->GetLocationInfo (location, className, methodName, line, dotted) : 0;
}

void CGlobalsClient::RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree)
{
    if (server != nullptr)
        server->RestoreSourceFileBreakpoints (tabName, tree);
}

void CGlobalsClient::SetExtraFileBreakpoints (juce::ValueTree& extraJavaFiles)
{
    if (server != nullptr)
        server->SetExtraFileBreakpoints (extraJavaFiles);
}

bool CGlobalsClient::HasSuperclassBesidesObject (const juce::uint8* referenceTypeId)
{
    return server != nullptr && server->HasSuperclassBesidesObject (referenceTypeId);
}

int CGlobalsClient::GetClassFields (const juce::uint8* referenceTypeId)
{
    return server != nullptr ? server->GetClassFields (referenceTypeId) : 0;
}

int CGlobalsClient::GetArrayLength (CJavaVariable* arrayVariable)
{
    // A length of 0 makes a loop over the elements end at once, but it doesn't show that the array
    // is really empty.
    return server != nullptr ? server->GetArrayLength (arrayVariable) : 0;
}

juce::uint8* CGlobalsClient::GetArrayElementTypeID (CJavaVariable* arrayVariable)
{
    return server != nullptr ? server->GetArrayElementTypeID (arrayVariable) : nullptr;
}

bool CGlobalsClient::GetObjectValues (const juce::uint8* objectId, CJavaVariable* field)
{
    return server != nullptr && server->GetObjectValues (objectId, field);
}

CTestModeModule* CGlobalsClient::GetTestModeModule()
{
    return server != nullptr ? server->GetTestModeModule() : nullptr;
}

bool CGlobalsClient::RefreshThreadList (const TDebugLocation* location)
{
    // Refreshing and reading are separate steps: GetThreadList below does not call this method. A
    // caller that needs current entries refreshes first and then fetches the list again, testing
    // it for null.
    return server != nullptr && server->RefreshThreadList (location);
}

juce::Array<TThreadEntry*>* CGlobalsClient::GetThreadList()
{
    return server != nullptr ? server->GetThreadList() : nullptr;
}

CDebugComm* CGlobalsClient::GetDebugComm()
{
    return server != nullptr ? server->GetDebugComm() : nullptr;
}

void CGlobalsClient::RegenerateConstructorCode (bool keepBreakpoints)
{
    if (server != nullptr)
        server->RegenerateConstructorCode (keepBreakpoints);
}

bool CGlobalsClient::IsInterestedInFileDrag (const juce::StringArray& files)
{
    // False refuses the drag, which fits FilesDropped doing nothing when there is no server.
    return server != nullptr && server->IsInterestedInFileDrag (files);
}

void CGlobalsClient::FilesDropped (const juce::StringArray& files, int x, int y)
{
    if (server != nullptr)
        server->FilesDropped (files, x, y);
}

juce::String CGlobalsClient::GetMainWindowState()
{
    return server != nullptr ? server->GetMainWindowState() : juce::String();
}

// Does not consult the server even when there is one, unlike the other operations here. A
// component that can launch has to override it; forwarding from here would change what happens in
// components that rely on the empty body. The parameter has no name because it is not used.
void CGlobalsClient::LaunchDebugger (bool)
{
}

void CGlobalsClient::StartBackgroundBuild (bool start)
{
    if (server != nullptr)
        server->StartBackgroundBuild (start);
}

juce::String CGlobalsClient::GetMainSourceClassSignature()
{
    return server != nullptr ? server->GetMainSourceClassSignature() : juce::String();
}

bool CGlobalsClient::IsDebuggerLaunched()
{
    return server != nullptr && server->IsDebuggerLaunched();
}

bool CGlobalsClient::IsAutoCompleteListVisible()
{
    return server != nullptr && server->IsAutoCompleteListVisible();
}

void CGlobalsClient::SaveBrowseInfoToTree (juce::ValueTree& tree)
{
    if (server != nullptr)
        server->SaveBrowseInfoToTree (tree);
}

void CGlobalsClient::LoadBrowseInfoFromTree (const juce::ValueTree& tree)
{
    if (server != nullptr)
        server->LoadBrowseInfoFromTree (tree);
}

void CGlobalsClient::AdjustSourceUpdateLock (bool release, const juce::String& reason)
{
    // The lock lives in the server. Without one no count is kept, so IsSourceUpdateLocked still
    // answers false and GetSourceUpdateLockCount 0 right after a call that takes the lock.
    if (server != nullptr)
        server->AdjustSourceUpdateLock (release, reason);
}

bool CGlobalsClient::IsSourceUpdateLocked()
{
    return server != nullptr && server->IsSourceUpdateLocked();
}

int CGlobalsClient::CountControlsWithPendingCode()
{
    return server != nullptr ? server->CountControlsWithPendingCode() : 0;
}

void CGlobalsClient::EndCodeUpdateBatch (const juce::String& reason)
{
    // The reason is text handed on as it is; ending a batch does not release the source-update
    // lock in this class, so a caller that took the lock has its own call to make.
    if (server != nullptr)
        server->EndCodeUpdateBatch (reason);
}

int CGlobalsClient::GetSourceUpdateLockCount()
{
    return server != nullptr ? server->GetSourceUpdateLockCount() : 0;
}

void CGlobalsClient::ShowSaveControlSetDialog (CEditableControl* control)
{
    if (server != nullptr)
        server->ShowSaveControlSetDialog (control);
}

void CGlobalsClient::RenameControlSet (const juce::Uuid& setId, const juce::String& newName)
{
    if (server != nullptr)
        server->RenameControlSet (setId, newName);
}

void CGlobalsClient::HideSearchBar (bool moveFocus)
{
    if (server != nullptr)
        server->HideSearchBar (moveFocus);
}

juce::String CGlobalsClient::GetSearchText()
{
    return server != nullptr ? server->GetSearchText() : juce::String();
}

bool CGlobalsClient::IsSearchBarVisible()
{
    return server != nullptr && server->IsSearchBarVisible();
}

void CGlobalsClient::RequestFullCodeRegeneration (bool requested)
{
    // The request is kept by the server and not here. Without one, asking with true and then
    // reading IsFullCodeRegenerationRequested gives false.
    if (server != nullptr)
        server->RequestFullCodeRegeneration (requested);
}

bool CGlobalsClient::IsFullCodeRegenerationRequested()
{
    return server != nullptr && server->IsFullCodeRegenerationRequested();
}

bool CGlobalsClient::IsControlSelected (const CEditableControl* control)
{
    return server != nullptr && server->IsControlSelected (control);
}

CEditableControl* CGlobalsClient::AddNewControl (int controlType, juce::Point<int> position, bool undoable,
                                                 const juce::ValueTree& sourceTree, bool select,
                                                 bool constrain, bool newTransaction)
{
    // The four flags are bools in separate places of the argument list, so swapped flags would
    // compile. The order handed on is undoable, then after the tree select, constrain and
    // newTransaction.
    return server != nullptr
        ? server->AddNewControl (controlType, position, undoable, sourceTree, select, constrain,
                                 newTransaction)
        : nullptr;
}

CEditableControl* CGlobalsClient::AddControlAt (int controlType, int x, int y, bool undoable)
{
    return server != nullptr ? server->AddControlAt (controlType, x, y, undoable) : nullptr;
}

CEditableControl* CGlobalsClient::AddControlAtDefaultPosition (int controlType, bool undoable)
{
    return server != nullptr ? server->AddControlAtDefaultPosition (controlType, undoable) : nullptr;
}

void CGlobalsClient::SetPropertyPanelUpdating (bool finished)
{
    // The flag is called finished, so its sense can't be read from the method's name alone. It is
    // handed on without being inverted.
    if (server != nullptr)
        server->SetPropertyPanelUpdating (finished);
}

void CGlobalsClient::SetAutoUpdateExternalSource (bool shouldUpdate)
{
    if (server != nullptr)
        server->SetAutoUpdateExternalSource (shouldUpdate);
}

bool CGlobalsClient::GetAutoUpdateExternalSource()
{
    return server != nullptr && server->GetAutoUpdateExternalSource();
}

double CGlobalsClient::GetTempo()
{
    // The fallback is positive, so dividing by the tempo works without a server: 60.0 / 120.0
    // gives 0.5.
    return server != nullptr ? server->GetTempo() : 120.0;
}

bool CGlobalsClient::IsLoadingProject()
{
    return server != nullptr && server->IsLoadingProject();
}

void CGlobalsClient::ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile)
{
    if (server != nullptr)
        server->ReloadUserSkin (oldSkinId, skinFile);
}

void CGlobalsClient::DetachSkinFromControls (const juce::String& skinIdText)
{
    // Takes the id as text, while ReloadUserSkin takes a juce::Uuid. JUCE can write the same id
    // with or without dashes, so the caller has to use the form that the receiver compares with.
    if (server != nullptr)
        server->DetachSkinFromControls (skinIdText);
}

void CGlobalsClient::ReloadUserSkins()
{
    if (server != nullptr)
        server->ReloadUserSkins();
}

juce::Image CGlobalsClient::GetSkinThumbnailById (const juce::Uuid& skinId)
{
    // The fallback is a null image; test it with isValid() before asking for its size to lay out a
    // row.
    return server != nullptr ? server->GetSkinThumbnailById (skinId) : juce::Image();
}

void CGlobalsClient::DeselectAll()
{
    if (server != nullptr)
        server->DeselectAll();
}

CEditableControl* CGlobalsClient::DuplicateControls (CEditableControl* primary, int dx, int dy,
                                                     const juce::Array<CEditableControl*>& controls,
                                                     bool makeDragTarget)
{
    // The list of controls is given by the caller, so the current selection is not consulted here.
    // The next two methods take no list and leave that choice to the server.
    return server != nullptr
        ? server->DuplicateControls (primary, dx, dy, controls, makeDragTarget)
        : nullptr;
}

CEditableControl* CGlobalsClient::DuplicateSelection (CEditableControl* primary, bool makeDragTarget)
{
    return server != nullptr ? server->DuplicateSelection (primary, makeDragTarget) : nullptr;
}

CEditableControl* CGlobalsClient::DuplicateSelectionAt (CEditableControl* primary, int dx, int dy,
                                                        bool makeDragTarget)
{
    return server != nullptr ? server->DuplicateSelectionAt (primary, dx, dy, makeDragTarget) : nullptr;
}

void CGlobalsClient::LinkSelectedControls (bool undoable)
{
    if (server != nullptr)
        server->LinkSelectedControls (undoable);
}

void CGlobalsClient::NotifySelectedControlToFront()
{
    // A server call of its own, not a combination of GetSelectedControls and NotifyControlToFront,
    // so overriding those two does not affect it.
    if (server != nullptr)
        server->NotifySelectedControlToFront();
}

void CGlobalsClient::NotifySelectedControlForward()
{
    if (server != nullptr)
        server->NotifySelectedControlForward();
}

void CGlobalsClient::NotifySelectedControlToBack()
{
    if (server != nullptr)
        server->NotifySelectedControlToBack();
}

void CGlobalsClient::NotifySelectedControlBackward()
{
    if (server != nullptr)
        server->NotifySelectedControlBackward();
}

int CGlobalsClient::GetNumExtraJavaFiles()
{
    return server != nullptr ? server->GetNumExtraJavaFiles() : 0;
}

int CGlobalsClient::GetNumExtraJarFiles()
{
    return server != nullptr ? server->GetNumExtraJarFiles() : 0;
}

bool CGlobalsClient::IsSourceCompiledWithDebugInfo()
{
    return server != nullptr && server->IsSourceCompiledWithDebugInfo();
}

//==============================================================================
juce::String CGlobalsClient::GetProjectsFolder() const
{
    // The server's method has another name, GetLastProjectsFolder. Its answer is returned even if
    // it is empty; the documents folder below replaces a missing server and not an empty path.
    if (server != nullptr)
        return server->GetLastProjectsFolder();

    return PlatformFolders::GetDocumentsFolder().getFullPathName();
}

juce::String CGlobalsClient::GetProjectFileName() const
{
    return server != nullptr ? server->GetProjectFileName() : juce::String();
}

CTrellaneLookAndFeel* CGlobalsClient::GetDesignerLookAndFeel() const
{
    // Null can be given to juce::Component::setLookAndFeel, which then falls back to the inherited
    // look. A non-null look is not owned by the component that uses it and has to outlive that
    // use.
    return server != nullptr ? server->GetDesignerLookAndFeel() : nullptr;
}

juce::String CGlobalsClient::GetHelpFolder() const
{
    return server != nullptr ? server->GetHelpFolder() : juce::String();
}

void CGlobalsClient::ShowComponentOnInterface (juce::Component* component) const
{
    // The method can be const although it acts on the server, because const protects the pointer
    // held here and not the object it points to.
    if (server != nullptr)
        server->ShowComponentOnInterface (component);
}

void CGlobalsClient::SetProjectModified (bool modified) const
{
    if (server != nullptr)
        server->SetProjectModified (modified);
}

juce::String CGlobalsClient::GetSkinNameForUUID (const juce::Uuid& skinId) const
{
    return server != nullptr ? server->GetSkinNameForUUID (skinId) : juce::String();
}

juce::String CGlobalsClient::GetTempFolder() const
{
    // As with the projects folder, an empty path from the server is handed on and not replaced by
    // the system folder below.
    if (server != nullptr)
        return server->GetTempFolder();

    return PlatformFolders::GetTemporaryFolder().getFullPathName();
}

juce::String CGlobalsClient::GetLastImagesFolder() const
{
    // Unlike the projects and temporary folders this has no folder to fall back on, so a file
    // chooser needs a starting place of its own when the text is empty.
    return server != nullptr ? server->GetLastImagesFolder() : juce::String();
}

bool CGlobalsClient::GetCodeEditorIndentClass() const
{
    return server != nullptr && server->GetCodeEditorIndentClass();
}

juce::String CGlobalsClient::GetJavacVersion() const
{
    // Reads a data member of the server instead of calling a method, so renaming or hiding that
    // member breaks this line. The string is returned by value and doesn't follow a later change.
    return server != nullptr ? server->javacVersion : juce::String();
}

bool CGlobalsClient::GetAutoUpdateExternalJarFiles() const
{
    // The test is turned round compared with the other queries: a null pointer makes the left side
    // true and the || skips the call. With a server that answers false the result is false;
    // writing != and && here would turn the no-server answer into false.
    return server == nullptr || server->GetAutoUpdateExternalJarFiles();
}
