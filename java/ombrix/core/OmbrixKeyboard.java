package ombrix.core;

public class OmbrixKeyboard extends OmbrixComponent
{
    public enum KeyboardOrientation { Horizontal, VerticalLeft, VerticalRight }

    public OmbrixKeyboard() {}

    public OmbrixKeyboard(OmbrixModule module)
    {
        super(module);
    }

    /** A note the user switched on (message thread): the module's Notify hears Keyboard_NoteOn with it. */
    public void OnNoteOn(int note) { NotifyModule(OmbrixModule.ModuleNotifications.Keyboard_NoteOn, note, note, 0, 0, null); }
    /** A note the user switched off (message thread): the module's Notify hears Keyboard_NoteOff with it. */
    public void OnNoteOff(int note) { NotifyModule(OmbrixModule.ModuleNotifications.Keyboard_NoteOff, note, note, 0, 0, null); }

    // @native-methods
}
