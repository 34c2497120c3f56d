#pragma once

#include "platform/JuceIncludes.h"

#include "GlobalsServicesTypes.h"

//==============================================================================
// The services that only the central controller can give to the designer's
// components: the module being designed, the panes, preferences, folders,
// skins, the undo manager, build, test and debugger commands, and messages to
// the other process. The controller implements every operation; many of them
// route to the component that owns the data, whose CGlobalsClient override of
// the same name answers.
//
// Everything runs on the message thread unless an operation says otherwise.
// JDWP ids travel as pointers to 8-byte slots (null or all zero means none);
// the debugger queries answer false, 0 or null for a null argument.
class CGlobalsServer
{
public:
    CGlobalsServer();
    virtual ~CGlobalsServer();

    // The operations, in the order of the services table (GlobalsServices.def).
#include "GlobalsServerOperations.inc"

    //==========================================================================
    // Base members

    // Starts a named undo transaction unless there is no undo manager or
    // either suspension counter is positive; true when it started one.
    bool BeginUndoTransaction (const juce::String& transactionName);

    // For the debugger menus: resume and step need the first, pause the second.
    bool IsDebuggingAndPaused();
    bool IsDebuggingAndRunning();

    // While positive, GetUndoManager (true) gives none and no transaction
    // begins: raised around undo, redo, opening a project and drawing thumbnails.
    int undoSuspendCount = 0;
    // While positive, no transaction begins, so every change joins the open one.
    int undoGroupCount = 0;

    // Guards the skin lists, the thumbnail queue and the pending thumbnail saves.
    juce::CriticalSection SkinLock;

    // While positive, the controls made are the skin pictures' stand-ins:
    // they take no names, so the open module's numbering stays untouched.
    int temporaryControlCount = 0;
    // While positive, the control being made takes every key from a stored
    // tree next, which also makes its panel copy: a class may leave its own.
    int restoringControlCount = 0;

    // Set while a control set creates its controls; controls skip code updates.
    bool isLoadingControlSet = false;
    // Set while the controller renders the module file.
    bool isRenderingModule = false;
    // Cleared by a key press in the code editor, set again by mouse movement;
    // tooltips stay hidden while it is clear.
    bool mouseMovedSinceKey = true;

    // The JDK version probe: a "java version" line is awaited, and the texts found.
    bool bVersionProbePending = false;
    juce::String javaVersion;
    juce::String javacVersion;

protected:
    // The rule an implementation of GetUndoManager applies to its manager.
    juce::UndoManager* ApplyUndoSuspension (juce::UndoManager* undoManager,
                                            bool respectSuspension) const noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CGlobalsServer)
};
