#include "designer/module/CEditableModule.h"

CEditableModule::CEditableModule (OmbrixObjects* record, CGlobalsServer* services)
    : JavaModule (record, 0, 360, {}, false),
      CGlobalsClient (services)
{
    const juce::Uuid testModeId;
    moduleTree = juce::ValueTree (ModuleKeys::moduleType_);
    ModuleKeys::SetNewModuleProperties (moduleTree, testModeId);

    codeTree = juce::ValueTree (ModuleKeys::codeType);
    controlsTree = juce::ValueTree (ModuleKeys::controlsType);
    moduleTree.appendChild (codeTree, nullptr);
    moduleTree.appendChild (controlsTree, nullptr);

    setSize (144, 360);
}

CEditableModule::~CEditableModule()
{
    controls.clear();
    removedControls.clear();
}
