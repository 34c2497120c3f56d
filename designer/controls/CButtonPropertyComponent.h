#pragma once

#include "designer/controls/CPropertyComponentBase.h"

// A row holding one button that reacts on mouse down.
class CButtonPropertyComponent : public CPropertyComponentBase
{
public:
    explicit CButtonPropertyComponent (const juce::String& name);

    virtual void buttonClicked() = 0;
    virtual juce::String getButtonText() const = 0;

    void refresh() override;

    juce::TextButton& GetButton() noexcept { return button; }

protected:
    juce::TextButton button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CButtonPropertyComponent)
};

// A button row that picks a picture file. It writes nothing itself: its
// listeners hear the chosen path (and a right click) and write the property.
class CImageFileChooserButtonPropertyComponent : public CButtonPropertyComponent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnImageFileChosen (const juce::String& path, const juce::Uuid& tag) { juce::ignoreUnused (path, tag); }
        virtual void OnImageFileButtonRightClicked (const juce::Uuid& tag) { juce::ignoreUnused (tag); }
    };

    CImageFileChooserButtonPropertyComponent (juce::Value& valueToControl, const juce::String& name,
                                              const juce::String& filePath, const juce::String& fileName,
                                              const juce::String& dialogTitle, const juce::Uuid& tag,
                                              const juce::String& tooltip);

    // Listeners are not owned; a null or repeated one is ignored. They are
    // told last added first.
    void AddListener (Listener* listener);

    // Where the file chooser starts; kept unchanged unless the path names an
    // existing folder.
    void SetInitialFolder (const juce::String& folder);
    const juce::File& GetInitialFolder() const noexcept { return initialFolder; }

    const juce::String& GetFilePath() const noexcept { return filePath; }
    const juce::String& GetFileName() const noexcept { return fileName; }

    void buttonClicked() override;
    juce::String getButtonText() const override { return buttonText; }

    // The button shows the file name, else the name of an existing file at the
    // path, else the prompt to choose one.
    void UpdateButtonText();

private:
    juce::Value value;
    juce::String filePath;
    juce::String fileName;
    juce::String buttonText;
    juce::String dialogTitle;
    juce::Array<Listener*> listeners;
    juce::File initialFolder;
    juce::Uuid tag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CImageFileChooserButtonPropertyComponent)
};

// A button row that only tells its listeners that it was clicked.
class CNotifierButtonPropertyComponent : public CPropertyComponentBase,
                                         private juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnNotifierButtonClicked (CNotifierButtonPropertyComponent* component, const juce::Uuid& tag)
        {
            juce::ignoreUnused (component, tag);
        }
    };

    CNotifierButtonPropertyComponent (const juce::String& name, const juce::String& buttonText,
                                      const juce::Uuid& tag, const juce::String& tooltip);
    ~CNotifierButtonPropertyComponent() override;

    // Listeners are not owned; a null or repeated one is ignored. They are
    // told last added first.
    void AddListener (Listener* listener);

    juce::TextButton& GetButton() noexcept { return button; }

    void refresh() override {}

private:
    void buttonClicked (juce::Button*) override;

    juce::Array<Listener*> listeners;
    juce::TextButton button;
    juce::Uuid tag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CNotifierButtonPropertyComponent)
};
