package ombrix.core;

/**
 * A key the user pressed while the module had the keyboard focus: the object of the Key_Press notification. The
 * special-key number names keys that have no character (escape, the arrows, the function keys and so on).
 */
public class OmbrixKeyPressInfo
{
    private final int keyCode, character, specialKey;
    private final OmbrixMouseKeyFlags modifiers;

    OmbrixKeyPressInfo(int keyCode, int character, int specialKey, int modifierFlags)
    {
        this.keyCode = keyCode;
        this.character = character;
        this.specialKey = specialKey;
        this.modifiers = new OmbrixMouseKeyFlags(modifierFlags);
    }

    public int GetKeyCode() { return keyCode; }
    /** The character the key types; the key code for a key that types none and has no special-key number. */
    public char GetCharacter() { return (char) character; }
    /** 0 for an ordinary key; see the Is… helpers for the keys it names. */
    public int GetSpecialKey() { return specialKey; }
    public OmbrixMouseKeyFlags GetModifiers() { return modifiers; }

    public boolean IsSpace() { return specialKey == 1; }
    public boolean IsEscape() { return specialKey == 2; }
    public boolean IsReturn() { return specialKey == 3; }
    public boolean IsTab() { return specialKey == 4; }
    public boolean IsDelete() { return specialKey == 5; }
    public boolean IsBackspace() { return specialKey == 6; }
    public boolean IsInsert() { return specialKey == 7; }
    public boolean IsUpArrow() { return specialKey == 8; }
    public boolean IsDownArrow() { return specialKey == 9; }
    public boolean IsLeftArrow() { return specialKey == 10; }
    public boolean IsRightArrow() { return specialKey == 11; }
    public boolean IsPageUp() { return specialKey == 12; }
    public boolean IsPageDown() { return specialKey == 13; }
    public boolean IsHome() { return specialKey == 14; }
    public boolean IsEnd() { return specialKey == 15; }
    /** 1 to 35 for the function keys F1 to F35, else 0. */
    public int GetFunctionKeyNumber() { return specialKey >= 16 && specialKey <= 50 ? specialKey - 15 : 0; }
    /** 0 to 9 for the number pad's digits, else -1. */
    public int GetNumberPadDigit() { return specialKey >= 51 && specialKey <= 60 ? specialKey - 51 : -1; }
}
