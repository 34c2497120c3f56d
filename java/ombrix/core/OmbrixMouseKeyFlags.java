package ombrix.core;

/**
 * Which keys and mouse buttons were held when the host reported a mouse or key event: the object of the mouse
 * notifications and part of a key press. The host hands over its raw modifier bits.
 */
public class OmbrixMouseKeyFlags
{
    static final int SHIFT = 1, CONTROL = 2, ALT = 4, COMMAND = 8, LEFT_BUTTON = 16, RIGHT_BUTTON = 32, MIDDLE_BUTTON = 64;

    private final int flags;

    OmbrixMouseKeyFlags(int flags)
    {
        this.flags = flags;
    }

    /** The raw bits as the host gave them. */
    public int GetFlags() { return flags; }
    public boolean IsShiftDown() { return (flags & SHIFT) != 0; }
    public boolean IsControlDown() { return (flags & CONTROL) != 0; }
    public boolean IsAltDown() { return (flags & ALT) != 0; }
    public boolean IsCommandDown() { return (flags & COMMAND) != 0; }
    public boolean IsLeftButtonDown() { return (flags & LEFT_BUTTON) != 0; }
    public boolean IsRightButtonDown() { return (flags & RIGHT_BUTTON) != 0; }
    public boolean IsMiddleButtonDown() { return (flags & MIDDLE_BUTTON) != 0; }
    public boolean IsAnyMouseButtonDown() { return (flags & (LEFT_BUTTON | RIGHT_BUTTON | MIDDLE_BUTTON)) != 0; }
    public boolean IsAnyModifierKeyDown() { return (flags & (SHIFT | CONTROL | ALT | COMMAND)) != 0; }

}
