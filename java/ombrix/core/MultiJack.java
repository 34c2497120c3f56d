package ombrix.core;

import java.util.ArrayList;

/** A platter of jacks of one type on a module's panel; it grows as its jacks are patched. */
public class MultiJack extends OmbrixComponent
{
    protected OmbrixModule module = null;
    protected Jack.JackType jackType = Jack.JackType.JackType_AudioInput;
    protected final ArrayList<Jack> jacks = new ArrayList<Jack>();
    protected volatile int busIndex = -1;
    /** The module's jack this platter shows on the panel; null for a bare platter. */
    private Jack front = null;

    public MultiJack() {}

    public MultiJack(OmbrixModule module)
    {
        super(module);
        this.module = module;
    }

    /** Creates the platter's panel object on the module's panel, without jacks. */
    public MultiJack(String name, String displayName, OmbrixModule module, Jack.JackType type)
    {
        super(module);
        this.module = module;
        componentName = name != null ? name : "";
        this.displayName = displayName != null ? displayName : "";
        jackType = type != null ? type : Jack.JackType.JackType_AudioInput;
        if (module != null)
            CreateMultiJackGUIObject(moduleID, jackType);
    }

    /** The platter a module's jack shows as: its name, its kind, no sub-jacks yet. */
    MultiJack(Jack front, OmbrixModule module)
    {
        super(module);
        this.module = module;
        this.front = front;
        componentName = front.componentName;
        displayName = front.displayName;
        jackType = front.GetJackType();
        if (module != null)
            CreateMultiJackGUIObject(moduleID, jackType);
    }

    public Jack.JackType GetJackType() { return jackType; }

    public int GetNumJacks()
    {
        synchronized (jacks) { return jacks.size(); }
    }

    public Jack GetJack(int index)
    {
        synchronized (jacks) { return index >= 0 && index < jacks.size() ? jacks.get(index) : null; }
    }

    /** Makes one more jack of the platter's type and moves it in; its component ID, 0 when none was made. */
    public long AddJack()
    {
        if (module == null)
            return 0;
        Jack jack = new Jack(this, front, module, jackType);
        if (jack.componentID == 0)
            return 0;
        synchronized (jacks) { jacks.add(jack); }
        jack.AddToMultiJack(this);
        return jack.componentID;
    }

    /** Forgets the jack with the component ID; false when the platter has none. */
    public boolean RemoveJack(long jackComponentID)
    {
        synchronized (jacks)
        {
            for (int i = 0; i < jacks.size(); ++i)
                if (jacks.get(i).componentID == jackComponentID)
                {
                    jacks.remove(i);
                    return true;
                }
        }
        return false;
    }

    /** The platter was put on a bus of its kind: the 0-based bus index, -1 for none. */
    public void AssignBus(int busIndex)
    {
        this.busIndex = busIndex;
    }

    /** The 0-based index of the bus the platter is on, -1 for none. */
    public int GetBusIndex() { return busIndex; }

    // The mouse over the platter is the mouse over the module's jack it shows.
    @Override public void OnMouseMove(int x, int y, int flags) { if (front != null) front.OnMouseMove(x, y, flags); else super.OnMouseMove(x, y, flags); }
    @Override public void OnLeftButtonDown(int x, int y, int flags) { if (front != null) front.OnLeftButtonDown(x, y, flags); else super.OnLeftButtonDown(x, y, flags); }
    @Override public void OnLeftButtonUp(int x, int y, int flags) { if (front != null) front.OnLeftButtonUp(x, y, flags); else super.OnLeftButtonUp(x, y, flags); }
    @Override public void OnRightButtonDown(int x, int y, int flags) { if (front != null) front.OnRightButtonDown(x, y, flags); else super.OnRightButtonDown(x, y, flags); }
    @Override public void OnRightButtonUp(int x, int y, int flags) { if (front != null) front.OnRightButtonUp(x, y, flags); else super.OnRightButtonUp(x, y, flags); }
    @Override public void OnLeftButtonDoubleClick(int x, int y, int flags) { if (front != null) front.OnLeftButtonDoubleClick(x, y, flags); else super.OnLeftButtonDoubleClick(x, y, flags); }
    @Override public void OnMouseLeave(int flags) { if (front != null) front.OnMouseLeave(flags); else super.OnMouseLeave(flags); }

    // @native-methods
}
