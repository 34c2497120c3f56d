package ombrix.core;

import java.util.ArrayList;

/** A platter of jacks of one type on a module's panel; it grows as its jacks are patched. */
public class MultiJack extends OmbrixComponent
{
    protected OmbrixModule module = null;
    protected Jack.JackType jackType = Jack.JackType.JackType_AudioInput;
    protected final ArrayList<Jack> jacks = new ArrayList<Jack>();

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
        Jack jack = new Jack(componentName, displayName, module, jackType);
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

    // @native-methods
}
