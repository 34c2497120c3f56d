/*
 * Edits a skin as a ValueTree: a template or project file is loaded into workingTree, its
 * placeholders become rows in the property panel, and a preview control wears the result. Row
 * edits write straight into workingTree, then the listener callbacks mark the skin as changed and
 * rebuild the preview from a converted copy. Saving converts copies of the same tree into a
 * project file and a skin file. templateValue and currentTemplatePath together track the chosen
 * skin type and have to be kept in step. SetFolders has to run before Show, which starts with a
 * new skin from the current template.
 */
#include "designer/skineditor/SkinEditor.h"

#include "designer/controls/CDesignerPrompts.h"
#include "platform/SafeFileReplace.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/controls/panel/OmbrixDigitalCounter.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/rack/OmbrixJack.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/MessageBoxes.h"

namespace
{
    const juce::String skinNameLabel ("Skin Name");

    // The caller owns the new control. An unknown or empty type gives null, which
    // CreatePreviewControl turns into an empty preview. A dial ring is shown on a knob, so both
    // types make the same control.
    OmbrixComponent* MakePreviewControl (const juce::String& type, OmbrixObjects* objects)
    {
        if (type == "switch")          return new OmbrixSwitch (objects);
        if (type == "analog-vumeter")  return new OmbrixAnalogVUMeter (objects);
        if (type == "button")          return new OmbrixButton (objects);
        if (type == "toggle")          return new OmbrixToggle (objects, 0);
        if (type == "knob" || type == "dial-ring") return new OmbrixKnob (objects);
        if (type == "digital-counter") return new OmbrixDigitalCounter (objects, 2);
        if (type == "led")             return new OmbrixLED (objects);
        if (type == "horiz-slider")    return new OmbrixSlider (objects, false);
        if (type == "vert-slider")     return new OmbrixSlider (objects, true);
        if (type == "vert-vumeter" || type == "horiz-vumeter") return new OmbrixVUMeter (objects);
        if (type == "jack" || type == "midijack")
        {
            auto* jack = new OmbrixJack (objects, type == "jack" ? 0 : 2);
            // Jacks get a size at once, 37 or 57 square. RefreshPreview uses a skin's default size
            // only for a component that has none, so it leaves this one alone.
            const int side = type == "jack" ? 37 : 57;
            jack->component->setSize (side, side);
            return jack;
        }
        return nullptr;
    }

    // The editor's window: its close button and Escape ask about unsaved
    // changes first; Cancel keeps it open.
    class SkinEditorWindow : public juce::DialogWindow
    {
    public:
        SkinEditorWindow (SkinEditor& owner)
            : juce::DialogWindow (Translate ("Skin Editor"), juce::Colour (0xff282827), true, true), editor (owner)
        {
            setUsingNativeTitleBar (false);
            // The window does not own the editor: it is deleted when its modal state ends, while
            // the editor lives on and can be shown again.
            setContentNonOwned (&editor, true);
        }

        void closeButtonPressed() override { editor.TryClose(); }
        bool escapeKeyPressed() override
        {
            // The key counts as handled even when the author cancels, so nothing else reacts to
            // it.
            editor.TryClose();
            return true;
        }

    private:
        SkinEditor& editor;
    };

    // ChoicePropertyComponent gives no access to its combo box, so the box is looked for among the
    // row's children.
    juce::ComboBox* FindComboBox (juce::Component& row)
    {
        for (auto* child : row.getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                return box;
        return nullptr;
    }
}

void SkinEditor::PreviewDeleter::operator() (OmbrixComponent* control) const
{
    if (control == nullptr)
        return;
    // The component leaves its parent while the control is still whole; only then are skin and
    // control let go.
    if (auto* component = control->component)
        if (auto* parent = component->getParentComponent())
            parent->removeChildComponent (component);
    OmbrixComponent::ReleaseSkinAndDelete (control);
}

SkinEditor::SkinEditor (OmbrixObjects* objects, CGlobalsServer* services)
    : CGlobalsClient (services), previewObjects (objects)
{
    SetColor (0xff282827);

    toolbar.setVertical (false);
    toolbar.setColour (juce::Toolbar::backgroundColourId, juce::Colour (0xff282827));
    toolbar.addDefaultItems (toolbarFactory);
    addAndMakeVisible (toolbar);

    previewArea.SetColor (0xff0a0a0a);
    previewBar.SetColor (0xff3c3c3c);
    addAndMakeVisible (previewArea);
    addAndMakeVisible (propertyPanel);
    addAndMakeVisible (previewBar);

    enabledToggle.setToggleState (true, juce::dontSendNotification);
    enabledToggle.setBounds (7, 7, 24, 24);
    enabledToggle.addListener (this);
    previewBar.addAndMakeVisible (enabledToggle);

    valueLabel.setText ("Control Value: ", juce::dontSendNotification);
    // The slider starts where the label ends, so the width follows the font: a text 90.2 pixels
    // wide gives 91 + 5 = 96, and the slider begins at 30 + 96 = 126.
    const int labelWidth = (int) std::ceil (valueLabel.getFont().getStringWidthFloat (valueLabel.getText())) + 5;
    valueLabel.setBounds (30, 7, labelWidth, 24);
    previewBar.addAndMakeVisible (valueLabel);

    valueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    valueSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 24);
    valueSlider.setRange (0.0, 1.0, 0.01);
    valueSlider.setBounds (valueLabel.getRight(), 8, 180, 24);
    valueSlider.addListener (this);
    previewBar.addAndMakeVisible (valueSlider);

    templateValue.addListener (this);
    // Comes last because it calls resized, which lays out the children set up above.
    setSize (650, 400);
}

SkinEditor::~SkinEditor()
{
    // First, so that nothing done below can come back through valueChanged.
    templateValue.removeListener (this);
    Clear();
    // Clear ends by making a fresh preview control for the type still in workingTree, so that one
    // has to be dropped here as well.
    previewControl.reset();
    resources.ReleaseAll();
    // The pointer is null if the window has already been deleted at the end of its modal state.
    if (auto* window = dialogWindow.getComponent())
        delete window;
}

//==============================================================================
void SkinEditor::SetFolders (const juce::File& templates, const juce::File& skins)
{
    templatesFolder = templates;
    skinsFolder = skins;
    lastOpenFolder = skins;
    // Looks in the folder itself, not in subfolders. The files are added to the list, so a second
    // call would add to what the first one found.
    for (const auto& entry : juce::RangedDirectoryIterator (templatesFolder, false, "*.skintemplate",
                                                            juce::File::findFiles))
        templateFiles.add (entry.getFile());

    // Besides making the row, this picks the first template as the current one, which gives
    // NewSkin a file to load.
    juce::Array<juce::PropertyComponent*> rows;
    AddSkinTypeProperty (rows);
    AddRows (rows, {});
}

void SkinEditor::Show (juce::Component* centreAround)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (dialogWindow != nullptr)
        return;
    dialogId = juce::Uuid();
    auto* window = new SkinEditorWindow (*this);
    window->centreAroundComponent (centreAround, getWidth(), getHeight());
    window->setVisible (true);
    // The last argument lets the modal manager delete the window when it is dismissed.
    window->enterModalState (true, nullptr, true);
    window->setTitleBarTextCentred (false);
    auto* knowAbouter = new CModalKnowAbouter (dialogId);
    knowAbouter->AddListener (this);
    // Must follow enterModalState: the manager attaches a callback only to a component that is
    // already modal. It then owns the callback, through which OnModalStateFinished is reached.
    juce::ModalComponentManager::getInstance()->attachCallback (window, knowAbouter);
    dialogWindow = window;
    window->setResizable (true, true);
    window->setResizeLimits (650, 400, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    // Runs after dialogWindow is set, since UpdateTitle does nothing without it.
    NewSkin();
}

void SkinEditor::AddListener (Listener* listener)
{
    // Null and repeated listeners are dropped. The list does not own its entries, so a listener
    // has to remove itself before it is destroyed.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void SkinEditor::RemoveListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
void SkinEditor::UpdateTitle()
{
    if (auto* window = dialogWindow.getComponent())
        window->setName (Translate ("Skin Editor") + (hasUnsavedChanges ? " *" : ""));
}

void SkinEditor::SetChanged (bool changed)
{
    // The title is touched only when the state flips. Code that writes the flag directly, as
    // valueChanged, AddSection and RemoveSection do, has to call UpdateTitle itself.
    if (changed == hasUnsavedChanges)
        return;
    hasUnsavedChanges = changed;
    UpdateTitle();
}

bool SkinEditor::AskToSaveChanges()
{
    if (! hasUnsavedChanges)
        return true;
    const int answer = CDesignerPrompts::Get().AskYesNoCancel (
        "Save Changes?", "You have unsaved changes. Would you like to save your changes?");
    // 0 is Cancel and 1 is Yes; any other answer goes on without saving. The result says whether
    // to go on, not whether a file was written.
    if (answer == 0)
        return false;
    if (answer == 1)
        SaveSkin();
    return true;
}

bool SkinEditor::TryClose()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! AskToSaveChanges())
        return false;
    // A declined or failed save leaves the mark; the author chose to go on.
    hasUnsavedChanges = false;
    // Ends the modal state, which leads to OnModalStateFinished and the deletion of the window.
    if (auto* window = dialogWindow.getComponent())
        window->exitModalState (0);
    return true;
}

//==============================================================================
void SkinEditor::NewSkin()
{
    if (! AskToSaveChanges())
        return;
    Clear();
    LoadTemplate (juce::File (currentTemplatePath));
    // Has to follow LoadTemplate, which points skinNameValue at the new tree's name. If the
    // template has a default name, clearing it calls valueChanged at once and sets the change
    // mark, which the next line takes off.
    skinNameValue.setValue (juce::String());
    SetChanged (false);
    // The fresh preview control wears the template's defaults at once.
    RefreshPreview();
}

void SkinEditor::OpenSkin()
{
    if (! AskToSaveChanges())
        return;
    const auto chosen = CDesignerPrompts::Get().ChooseFileToOpen ("Open Skin", lastOpenFolder,
                                                                  "*.skintemplate;*.skinproject");
    if (chosen.getFullPathName().isEmpty() || ! chosen.existsAsFile())
    {
        // The author has already been asked about the old changes. With the mark still set,
        // NewSkin would ask a second time.
        SetChanged (false);
        NewSkin();
        return;
    }
    Clear();
    lastOpenFolder = chosen;
    LoadTemplate (chosen);
    RefreshPreview();
    // Last, so that changes reported while the rows and the preview were built do not leave a
    // freshly opened skin marked as changed.
    SetChanged (false);
}

void SkinEditor::Clear()
{
    // The rows go before the values and the preview they work with. workingTree, the template path
    // and the change mark are left alone, so a caller that wants another skin has to load it
    // afterwards.
    propertyPanel.clear();
    rowValues.clear();
    previewControl.reset();
    ReleasePreviewResources();
    // No notification is sent, so buttonClicked does not run and build the preview again. For the
    // same reason the slider and label it would enable are enabled by hand below.
    enabledToggle.setToggleState (true, juce::dontSendNotification);
    valueSlider.setValue (0.0, juce::dontSendNotification);
    valueSlider.setEnabled (true);
    valueLabel.setEnabled (true);
}

void SkinEditor::ReleasePreviewResources()
{
    // The old control may still wear a skin made with these resources, so releasing them always
    // goes together with a new, bare control. Callers that want it skinned have to apply the skin
    // again.
    resources.ReleaseAll();
    CreatePreviewControl();
}

void SkinEditor::CreatePreviewControl()
{
    previewControl.reset();
    previewControl.reset (MakePreviewControl (workingTree.getProperty ("type").toString(), previewObjects));
    // Either there is a control with a component or previewControl is null, so the other methods
    // need only the one null check.
    if (previewControl == nullptr || previewControl->component == nullptr)
    {
        previewControl.reset();
        return;
    }
    previewControl->showsContextMenu = false;
    previewControl->component->setVisible (true);
    previewArea.addAndMakeVisible (previewControl->component);
    CentrePreview();
}

void SkinEditor::CentrePreview()
{
    if (auto* component = GetPreviewComponent())
        component->setCentrePosition (previewArea.getLocalBounds().getCentre());
}

void SkinEditor::RefreshPreview()
{
    // Comes before the conversion for two reasons: the conversion fills resources anew, and it may
    // set the size of the preview component, which must be the new one.
    ReleasePreviewResources();
    if (previewControl == nullptr)
        return;

    // The conversion rewrites the tree it is given, while workingTree has to keep the attributes
    // the rows are bound to, so a copy is converted.
    auto skinTree = workingTree.createCopy();
    ConvertToSkinTree (skinTree);
    Skin skin;
    skin.LoadFromTree (skinTree);
    previewControl->ApplySkin (skin);
    // A dial ring is no knob skin: the knob wears it as its ring.
    if (skinTree["type"].toString() == "dial-ring")
        if (auto* knob = dynamic_cast<OmbrixKnob*> (previewControl.get()))
            knob->SetDialRingSkinFromTree (skinTree);

    auto* component = previewControl->component;
    skin.ParseDefaultSize();
    // The default size is a last resort: a component of 0 by 0 with a default of 40 by 40 becomes
    // 40 by 40, while one sized by its constructor or by the conversion stays as it is.
    if ((component->getWidth() <= 0 || component->getHeight() <= 0)
        && skin.GetDefaultWidth() > 0 && skin.GetDefaultHeight() > 0)
        component->setSize (skin.GetDefaultWidth(), skin.GetDefaultHeight());

    // The control is new each time, so the toggle's state has to be applied again.
    component->setEnabled (enabledToggle.getToggleState());
    CentrePreview();
    component->repaint();
}

//==============================================================================
void SkinEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* button = dynamic_cast<SkinToolbarButton*> (source);
    if (button == nullptr)
        return;
    // The numbers are the item ids of the toolbar buttons and have to agree with those
    // toolbarFactory hands out.
    switch (button->getItemId())
    {
        case 3: NewSkin(); break;
        case 4: OpenSkin(); break;
        case 5: SaveSkin(); break;
        default: break;
    }
}

void SkinEditor::buttonClicked (juce::Button* button)
{
    if (button != &enabledToggle)
        return;
    const bool on = enabledToggle.getToggleState();
    valueSlider.setEnabled (on);
    valueLabel.setEnabled (on);
    // A full rebuild is enough here, as RefreshPreview reads the toggle when it sets the new
    // control's enabled state.
    RefreshPreview();
}

void SkinEditor::sliderValueChanged (juce::Slider* slider)
{
    // The slider runs from 0 to 1, so its value is passed on unscaled. It moves only the preview
    // and never touches workingTree, so the skin is not marked as changed.
    if (slider == &valueSlider && previewControl != nullptr)
        previewControl->SetNormalizedValue (valueSlider.getValue(), true, true, true);
}

void SkinEditor::comboBoxChanged (juce::ComboBox*)
{
    // Reached from the choice rows of a template. They have no entry in rowValues, so their edits
    // are noticed here and not in valueChanged.
    RefreshPreview();
    SetChanged (true);
    UpdateTitle();
}

void SkinEditor::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (templateValue) || value == templateValue)
    {
        // The flag swallows one report of a change that the editor made itself. Value reports to
        // its listeners later, not inside setValue, so a flag raised only around that call would
        // be down again when the report arrives.
        if (ignoreNextTemplateChange)
        {
            ignoreNextTemplateChange = false;
            return;
        }
        const auto chosen = templateValue.toString();
        // SelectTemplateForType and AddSkinTypeProperty store the path before they set
        // templateValue, so the report of their change ends here and does not load the template
        // again.
        if (chosen == currentTemplatePath)
            return;
        if (! AskToSaveChanges())
        {
            // On Cancel the box already shows the new type. With template A loaded and B chosen,
            // the value goes back to A, and the flag keeps that step from counting as another
            // choice.
            ignoreNextTemplateChange = true;
            templateValue.setValue (currentTemplatePath);
            UpdateTitle();
            return;
        }
        currentTemplatePath = chosen;
        LoadTemplate (juce::File (currentTemplatePath));
        RefreshPreview();
        UpdateTitle();
        return;
    }
    // What is left is an edit in a text or number row, which has already written its value into
    // workingTree.
    hasUnsavedChanges = true;
    RefreshPreview();
    UpdateTitle();
}

void SkinEditor::OnModalStateFinished (int, juce::Uuid)
{
    Clear();
    // One save is enough, however many times the skin was edited afterwards; closing without any
    // save sends nothing.
    if (skinSavedSinceCreation)
        sendActionMessage ("skin editor closed");
}

void SkinEditor::resized()
{
    // At 650 by 400 the top and bottom bars are 40 high and the panel's half is 325 wide, which
    // leaves 325 by 320 for the preview. The minimums keep heights from going negative: at a
    // height of 30 the toolbar takes 30 and the preview and its bar get 0.
    const int w = getWidth(), h = getHeight();
    const int t = juce::jmin (h, 40);
    const int b = juce::jmin (h - t, 40);
    const int r = w / 2;
    toolbar.setBounds (juce::jmin (w, 10), 0, w - juce::jmin (w, 10), t);
    propertyPanel.setBounds (w - r, t, r - 10, h - t);
    previewArea.setBounds (0, t, w - r, h - t - b);
    previewBar.setBounds (0, h - b, w - r, b);
    CentrePreview();
}

//==============================================================================
// Templates and rows

void SkinEditor::AddRows (juce::Array<juce::PropertyComponent*>& rows, const juce::String& sectionTitle)
{
    if (rows.isEmpty())
        return;
    if (sectionTitle.isEmpty())
        propertyPanel.addProperties (rows);
    else
        propertyPanel.addSection (sectionTitle, rows, true);
    // The panel owns the components now. Emptying the list keeps the same rows from being handed
    // over twice.
    rows.clear();
}

void SkinEditor::LoadTemplate (const juce::File& file)
{
    auto tree = SkinTemplate::ReadFile (file);
    if (! tree.isValid())
    {
        // A bad file is only logged: workingTree stays as it was, and so does the panel as the
        // caller left it.
        LogLine ("SkinEditor::LoadTemplate bad template file chosen => " + file.getFullPathName());
        return;
    }
    workingTree = tree;
    // Set before the rows are built, because AddAttributeProperties looks for default pictures
    // relative to this folder.
    loadedFileFolder = file.getParentDirectory();
    propertyPanel.clear();
    rowValues.clear();
    CreatePreviewControl();
    SelectTemplateForType();

    juce::Array<juce::PropertyComponent*> rows;
    AddSkinTypeProperty (rows);
    AddNodeProperties (workingTree, rows, false);
    AddRows (rows, {});
    // Repeated because a "_TemplateFrom_" attribute met while building the rows may have put a
    // stored path into templateValue. A known template whose name matches the tree's type takes
    // precedence over it.
    SelectTemplateForType();
}

void SkinEditor::AddSkinTypeProperty (juce::Array<juce::PropertyComponent*>& rows)
{
    // Names and paths share their indexes: the box shows the base name, while templateValue holds
    // the full path.
    juce::StringArray names;
    juce::Array<juce::var> paths;
    for (const auto& file : templateFiles)
    {
        names.add (SkinTemplate::BaseName (file.getFullPathName()));
        paths.add (file.getFullPathName());
    }
    // Happens until a template is known. With no template files the path stays empty and the box
    // has no entries.
    if (currentTemplatePath.isEmpty())
    {
        currentTemplatePath = templateFiles.isEmpty() ? juce::String() : templateFiles.getFirst().getFullPathName();
        templateValue.setValue (currentTemplatePath);
    }
    rows.add (new juce::ChoicePropertyComponent (templateValue, "Skin Type", names, paths));
}

void SkinEditor::SelectTemplateForType()
{
    const auto type = workingTree.getProperty ("type").toString();
    for (const auto& file : templateFiles)
    {
        // A tree of type "knob" selects the file whose base name is "knob". Without a match the
        // current choice stays.
        if (SkinTemplate::BaseName (file.getFullPathName()) == type)
        {
            // Path first, then value: valueChanged compares the two and ignores the change when
            // they are equal.
            currentTemplatePath = file.getFullPathName();
            templateValue.setValue (currentTemplatePath);
            return;
        }
    }
}

juce::ValueTree SkinEditor::CreateSectionInstance (const juce::ValueTree& repeatNode, const juce::String& instanceName) const
{
    // Only the children are taken over, not the repeat node's own attributes such as its counters.
    // They are copied because a node can have just one parent, and the repeat node must keep its
    // own for later sections.
    juce::ValueTree instance { juce::Identifier (instanceName) };
    for (const auto& child : repeatNode)
        instance.appendChild (child.createCopy(), nullptr);
    // Lets AddNodeProperties recognise the node as a finished section when a saved project is
    // opened again.
    instance.setProperty ("repeater", "1", nullptr);
    return instance;
}

// Walks the tree depth first and collects rows until a section takes them. Repeat nodes, their
// instances and groups each close a titled section after their children; a plain node inside one
// adds its rows to that section.
void SkinEditor::AddNodeProperties (juce::ValueTree node, juce::Array<juce::PropertyComponent*>& rows, bool insideSection)
{
    auto title = node.getType().toString();
    const auto name = node.getType().toString();
    const bool isRepeat = SkinTemplate::IsRepeatNode (node);
    const bool isGroup = name == "_IDEGroup_";
    bool isInstance = false;
    juce::ValueTree repeatNodeWithNewInstance;

    if (isRepeat)
    {
        juce::Array<juce::PropertyComponent*> adder;
        const auto ownTitle = node.getProperty ("IDEName").toString();
        adder.add (new SkinSectionAdderButtonProp (node, ownTitle.isNotEmpty() ? ownTitle : node.getType().toString(), this));
        AddRows (adder, {});

        // A counter other than 0 means the tree already holds sections, which the walk reaches as
        // nodes of their own. An optional section starts with none and waits for its button.
        if (node.getProperty ("nextSectionVal").toString().getIntValue() != 0
            || node.getProperty ("_optional").toString() == "1")
            return;

        // Makes the first section: with a start of 1 it is named base name + "1" and the next
        // number is 2; with a start of 0 it ends in "0" and the next is 1. From here on node is
        // the new instance, and the repeat node is kept aside to find the parent.
        const int start = SkinTemplate::RepeatStart (name);
        title = SkinTemplate::RepeatBaseName (name) + juce::String (start);
        auto instance = CreateSectionInstance (node, title);
        node.setProperty ("numSections", 1, nullptr);
        node.setProperty ("nextSectionVal", start + 1, nullptr);
        repeatNodeWithNewInstance = node;
        node = instance;
    }
    else if (node.getProperty ("repeater").toString() == "1")
    {
        isInstance = true;
    }

    AddAttributeProperties (node, rows);

    if (isGroup)
    {
        const auto groupName = node.getProperty ("_group_name_").toString();
        if (groupName.isNotEmpty())
            title = groupName;
    }
    else if (! isRepeat && ! isInstance && ! insideSection)
    {
        // A plain node outside any section shows its rows before its children add theirs. For the
        // root these are the skin type row and its own attributes.
        AddRows (rows, {});
    }

    const bool childrenInside = insideSection || isGroup || isRepeat || isInstance;
    // The children are listed beforehand because a repeat child appends its first instance to this
    // same node during the loop. Walking the live list would reach that instance too and show its
    // section twice.
    juce::Array<juce::ValueTree> children;
    for (const auto& child : node)
        children.add (child);
    for (auto& child : children)
        AddNodeProperties (child, rows, childrenInside);

    if (isGroup || isInstance || isRepeat)
    {
        if (repeatNodeWithNewInstance.isValid())
        {
            auto parent = repeatNodeWithNewInstance.getParent();
            if (parent.isValid())
                parent.appendChild (node, nullptr);
        }
        // A section is shown even when it has no rows, so that "-" can find it.
        propertyPanel.addSection (title, rows, true);
        rows.clear();
    }
}

void SkinEditor::AddAttributeProperties (juce::ValueTree node, juce::Array<juce::PropertyComponent*>& rows)
{
    using SkinTemplate::Placeholder;
    struct TRow { juce::Identifier attribute; Placeholder kind; juce::String label, text; };
    std::vector<TRow> shown;

    // The names are copied because the loops below write properties to the same node and add new
    // ones.
    juce::Array<juce::Identifier> names;
    for (int i = 0; i < node.getNumProperties(); ++i)
        names.add (node.getPropertyName (i));

    // Every value is set before any row refers to one, so that loading marks
    // no change. Each row's value listens to the whole tree: set among rows
    // already made, each attribute would call all of them.
    for (const auto& attribute : names)
    {
        const auto attributeName = attribute.toString();
        const auto text = node.getProperty (attribute).toString();
        // A row needs a name to show: without its own, the attribute's.
        const auto ownLabel = node.getProperty ("IDEName_" + attributeName).toString();
        const auto label = ownLabel.isNotEmpty() ? ownLabel : attributeName;
        auto defaultText = node.getProperty ("DefaultVal_" + attributeName).toString();

        // These attributes are the editor's own notes about other attributes, so they get no row.
        if (attributeName.contains ("_OrigVal_") || attributeName.contains ("DefaultVal_"))
            continue;
        if (text.contains ("{UUID}"))
            continue;
        if (attributeName == "_TemplateFrom_")
        {
            // Only a change is announced: a flag set for a value that stays
            // would swallow the author's next choice of skin type instead.
            if (templateValue.toString() != text)
            {
                ignoreNextTemplateChange = true;
                templateValue.setValue (text);
            }
            continue;
        }

        const auto kind = SkinTemplate::FindPlaceholder (text);
        if (kind == Placeholder::none || kind == Placeholder::uuid)
            continue;

        // A template's default picture is named from the template's own
        // folder, so that the shipped data can point at the built-in faces.
        if (kind == Placeholder::image && defaultText.isNotEmpty() && ! juce::File::isAbsolutePath (defaultText))
            if (const auto shipped = loadedFileFolder.getChildFile (defaultText); shipped.existsAsFile())
                defaultText = shipped.getFullPathName();

        // The default takes the placeholder's place, and the placeholder is kept beside it: a
        // width with a default of "40" becomes "40", and "_OrigVal_width" holds the placeholder
        // text.
        node.setProperty (attribute, defaultText, nullptr);
        shown.push_back ({ attribute, kind, label, text });
    }
    for (const auto& row : shown)
        node.setProperty ("_OrigVal_" + row.attribute.toString(), row.text, nullptr);

    for (const auto& row : shown)
    {
        // The rows' values report synchronously, so each edit is seen at once.
        auto value = node.getPropertyAsValue (row.attribute, nullptr, true);
        const auto& label = row.label;

        switch (row.kind)
        {
            case Placeholder::intValue:
            case Placeholder::floatValue:
            case Placeholder::text:
            {
                rows.add (new juce::TextPropertyComponent (value, label, 0, false, true));
                // Listeners belong to a Value object, not to the data it refers to. The local
                // value dies with this pass of the loop, so a copy that lives as long as the row
                // does the listening.
                rowValues.add (new juce::Value (value))->addListener (this);
                // The label decides, not the attribute's name. From here on skinNameValue and the
                // row share one property, which is what NewSkin clears and SaveSkin reads.
                if (row.kind == Placeholder::text && label == skinNameLabel)
                    skinNameValue.referTo (value);
                break;
            }
            case Placeholder::colour:
                rows.add (new SkinColorButtonProp (value, label, this));
                break;
            case Placeholder::image:
                rows.add (new SkinImageButtonProp (value, label, this));
                break;
            case Placeholder::choice:
            {
                const auto items = SkinTemplate::ChoiceItems (row.text);
                // Each item is its own value, so the attribute receives the text shown in the box.
                juce::Array<juce::var> itemValues;
                for (const auto& item : items)
                    itemValues.add (item);
                auto* choice = new juce::ChoicePropertyComponent (value, label, items, itemValues);
                if (auto* box = FindComboBox (*choice))
                    box->addListener (this);
                rows.add (choice);
                break;
            }
            case Placeholder::none:
            case Placeholder::uuid:
                break;
        }
    }
}

void SkinEditor::AddSection (juce::ValueTree repeatNode)
{
    const auto name = repeatNode.getType().toString();
    const int start = SkinTemplate::RepeatStart (name);
    if (start < 0)
    {
        SetChanged (true);
        return;
    }
    // With a start of 1 and a next number of 3, the new section ends in "3", numSections becomes 3
    // and the next number 4. An optional section that was never added has no counter yet and
    // begins at start.
    const int n = repeatNode.hasProperty ("nextSectionVal")
                      ? (int) repeatNode.getProperty ("nextSectionVal").toString().getIntValue() : start;
    const auto title = SkinTemplate::RepeatBaseName (name) + juce::String (n);
    auto instance = CreateSectionInstance (repeatNode, title);
    auto parent = repeatNode.getParent();
    if (parent.isValid())
        parent.appendChild (instance, nullptr);

    juce::Array<juce::PropertyComponent*> rows;
    for (auto child : instance)
        AddNodeProperties (child, rows, true);
    // The title equals the instance's node name, and RemoveSection relies on that to find both the
    // section and the node.
    propertyPanel.addSection (title, rows, true);

    repeatNode.setProperty ("numSections", n - start + 1, nullptr);
    repeatNode.setProperty ("nextSectionVal", n + 1, nullptr);
    hasUnsavedChanges = true;
    UpdateTitle();
}

void SkinEditor::RemoveSection (juce::ValueTree repeatNode)
{
    const auto name = repeatNode.getType().toString();
    const int n = repeatNode.getProperty ("numSections").toString().getIntValue();
    if (n > 0)
    {
        const int start = SkinTemplate::RepeatStart (name);
        // The last section's number depends on where counting starts: of three sections, the last
        // ends in "3" with a start of 1 and in "2" with a start of 0.
        const auto lastName = SkinTemplate::RepeatBaseName (name) + juce::String (start == 1 ? n : n - 1);
        auto parent = repeatNode.getParent();
        auto instance = parent.getChildWithName (lastName);
        const bool optional = repeatNode.getProperty ("_optional").toString() == "1";
        // A section that is not optional keeps at least one instance.
        if (instance.isValid() && (optional || n > 1))
        {
            // The panel's rows go before the node whose attributes they are bound to.
            const int sectionIndex = propertyPanel.getSectionNames().indexOf (lastName);
            if (sectionIndex >= 0)
                propertyPanel.removeSection (sectionIndex);
            parent.removeChild (instance, nullptr);
            // Both counters step back together, so the next added section takes the freed number
            // again.
            repeatNode.setProperty ("numSections", n - 1, nullptr);
            repeatNode.setProperty ("nextSectionVal",
                                    repeatNode.getProperty ("nextSectionVal").toString().getIntValue() - 1, nullptr);
            hasUnsavedChanges = true;
            UpdateTitle();
        }
    }
    RefreshPreview();
}

//==============================================================================
// Saving

void SkinEditor::PrepareProjectTree (juce::ValueTree& tree) const
{
    SkinTemplate::PrepareProjectTree (tree);
}

void SkinEditor::ConvertToSkinTree (juce::ValueTree& tree)
{
    // Collects the images it uses in resources and reports a size through the callback. The
    // preview may be missing, so its component is checked first.
    SkinTemplate::ConvertToSkinTree (tree, resources, [this] (int w, int h)
    {
        if (auto* component = GetPreviewComponent())
            component->setSize (w, h);
    });
}

void SkinEditor::ShowInformation (const juce::String& title, const juce::String& message)
{
    CDesignerPrompts::Get().ShowInformation (title, message);
}

bool SkinEditor::WriteFilesTogether (const juce::File& projectFile, const juce::String& projectText,
                                     const juce::File& skinFile, const juce::String& skinText)
{
    auto writerOf = [] (const juce::String& text)
    {
        // The text is captured by value, as the writer runs later, inside WriteAll. An empty text
        // counts as a failure, so it does not replace a good file.
        return [text] (juce::OutputStream& out)
        {
            return text.isNotEmpty() && out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        };
    };
    juce::String whyNot;
    int failed = 0;
    const bool written = SafeFileReplace::WriteAll ({ { projectFile, writerOf (projectText) },
                                                     { skinFile, writerOf (skinText) } },
                                                   &whyNot, &failed);
    if (! written)
    {
        // failed is an index into the list above: 0 is the project file, 1 the skin file.
        const auto& target = failed == 0 ? projectFile : skinFile;
        LogLine ("SkinEditor::SaveSkin could not write " + target.getFullPathName() + ": " + whyNot);
        CDesignerPrompts::Get().ShowWarning ("Failed to Save Skin!",
                                             "The file '" + target.getFullPathName() + "' could not be written.");
    }
    return written;
}

void SkinEditor::SaveSkin()
{
    const auto name = skinNameValue.toString();
    // The name becomes a folder name and two file names below, so it is checked before anything
    // else.
    if (! SkinTemplate::IsUsableSkinName (name))
    {
        ShowInformation (Translate ("no skin name.title"), Translate ("no skin name.body"));
        return;
    }
    const auto type = workingTree.getProperty ("type").toString();

    // A name and type taken by a factory skin is refused outright; one taken by a user skin may be
    // replaced if the author agrees.
    if (FindFactorySkin (name, type) != nullptr)
    {
        ShowInformation (Translate ("dupe skin name.title"), Translate ("dupe skin name.body"));
        return;
    }
    Skin* existing = FindUserSkin (name, type);
    juce::String existingId;
    if (existing != nullptr)
    {
        // A replaced skin passes its ID on to the new files. The text is copied now, and from here
        // on existing is only compared with null.
        existingId = existing->GetID().toString();
        if (! CDesignerPrompts::Get().AskYesNo (Translate ("dupe skin name.title"),
                                                Translate ("dupe user skin name.body")))
            return;
    }

    // For the template "knob" and the name "Red" the files are knob/Red/Red.skinproject and
    // knob/Red/Red.skin below the skins folder.
    const auto folder = skinsFolder.getChildFile (SkinTemplate::BaseName (currentTemplatePath)).getChildFile (name);
    const auto projectFile = folder.getChildFile (name + ".skinproject");
    const auto skinFile = folder.getChildFile (name + ".skin");

    // Project and skin are made from separate copies, because each is rewritten in its own way and
    // workingTree must stay editable.
    auto projectTree = workingTree.createCopy();
    const auto id = existing != nullptr ? existingId : projectTree.getProperty ("ID").toString();
    if (existing != nullptr)
        projectTree.setProperty ("ID", id, nullptr);
    PrepareProjectTree (projectTree);
    projectTree.setProperty ("_TemplateFrom_", templateValue.toString(), nullptr);

    // The skin file is converted before anything is written, so that the
    // images to copy are known and a failed copy leaves the old files whole.
    auto skinTree = workingTree.createCopy();
    if (existing != nullptr)
        skinTree.setProperty ("ID", id, nullptr);
    // Empties resources first, so that afterwards the list holds just the images this skin uses.
    ReleasePreviewResources();
    ConvertToSkinTree (skinTree);

    if (! folder.createDirectory())
    {
        CDesignerPrompts::Get().ShowWarning ("Failed to Save Skin!",
                                             "The folder '" + folder.getFullPathName() + "' could not be made.");
        return;
    }

    for (auto* resource : resources.added)
    {
        const juce::File source (resource->GetName());
        const auto target = folder.getChildFile (source.getFileName());
        // When a skin is saved again, its images may already lie in the project folder, and a file
        // need not be copied onto itself.
        if (source == target)
            continue;
        if (! source.copyFileTo (target))
        {
            CDesignerPrompts::Get().ShowWarning ("Failed to Copy Files!",
                "The file '" + resource->GetName() + "' included in this skin was not copied to the skin project folder.");
            return;
        }
    }

    // Both files are new or both old: a new project beside an old skin file
    // would restore rows the runtime skin does not have.
    if (! WriteFilesTogether (projectFile, SkinTemplate::ProjectText (projectTree), skinFile,
                              SkinTemplate::SkinText (skinTree)))
        return;

    ResourceManager::GetInstance()->AddSearchFolder (folder.getFullPathName());
    skinSavedSinceCreation = true;
    // Runs backwards so that a listener may remove itself during the call without another being
    // skipped.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            listener->SkinSaved (skinFile, type);

    ShowInformation ("Save Successful!", "Skin saved to '" + skinFile.getFullPathName() + "'.");

    // The preview was left bare when its resources were released above, so it is dressed again.
    // Only a completed save gets this far and clears the change mark.
    RefreshPreview();
    SetChanged (false);

    if (existing != nullptr && GetGlobalsServer() != nullptr)
    {
        // The order matters: controls let go of the old skin first, then its resource is released
        // under the same ID, and only then are the user skins read again with the new files in
        // place.
        DetachSkinFromControls (id);
        ResourceManager::GetInstance()->ReleaseResource (juce::Uuid (id));
        ReloadUserSkins();
    }
}
