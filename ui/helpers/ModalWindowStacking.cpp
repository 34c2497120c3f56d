#include "ui/helpers/ModalWindowStacking.h"

#include <X11/Xlib.h>
#include <vector>

namespace
{
    // The desktop windows of the modal states, outermost first.
    std::vector<juce::ComponentPeer*> ModalPeersOutermostFirst()
    {
        std::vector<juce::ComponentPeer*> peers;
        auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating();
        if (manager == nullptr)
            return peers;
        for (int i = manager->getNumModalComponents(); --i >= 0;)
            if (auto* modal = manager->getModalComponent (i))
                if (auto* peer = modal->getPeer())
                    if (std::find (peers.begin(), peers.end(), peer) == peers.end())
                        peers.push_back (peer);
        return peers;
    }

    // Listed before the stacker's DeletedAtShutdown base, so that the
    // framework's desktop (with its window system) is made before the stacker
    // joins the singletons that end at shutdown: they end in the reverse
    // order, the stacker first, and its destructor still finds the desktop
    // it leaves instead of making a new one that outlives the shutdown.
    struct DesktopMadeFirst
    {
        DesktopMadeFirst() { juce::Desktop::getInstance(); }
    };

    class ModalWindowStacker : private DesktopMadeFirst,
                               public juce::MouseListener,
                               public juce::FocusChangeListener,
                               public juce::DeletedAtShutdown
    {
    public:
        ModalWindowStacker()
        {
            juce::Desktop::getInstance().addGlobalMouseListener (this);
            juce::Desktop::getInstance().addFocusChangeListener (this);
        }

        ~ModalWindowStacker() override
        {
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
            juce::Desktop::getInstance().removeFocusChangeListener (this);
            if (display != nullptr)
                XCloseDisplay (display);
            clearSingletonInstance();
        }

        // A press on a window that a modal state blocks reaches the global
        // listeners after the framework has restacked the modal windows.
        void mouseDown (const juce::MouseEvent&) override { Later(); }
        void globalFocusChanged (juce::Component*) override { Later(); }

        void Restack()
        {
            const auto peers = ModalPeersOutermostFirst();
            if (peers.size() < 2)
                return;
            // Asking the framework to bring the innermost window forward also
            // makes it send what it still holds, its own restacking included,
            // before ours is sent.
            peers.back()->toFront (false);
            if (display == nullptr)
                display = XOpenDisplay (nullptr);
            if (display == nullptr)
                return;
            for (auto* peer : peers)
                XRaiseWindow (display, (Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
            XSync (display, False);
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ModalWindowStacker)

    private:
        void Later()
        {
            if (pending)
                return;
            pending = true;
            juce::MessageManager::callAsync ([]
            {
                if (auto* stacker = getInstanceWithoutCreating())
                {
                    stacker->pending = false;
                    stacker->Restack();
                }
            });
        }

        Display* display = nullptr;
        bool pending = false;
    };

    JUCE_IMPLEMENT_SINGLETON (ModalWindowStacker)
}

void KeepModalWindowsInNestingOrder()
{
    JUCE_ASSERT_MESSAGE_THREAD
    ModalWindowStacker::getInstance();
}

void RestackModalWindows()
{
    JUCE_ASSERT_MESSAGE_THREAD
    ModalWindowStacker::getInstance()->Restack();
}
