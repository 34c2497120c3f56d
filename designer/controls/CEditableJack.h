#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/rack/OmbrixJack.h"

//==============================================================================
// The designer's jacks: mono audio, MIDI and poly, each as an input and an
// output. A jack is the runtime jack wearing its skin; it has no keys of its
// own and no set-up lines, only its creation line, and its context menu asks
// the module to convert it into the other direction or family. The module
// does the conversion (a jack is never changed in place): the menu only sends
// the request with the jack's "UUID".
//
// Message thread only.
class CEditableJack : public OmbrixJack,
                      public CEditableControl,
                      public juce::TooltipClient
{
public:
    // What a family fixes.
    struct TFamily
    {
        const char* inputNameKey;
        const char* outputNameKey;
        const char* javaClass;
        const char* inputDirection;     // the JackType constant of the line
        const char* outputDirection;
        const char* skinTag;
        const char* defaultSkinId;
        int fallbackSize;
        int inputTypeId, outputTypeId;
        int inputKind, outputKind;      // OmbrixJack kinds
        int familyMenuItem;             // 0 for none
    };

    static const TFamily audioFamily, midiFamily, polyFamily;

    // The context menu's conversion items.
    enum ConversionItem { menuToInput = 10017, menuToOutput = 10018, menuToMono = 10019, menuToPoly = 10020 };

    CEditableJack (const TFamily& family, bool isInput, OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableJack() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    bool IsInput() const noexcept { return isInput; }
    const TFamily& GetFamily() const noexcept { return family; }

    //==========================================================================
    // CEditableControl
    void AddContextMenuItems (juce::PopupMenu& menu) override;
    bool HandleContextMenuResult (int result) override;
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return family.javaClass; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase (family.skinTag); }
    juce::String GetSkinTag() const override { return family.skinTag; }
    juce::String GetDefaultSkinId() const override { return family.defaultSkinId; }
    juce::String GetDeclarationTemplate() const override;
    bool IsResizable() const override { return false; }
    bool HasSizeProperties() const override { return false; }
    bool CanLockAspectRatio() const override { return false; }

    // In test mode the runtime jack's own mouse handling runs, which tells
    // the cable layer which jack is under the mouse.
    juce::String getTooltip() override { return GetTooltipText(); }

private:
    void SendConversionRequest (const char* request);

    const TFamily& family;
    const bool isInput;

    JUCE_DECLARE_NON_COPYABLE (CEditableJack)
};

// The six concrete jacks, one class each, as the factory makes them by id.
#define TRELLANE_DECLARE_JACK_CLASS(ClassName, familyName, input, id)                      \
    class ClassName : public CEditableJack                                                 \
    {                                                                                      \
    public:                                                                                \
        static constexpr int typeId = id;                                                  \
        ClassName (OmbrixObjects* owner, CGlobalsServer* server)                           \
            : CEditableJack (familyName, input, owner, server) {}                          \
    };

TRELLANE_DECLARE_JACK_CLASS (CEditableInputAudioJack, CEditableJack::audioFamily, true, 7)
TRELLANE_DECLARE_JACK_CLASS (CEditableOutputAudioJack, CEditableJack::audioFamily, false, 8)
TRELLANE_DECLARE_JACK_CLASS (CEditableMIDIInputJack, CEditableJack::midiFamily, true, 9)
TRELLANE_DECLARE_JACK_CLASS (CEditableMIDIOutputJack, CEditableJack::midiFamily, false, 10)
TRELLANE_DECLARE_JACK_CLASS (CEditableInputPolyJack, CEditableJack::polyFamily, true, 29)
TRELLANE_DECLARE_JACK_CLASS (CEditableOutputPolyJack, CEditableJack::polyFamily, false, 30)

#undef TRELLANE_DECLARE_JACK_CLASS
