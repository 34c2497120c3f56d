#pragma once

#include "runtime/rack/CabinetMgr.h"
#include "services/CGlobalsClient.h"
#include "hostmain/AboutModuleBox.h"

class CMainInterface;

// The designer's rack: the rack with the services of the controller that owns
// it. Its commands are the controller's and files dropped on it go to the
// controller's file-drop handling; both stop once the controller lets go.
class CTrellaneCabinetManager : public CabinetMgr,
                                public CGlobalsClient,
                                public juce::FileDragAndDropTarget
{
public:
    CTrellaneCabinetManager (OmbrixObjects* record, CGlobalsServer* services, CMainInterface* owner);
    ~CTrellaneCabinetManager() override;

    CMainInterface* GetOwner() const noexcept { return owner; }
    // On the rack, the undo manager is the rack's own.
    using CabinetMgr::GetUndoManager;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    // A profiling client's cabinets take only the author's own modules.
    Cabinet* CreateCabinet (OmbrixObjects* globals, int width) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The catalog's help address of the module class, only when it is an
    // https address on the web service's site (else empty, logged).
    juce::String FindProductHelpURL (const juce::String& classPath) override;

    // What the catalog knows of one of the rack's modules, in the rack's one
    // information box over the parent.
    void ShowAboutModule (juce::Component* parent, JavaModule* module);
    // The module menu's "About...": the box over the rack, for a Java-backed
    // module only.
    void ShowAboutModule (Module& module) override;
    // The box is made at its first use: its texts would be the process's
    // first use of fonts, made while the rack is built, before the look and
    // feel (which waits for the font look-through) exists.
    AboutModuleBox& GetAboutModuleBox();

private:
    CMainInterface* owner = nullptr;
    std::unique_ptr<AboutModuleBox> aboutModuleBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTrellaneCabinetManager)
};
