package ombrix.core;

import java.util.ArrayList;
import java.util.List;
import javax.sound.midi.ShortMessage;

/**
 * A patch socket on a module's panel: audio, MIDI or poly, input or output.
 *
 * The jack a module makes shows on the panel as a platter (a MultiJack of the
 * same name) whose sub-jacks take the cables: the host drags and plugs cables
 * there, and the platter grows a sub-jack whenever its last free one is
 * patched. The module's own jack is what its code reads and writes; it hears
 * every cable its sub-jacks take, so any number of cables can be plugged in.
 * An input reads the sum of what its cables carry; an output feeds every
 * cable plugged into it.
 *
 * The panel calls on the module's jack (position, size, skin, enabling ...)
 * act on its platter.
 */
public class Jack extends OmbrixComponent
{
    public enum JackType { JackType_AudioInput, JackType_AudioOutput, JackType_MidiInput, JackType_MidiOutput, JackType_PolyInput, JackType_PolyOutput }

    protected JackType jackType = JackType.JackType_AudioInput;
    /** The cable of a sub-jack; a module's jack holds the first of its cables here. */
    protected volatile OmbrixCable cable = null;
    /** What an output jack carries this sample: a voltage, one per poly voice, or MIDI messages. */
    protected volatile double value = 0.0;
    protected final double[] polyValues = new double[OmbrixObjects.MAX_POLY_VOICES];
    protected final ArrayList<ShortMessage> messages = new java.util.ArrayList<>();

    /** A module's jack: the platter it shows as, and the cables of its sub-jacks (replaced whole, read by the audio thread). */
    private MultiJack platter = null;
    private volatile OmbrixCable[] cables = new OmbrixCable[0];
    /** A sub-jack: the module's jack whose platter holds it, or null for a sub-jack of a bare platter. */
    private Jack front = null;

    public Jack() {}

    public Jack(OmbrixModule module)
    {
        super(module);
    }

    /** Creates the jack on the module's panel: a platter of its name, holding its first sub-jack. */
    public Jack(String name, String displayName, OmbrixModule module, JackType type)
    {
        super(module);
        componentName = name != null ? name : "";
        this.displayName = displayName != null ? displayName : "";
        jackType = type != null ? type : JackType.JackType_AudioInput;
        if (module == null)
            return;
        platter = new MultiJack(this, module);
        // The natives called on this jack act on the platter it shows as.
        componentID = platter.componentID;
        nativePointer = platter.nativePointer;
        platter.AddJack();
    }

    /** A sub-jack of a platter, made on the panel; the platter moves it in. */
    Jack(MultiJack platter, Jack front, OmbrixModule module, JackType type)
    {
        super(module);
        this.front = front;
        componentName = platter.componentName;
        displayName = platter.displayName;
        jackType = type != null ? type : JackType.JackType_AudioInput;
        if (module != null)
            CreateJackGUIObject(moduleID, jackType);
    }

    /** The platter a module's jack shows as (null for a sub-jack). */
    MultiJack GetPlatter() { return platter; }

    public JackType GetJackType() { return jackType; }

    public boolean IsInput()
    {
        return jackType == JackType.JackType_AudioInput || jackType == JackType.JackType_MidiInput
            || jackType == JackType.JackType_PolyInput;
    }

    public boolean IsConnected() { return cable != null || cables.length > 0; }

    public OmbrixCable GetCable()
    {
        OmbrixCable c = cable;
        if (c != null)
            return c;
        OmbrixCable[] all = cables;
        return all.length > 0 ? all[0] : null;
    }

    /**
     * The host plugged a cable into the jack (or replaced the one it held).
     * A module's jack tells its module: Jack_Connected with the cable's ID.
     */
    public void Connect(OmbrixCable cable)
    {
        if (platter == null)
        {
            OmbrixCable old = this.cable;
            this.cable = cable;
            Jack f = front;
            if (f != null)
                f.SubJackPlugged(old, cable);
            else if (cable != null && ! IsInput())
                cable.source = this;
            return;
        }
        if (cable == null)
            return;
        synchronized (this)
        {
            OmbrixCable[] all = cables;
            for (OmbrixCable c : all)
                if (c == cable)
                    return;
            OmbrixCable[] more = java.util.Arrays.copyOf(all, all.length + 1);
            more[all.length] = cable;
            cables = more;
        }
        if (! IsInput())
            cable.source = this;
        NotifyModule(OmbrixModule.ModuleNotifications.Jack_Connected, 0.0, cable.componentID, 0, 0, cable);
    }

    /**
     * The host unplugged the jack's cable. A module's jack lets go of every
     * cable and tells its module: Jack_Disconnected.
     */
    public void Disconnect()
    {
        if (platter == null)
        {
            OmbrixCable old = cable;
            cable = null;
            Jack f = front;
            if (f != null)
                f.SubJackUnplugged(old);
            else if (old != null && old.source == this)
                old.source = null;
            return;
        }
        OmbrixCable[] all;
        synchronized (this)
        {
            all = cables;
            cables = new OmbrixCable[0];
        }
        for (OmbrixCable c : all)
            if (c.source == this)
                c.source = null;
        NotifyModule(OmbrixModule.ModuleNotifications.Jack_Disconnected, 0.0, 0, 0, 0, null);
    }

    /** A sub-jack took a cable in place of the one it held (or none). */
    private void SubJackPlugged(OmbrixCable old, OmbrixCable plugged)
    {
        if (old != null && old != plugged)
            Forget(old);
        if (plugged != null)
            Connect(plugged);
    }

    /** A sub-jack lost its cable: the jack hears Disconnect when none is left. */
    private void SubJackUnplugged(OmbrixCable old)
    {
        if (old != null)
            Forget(old);
        if (cables.length == 0)
            Disconnect();
    }

    private void Forget(OmbrixCable old)
    {
        synchronized (this)
        {
            OmbrixCable[] all = cables;
            int at = -1;
            for (int i = 0; i < all.length && at < 0; ++i)
                if (all[i] == old)
                    at = i;
            if (at < 0)
                return;
            OmbrixCable[] fewer = new OmbrixCable[all.length - 1];
            System.arraycopy(all, 0, fewer, 0, at);
            System.arraycopy(all, at + 1, fewer, at, all.length - at - 1);
            cables = fewer;
        }
        if (old.source == this)
            old.source = null;
    }

    /** The cables the jack reads or feeds: a module's jack has all of its sub-jacks', a sub-jack its own. */
    private OmbrixCable[] Cables()
    {
        if (platter != null)
            return cables;
        OmbrixCable c = cable;
        return c != null ? new OmbrixCable[] { c } : new OmbrixCable[0];
    }

    /** An output jack's value for this sample. */
    public void SetValue(double newValue)
    {
        value = newValue;
        if (platter == null)
        {
            OmbrixCable c = cable;
            if (c != null)
                c.ReportValue(newValue);
            return;
        }
        for (OmbrixCable c : cables)
            c.ReportValue(newValue);
    }

    /** An input jack reads the sum of what the outputs at its cables' other ends carry (0 unplugged); an output its own value. */
    public double GetValue()
    {
        if (! IsInput())
            return value;
        if (platter == null)
        {
            OmbrixCable c = cable;
            return c != null ? c.GetSourceValue() : 0.0;
        }
        double sum = 0.0;
        for (OmbrixCable c : cables)
            sum += c.GetSourceValue();
        return sum;
    }

    public void SetPolyValue(int voice, double newValue)
    {
        if (voice >= 0 && voice < polyValues.length)
            polyValues[voice] = newValue;
    }

    public double GetPolyValue(int voice)
    {
        if (voice < 0 || voice >= polyValues.length)
            return 0.0;
        if (! IsInput())
            return polyValues[voice];
        double sum = 0.0;
        for (OmbrixCable c : Cables())
            sum += c.GetSourcePolyValue(voice);
        return sum;
    }

    /** MIDI: an output jack's messages of this sample; an input jack sees those of the outputs it is plugged into. */
    public List<ShortMessage> GetMessages()
    {
        if (! IsInput())
            return messages;
        OmbrixCable[] all = Cables();
        if (all.length == 0)
            return java.util.Collections.emptyList();
        if (all.length == 1)
            return all[0].GetSourceMessages();
        ArrayList<ShortMessage> merged = new ArrayList<>();
        for (OmbrixCable c : all)
            merged.addAll(c.GetSourceMessages());
        return merged;
    }

    public void AddMessage(ShortMessage message)
    {
        messages.add(message);
        for (OmbrixCable c : Cables())
            c.ReportValue(1.0);
    }

    public void ClearMessages()
    {
        messages.clear();
    }

    // @native-methods
}
