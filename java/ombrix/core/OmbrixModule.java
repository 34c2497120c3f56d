package ombrix.core;

/** Base class of every module: the host creates, drives and destroys it. */
public class OmbrixModule
{
    public enum MessageBoxType { Information, Warning, Error, Question }

    /** Width of the module in rack units. */
    public double width = 3;
    public boolean isBypassed = false;
    public boolean canBeBypassed = true;
    public final long moduleID;
    public final long ombrixObjects;
    protected final OmbrixObjects objects;

    public OmbrixModule(long moduleID, OmbrixObjects objects)
    {
        this.moduleID = moduleID;
        this.objects = objects;
        this.ombrixObjects = objects != null ? objects.ombrixObjects : 0;
    }

    public void Initialize() {}
    public void AddToSystem() {}
    public void Destroy() {}
    public void ProcessSample() {}
    public String GetTooltipText(OmbrixComponent component) { return null; }
    public byte[] GetStateInformation() { return null; }
    public void SetStateInformation(byte[] state) {}
    public byte[] GetStateInformationForVariations() { return GetStateInformation(); }
    public void SetStateInformationForVariations(byte[] state) { SetStateInformation(state); }
    public void OnUndoRedo(String undoType, double value, Object data) {}
    public void EditComponentValue(OmbrixComponent component, double value, String text) {}
    public void SetPresetLoadingStatus(boolean loading) {}
    public void SetVariationLoadingStatus(boolean loading) {}
    public void OnRandomized() {}
    public void OnVariationListChanged() {}
    public void OnReset() {}
    public boolean _NotifyKeyPress(int keyCode, int modifiers, int character, int isKeyDown) { return false; }
    public void OnFileDropped(String path) {}

    // @native-methods
}
