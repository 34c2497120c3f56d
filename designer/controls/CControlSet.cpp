#include "designer/controls/CControlSet.h"
#include "designer/controls/ControlFactory.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "ui/helpers/FileNameHelpers.h"

const juce::Identifier CControlSet::setNameKey ("CControlSet.setName");

namespace
{
    // The name part of a set file: the text between the last separator and
    // the last dot after it.
    juce::String ControlSetNameFromPath (const juce::String& path)
    {
        const int slash = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        const int dot = path.lastIndexOfChar ('.');
        if (dot > slash + 1)
            return path.substring (slash + 1, dot);
        if (slash >= 0)
            return path.substring (slash + 1);
        return path;
    }
}

CControlSet::CControlSet (const juce::String& setFile, OmbrixObjects* setOwner, CGlobalsServer* setServer)
    : name (DecodeFileNameChars (ControlSetNameFromPath (setFile))),
      filePath (setFile),
      owner (setOwner),
      server (setServer)
{
}

CControlSet::CControlSet (const juce::String& setName)
    : name (setName)
{
}

CControlSet::~CControlSet()
{
    ClearControls();
}

void CControlSet::ClearControls()
{
    controls.clear();
}

bool CControlSet::LoadControlSetFromFile (const juce::String& setFile, OmbrixObjects* setOwner, CGlobalsServer* setServer)
{
    if (setFile.isEmpty() || ! juce::File (setFile).existsAsFile())
        return false;
    filePath = setFile;
    owner = setOwner;
    server = setServer;
    return LoadControlSet();
}

bool CControlSet::LoadControlSet()
{
    if (server == nullptr)
        return false;
    if (filePath.isEmpty() || ! juce::File (filePath).existsAsFile())
        return false;

    ClearControls();
    juce::FileInputStream in { juce::File (filePath) };
    if (! in.openedOk())
        return false;
    // A damaged or foreign file must not make the reader run wild.
    auto root = ValueTreeReader::Read (in);
    if (! root.isValid())
        return false;
    const auto storedName = root[setNameKey].toString();
    if (storedName.isEmpty())
        return false;
    name = storedName;

    server->isLoadingControlSet = true;
    for (const auto& child : root)
    {
        const int typeId = (int) child[ControlKeys::controlType];
        if (typeId < 0 || typeId > 36)
            continue;
        // Made apart from the module, a set's control takes its names from
        // the file: named by the module first, it would use up the numbers
        // the module's own next controls are to have.
        ++server->temporaryControlCount;
        auto control = CreateControlOfType (owner, typeId, server);
        --server->temporaryControlCount;
        if (control == nullptr)
            continue;
        control->CopyFromTree (child, nullptr);
        control->SyncPropertiesPanelTree();
        // Sample content that is never stored (a check box's caption, a list's items).
        control->InitialiseNewControl();
        controls.add (control.release());
    }
    server->isLoadingControlSet = false;
    isLoaded = true;
    return ! controls.isEmpty();
}

bool CControlSet::SaveControlSet (const juce::String& setFile, OmbrixObjects* setOwner, CGlobalsServer* setServer)
{
    if (name.isEmpty() || controls.isEmpty() || setFile.isEmpty())
        return false;
    owner = setOwner;
    server = setServer;

    juce::ValueTree root (juce::Identifier ("ControlSet:" + name));
    root.setProperty (setNameKey, name, nullptr);
    for (auto* control : controls)
        root.appendChild (control->GetControlTree().createCopy(), nullptr);

    // Written beside the target, then moved over it: a failed write leaves
    // the old file as it was, and a folder at the path is never replaced.
    const juce::File target (setFile);
    if (target.isDirectory())
        return false;
    if (! SafeFileReplace::Write (target, false, [&root] (juce::OutputStream& out)
                                  {
                                      root.writeToStream (out);
                                      return true;
                                  }))
        return false;
    filePath = setFile;
    return true;
}
