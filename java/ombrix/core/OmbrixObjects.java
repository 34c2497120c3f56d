package ombrix.core;

import java.util.ArrayList;
import java.util.List;
import javax.sound.midi.ShortMessage;

/** The Java side of the host's record of shared objects: the rack's modules, the host's cables and busses. */
public class OmbrixObjects
{
    /** The most poly voices a poly cable carries. */
    public static final int MAX_POLY_VOICES = 16;
    /** The host's audio output busses that modules may add to. */
    public static final int HOST_OUTPUT_BUSES = 8;

    private static int numberOfMixThreads = 1;

    /** Address of the host record; read by every SDK object's natives. */
    public final long ombrixObjects;
    private int numberOfPolyVoices = 1;
    private final int[] highestBusChannels = new int[8];
    private boolean destroyed = false;
    private volatile double tempo = 120.0;

    /** The rack's modules; the list itself is the monitor a mixing block holds. */
    private final java.util.ArrayList<OmbrixModule> modules = new java.util.ArrayList<>();
    private OmbrixModule[] mixList = new OmbrixModule[0];
    private boolean modulesChanged = false;

    /** A cable of the host's I/O panel: one value, or one per poly voice. */
    public static final class HostCable
    {
        private volatile double value = 0.0;
        private final double[] polyValues = new double[MAX_POLY_VOICES];

        public HostCable() {}

        public void SetValue(double newValue) { value = newValue; }
        public double GetValue() { return value; }
        public void SetPolyValue(int voice, double newValue)
        {
            if (voice >= 0 && voice < polyValues.length)
                polyValues[voice] = newValue;
        }
        public double GetPolyValue(int voice) { return voice >= 0 && voice < polyValues.length ? polyValues[voice] : 0.0; }
    }

    private final HostCable[] hostCables = new HostCable[OmbrixModule.IOPanelValues.values().length];
    private final double[] hostAudioInputs = new double[2];
    private final double[] hostOutputBuses = new double[HOST_OUTPUT_BUSES];
    private final ArrayList<ShortMessage> hostMidiInput = new java.util.ArrayList<>();

    public OmbrixObjects(long record)
    {
        ombrixObjects = record;
        for (int i = 0; i < hostCables.length; ++i)
            hostCables[i] = new HostCable();
    }

    public static void SetNumberOfMixThreads(int count)
    {
        numberOfMixThreads = Math.max(1, count);
    }

    public static int GetNumberOfMixThreads()
    {
        return numberOfMixThreads;
    }

    /** The host changed the rack's poly voices: a new count reaches every module as PolyVoices_Changed, on this thread. */
    public void SetNumberOfPolyVoices(int voices)
    {
        int count = Math.max(1, voices);
        if (count == numberOfPolyVoices)
            return;
        numberOfPolyVoices = count;
        NotifyAllModules(OmbrixModule.ModuleNotifications.PolyVoices_Changed, count, count, null);
    }

    public int GetNumberOfPolyVoices()
    {
        return numberOfPolyVoices;
    }

    public void SetHighestBusChannel(int busType, int channel)
    {
        if (busType >= 0 && busType < highestBusChannels.length)
            highestBusChannels[busType] = channel;
    }

    public int GetHighestBusChannel(int busType)
    {
        return busType >= 0 && busType < highestBusChannels.length ? highestBusChannels[busType] : 0;
    }

    public void Destroy()
    {
        destroyed = true;
    }

    public boolean IsDestroyed()
    {
        return destroyed;
    }

    // ---- Tempo

    public double GetTempo() { return tempo; }

    /** A new tempo reaches every module as Tempo_Changed with the beats per minute, on this thread; the same one is not sent again. */
    public void SetTempo(double bpm)
    {
        if (bpm == tempo)
            return;
        tempo = bpm;
        NotifyAllModules(OmbrixModule.ModuleNotifications.Tempo_Changed, bpm, 0, null);
    }

    // ---- The rack's modules

    /** The monitor that a mixing block holds; hold it to walk or change the module list. */
    public Object GetModuleListLock() { return modules; }

    public void AddModule(OmbrixModule module)
    {
        synchronized (modules)
        {
            if (module != null && ! modules.contains(module))
            {
                modules.add(module);
                modulesChanged = true;
            }
        }
    }

    public void RemoveModule(OmbrixModule module)
    {
        synchronized (modules)
        {
            if (modules.remove(module))
                modulesChanged = true;
        }
    }

    public int GetNumModules()
    {
        synchronized (modules)
        {
            return modules.size();
        }
    }

    /** Takes in the modules added or removed since the last block. Call holding the module-list monitor. */
    public void UpdateModuleLists()
    {
        if (modulesChanged)
        {
            mixList = modules.toArray(new OmbrixModule[0]);
            modulesChanged = false;
        }
    }

    /** Tells every module of the rack, on this thread; the list is copied first, so a module may leave or join meanwhile. */
    public void NotifyAllModules(OmbrixModule.ModuleNotifications notification, double doubleValue, long longValue, Object object)
    {
        OmbrixModule[] all;
        synchronized (modules)
        {
            all = modules.toArray(new OmbrixModule[0]);
        }
        for (OmbrixModule module : all)
            module.Notify(null, notification, doubleValue, longValue, 0, 0, object);
    }

    // ---- The host's cables and busses

    public HostCable GetHostCable(OmbrixModule.IOPanelValues which) { return hostCables[which.ordinal()]; }

    public double GetHostValue(OmbrixModule.IOPanelValues which) { return hostCables[which.ordinal()].GetValue(); }

    public double GetHostPolyValue(OmbrixModule.IOPanelValues which, int voice) { return hostCables[which.ordinal()].GetPolyValue(voice); }

    /** The host's audio input of this sample (the test signal), channel 0 or 1. */
    public void SetHostAudioInput(int channel, double value)
    {
        if (channel >= 0 && channel < hostAudioInputs.length)
            hostAudioInputs[channel] = value;
    }

    public double GetHostAudioInput(int channel)
    {
        return channel >= 0 && channel < hostAudioInputs.length ? hostAudioInputs[channel] : 0.0;
    }

    /** MIDI the host sends into the rack this sample. */
    public List<ShortMessage> GetHostMidiInput() { return hostMidiInput; }

    public void ResetHostOutputBuses()
    {
        java.util.Arrays.fill(hostOutputBuses, 0.0);
    }

    /** Adds to one of the host's output busses for this sample. */
    public void AddToHostOutputBus(int bus, double value)
    {
        if (bus >= 0 && bus < hostOutputBuses.length)
            hostOutputBuses[bus] += value;
    }

    public double GetHostOutputBus(int bus)
    {
        return bus >= 0 && bus < hostOutputBuses.length ? hostOutputBuses[bus] : 0.0;
    }

    // ---- Mixing: the host's block, one sample at a time

    /** Before the samples of a block of `count`. */
    public void PreMix(int count) {}

    /** Every module of the rack processes one sample. Call holding the module-list monitor. */
    public void Mix()
    {
        for (OmbrixModule module : mixList)
        {
            if (module.isBypassed)
                module.ProcessBypassedSample();
            else
                module.ProcessSample();
        }
    }

    /** After the last sample of a block. */
    public void PostMix() {}
}
