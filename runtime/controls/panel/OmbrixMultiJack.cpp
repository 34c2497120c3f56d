#include "runtime/controls/panel/OmbrixMultiJack.h"
#include "runtime/controls/panel/OmbrixJack.h"
#include "runtime/controls/rack/Module.h"
#include "runtime/controls/natives/ControlNativeProcedures.h"
#include "runtime/engine/JavaEngine.h"

OmbrixMultiJack::OmbrixMultiJack (OmbrixObjects* globalsRecord, int kind)
    : OmbrixComponent (globalsRecord, this), jackKind (kind)
{
    setBufferedToImage (true);
}

OmbrixMultiJack::~OmbrixMultiJack()
{
    masterReference.clear();
}

void OmbrixMultiJack::AttachJack (OmbrixJack* jack)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack == nullptr)
        return;
    jack->setVisible (false);
    for (auto& entry : subJacks)
        if (entry.get() == jack)
            return;
    subJacks.add (jack);
    addChildComponent (jack);
    if (skin.HasID())
        jack->ApplySkin (skin);
    Layout();
    jack->setVisible (true);
}

OmbrixJack* OmbrixMultiJack::AddJack (bool)
{
    const int before = subJacks.size();
    if (auto* engine = JavaEngine::GetExistingInstance())
        if (auto method = ControlNatives::LookUpMethod (engine->GetJNIEnv(), javaPeer, "AddJack", "()V"))
            engine->CallVoidMethod (javaPeer, method);
    return subJacks.size() > before ? subJacks.getLast().get() : nullptr;
}

void OmbrixMultiJack::RemoveJack (juce::uint32 jackComponentID, bool)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    for (int i = 0; i < subJacks.size(); ++i)
    {
        auto* jack = subJacks.getReference (i).get();
        if (jack == nullptr || jack->OmbrixComponent::componentID != jackComponentID)
            continue;

        if (auto* engine = JavaEngine::GetExistingInstance())
            if (auto method = ControlNatives::LookUpMethod (engine->GetJNIEnv(), javaPeer, "RemoveJack", "(Lombrix/core/Jack;)V"))
                engine->CallVoidMethod (javaPeer, method, jack->javaPeer);

        subJacks.remove (i);
        removeChildComponent (jack);
        if (auto* module = jack->GetModule())
        {
            module->RemoveJack (jack);
            module->RemoveOmbrixComponent (jack);
        }
        juce::WeakReference<OmbrixJack> gone (jack);
        juce::MessageManager::callAsync ([gone]
        {
            if (auto* live = gone.get())
                live->ReleaseSkinAndDelete();
        });
        Layout();
        return;
    }
}

OmbrixJack* OmbrixMultiJack::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, subJacks.size()) ? subJacks.getReference (index).get() : nullptr;
}

int OmbrixMultiJack::CountConnectedJacks() const
{
    int count = 0;
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            if (jack->GetCableID() != 0)
                ++count;
    return count;
}

void OmbrixMultiJack::Layout()
{
    int x = 0;
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
        {
            jack->setBounds (x, 0, cellSize, cellSize);
            x += cellSize;
        }
}

void OmbrixMultiJack::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::darkgrey);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}
