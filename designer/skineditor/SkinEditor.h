#pragma once

#include "platform/JuceIncludes.h"
#include "designer/skineditor/SkinEditorWidgets.h"
#include "designer/skineditor/SkinTemplate.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "services/CGlobalsClient.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/widgets/ColorComponent.h"

class OmbrixObjects;

//==============================================================================
// The skin editor: a skin template turned into property rows, a live runtime
// control that previews the skin, and the save of a skin project and a skin
// file below the user's skins folder. Questions, messages and choosers go
// through CDesignerPrompts. Message thread only.
class SkinEditor : public ColorComponent,
                   public juce::ComboBox::Listener,
                   public juce::Slider::Listener,
                   public juce::ChangeListener,
                   public juce::Value::Listener,
                   public CModalKnowAbouter::Listener,
                   public juce::ActionBroadcaster,
                   public juce::Button::Listener,
                   public CGlobalsClient
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A skin file was written (new or overwritten) for that skin type.
        virtual void SkinSaved (const juce::File& skinFile, const juce::String& skinType) { juce::ignoreUnused (skinFile, skinType); }
    };

    // The objects record is passed to every preview control; neither is owned.
    SkinEditor (OmbrixObjects* previewObjects, CGlobalsServer* services);
    ~SkinEditor() override;

    // Read by the image rows for the last images folder; set by the opener.
    CGlobalsServer* globalsServer = nullptr;

    void SetFolders (const juce::File& templatesFolder, const juce::File& skinsFolder);
    // Opens the modal window around the component and starts a new skin.
    void Show (juce::Component* centreAround);
    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    void NewSkin();
    void OpenSkin();
    void SaveSkin();
    // Reads a template or skin project; a file that is not XML is logged and
    // changes nothing.
    void LoadTemplate (const juce::File& file);
    void AddSection (juce::ValueTree repeatNode);
    void RemoveSection (juce::ValueTree repeatNode);
    void RefreshPreview();
    void CreatePreviewControl();
    void Clear();
    void ReleasePreviewResources();
    void UpdateTitle();
    void SetChanged (bool changed);

    // The unsaved-changes question; false when the author cancelled.
    bool AskToSaveChanges();
    // Closes the window as its close button does, after the unsaved-changes
    // question; false (window left open) on Cancel.
    bool TryClose();

    // Project form and skin form of a copy of the working tree.
    void PrepareProjectTree (juce::ValueTree& tree) const;
    void ConvertToSkinTree (juce::ValueTree& tree);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void valueChanged (juce::Value& value) override;
    void OnModalStateFinished (int result, juce::Uuid dialogId) override;
    void resized() override;

    // For the opener and the tests.
    juce::DialogWindow* GetDialogWindow() const noexcept { return dialogWindow.getComponent(); }
    juce::PropertyPanel& GetRowsPanel() noexcept { return propertyPanel; }
    juce::Toolbar& GetToolbar() noexcept { return toolbar; }
    ColorComponent& GetPreviewArea() noexcept { return previewArea; }
    ColorComponent& GetPreviewBar() noexcept { return previewBar; }
    juce::Slider& GetValueSlider() noexcept { return valueSlider; }
    juce::Label& GetValueLabel() noexcept { return valueLabel; }
    juce::ToggleButton& GetEnabledToggle() noexcept { return enabledToggle; }
    OmbrixComponent* GetPreviewControl() const noexcept { return previewControl.get(); }
    juce::Component* GetPreviewComponent() const noexcept { return previewControl != nullptr ? previewControl->component : nullptr; }
    const juce::ValueTree& GetWorkingTree() const noexcept { return workingTree; }
    const juce::String& GetCurrentTemplatePath() const noexcept { return currentTemplatePath; }
    const juce::Array<juce::File>& GetTemplateFiles() const noexcept { return templateFiles; }
    juce::Value& GetSkinNameValue() noexcept { return skinNameValue; }
    juce::Value& GetTemplateValue() noexcept { return templateValue; }
    bool HasUnsavedChanges() const noexcept { return hasUnsavedChanges; }
    bool IsIgnoringNextTemplateChange() const noexcept { return ignoreNextTemplateChange; }
    bool WasSkinSavedSinceCreation() const noexcept { return skinSavedSinceCreation; }
    const SkinTemplate::TConversionResources& GetConversionResources() const noexcept { return resources; }
    juce::File GetSkinsFolderFile() const { return skinsFolder; }

private:
    void AddSkinTypeProperty (juce::Array<juce::PropertyComponent*>& rows);
    void SelectTemplateForType();
    void AddNodeProperties (juce::ValueTree node, juce::Array<juce::PropertyComponent*>& rows, bool insideSection);
    void AddAttributeProperties (juce::ValueTree node, juce::Array<juce::PropertyComponent*>& rows);
    juce::ValueTree CreateSectionInstance (const juce::ValueTree& repeatNode, const juce::String& instanceName) const;
    void AddRows (juce::Array<juce::PropertyComponent*>& rows, const juce::String& sectionTitle);
    void CentrePreview();
    void ShowInformation (const juce::String& title, const juce::String& message);
    // Replaces the skin project and the skin file together, so that both
    // take the new texts or both keep the old; false with a warning naming
    // the file that could not be written.
    bool WriteFilesTogether (const juce::File& projectFile, const juce::String& projectText,
                             const juce::File& skinFile, const juce::String& skinText);

    struct PreviewDeleter { void operator() (OmbrixComponent* control) const; };

    OmbrixObjects* previewObjects;
    juce::Component::SafePointer<juce::DialogWindow> dialogWindow;
    juce::Uuid dialogId;
    SkinEditorToolbarItemFactory toolbarFactory { this };
    juce::Toolbar toolbar;
    juce::File lastOpenFolder;
    SkinTemplate::TConversionResources resources;
    ColorComponent previewArea, previewBar;
    juce::Slider valueSlider;
    juce::Label valueLabel;
    juce::ToggleButton enabledToggle;
    juce::PropertyPanel propertyPanel;
    juce::File templatesFolder, skinsFolder;
    juce::Array<juce::File> templateFiles;
    std::unique_ptr<OmbrixComponent, PreviewDeleter> previewControl;
    juce::ValueTree workingTree;
    // The folder of the template or project last loaded.
    juce::File loadedFileFolder;
    juce::String currentTemplatePath;
    juce::Value skinNameValue, templateValue;
    bool hasUnsavedChanges = false;
    bool ignoreNextTemplateChange = false;
    bool skinSavedSinceCreation = false;
    juce::Array<Listener*> listeners;
    // The values of the text rows, which the editor listens to. Each stays
    // where it was made: a value's listeners do not move with it, so a
    // growing array of values would lose them.
    juce::OwnedArray<juce::Value> rowValues;

    JUCE_DECLARE_NON_COPYABLE (SkinEditor)
};
