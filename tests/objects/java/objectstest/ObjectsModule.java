// A module that makes the module objects the tests drive: a keyboard that
// writes down the notes it is told of, a viewport, a canvas that paints a
// pattern and notes every area it is asked for, a knob and a jack to move
// into the viewport, and a plug-in host driven from threads of its own.
package objectstest;
import ombrix.core.*;
import ombrix.core.Jack.JackType;

public class ObjectsModule extends OmbrixModule
{
    public ObjectsModule(long id, OmbrixObjects objects) { super(id, objects); }

    @Override
    public void Initialize() {}

    // ---- Keyboard
    public final StringBuffer notes = new StringBuffer();
    public OmbrixKeyboard keyboard;

    public long MakeKeyboard(int orientation)
    {
        keyboard = new OmbrixKeyboard(this) {
            @Override public void OnNoteOn(int note) { notes.append("on" + note + ";"); }
            @Override public void OnNoteOff(int note) { notes.append("off" + note + ";"); } };
        return keyboard.CreateKeyboardGUIObject(moduleID, orientation);
    }

    public String TakeNotes() { String s = notes.toString(); notes.setLength(0); return s; }

    // ---- Viewport, knob and jack
    public OmbrixViewport viewport;
    public OmbrixKnob knob;
    public Jack jack;

    public long MakeViewport()
    {
        viewport = new OmbrixViewport(this);
        return viewport.CreateViewportGUIObject(moduleID);
    }

    public void MakeKnobAndJack()
    {
        knob = new OmbrixKnob("knob", "Knob", this, 0.0, 1.0, 0.5);
        jack = new OmbrixAudioJack("jack", "Jack", this, JackType.JackType_AudioInput);
    }

    public boolean AddKnob(int x, int y) { return viewport.AddZeOmbrixComponent(knob, x, y); }
    public boolean AddJack(int x, int y) { return viewport.AddZeOmbrixComponent(jack, x, y); }
    public boolean LastChildIsKnob() { return viewport.GetOmbrixComponent(viewport.NumOmbrixComponents() - 1) == knob; }

    // ---- Canvas
    public OmbrixCanvas canvas;
    public final StringBuffer areas = new StringBuffer();
    public volatile boolean throwInPaint = false;

    public long MakeCanvas(int width, int height)
    {
        canvas = new OmbrixCanvas(this) {
            @Override public void GetPixelDataRect(int[] pixels, int left, int top, int right, int bottom)
            {
                areas.append(left + "," + top + "," + right + "," + bottom + ";");
                int i = 0;
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x)
                    {
                        pixels[i++] = x & 255;
                        pixels[i++] = y & 255;
                        pixels[i++] = 128;
                        pixels[i++] = 255;
                    }
                if (throwInPaint)
                    throw new IllegalStateException("canvas painter failed");
            } };
        return canvas.CreateImageGUIObject(moduleID, width, height);
    }

    public void SetThrowInPaint(boolean on) { throwInPaint = on; }
    public String TakeAreas() { String s = areas.toString(); areas.setLength(0); return s; }

    // ---- Plug-in host
    public OmbrixPluginHost host;
    public volatile int loadState = 0; // 0 idle, 1 busy, 2 loaded, 3 failed

    public long MakeHost()
    {
        host = new OmbrixPluginHost(this);
        return host.CreatePluginObject(moduleID);
    }

    public void StartLoad(final String path, final int index)
    {
        loadState = 1;
        Thread t = new Thread(() -> loadState = host.Load(path, index) ? 2 : 3, "plug-in loader");
        t.start();
    }

    // One block in place: channel 0 gets the samples, the others zeros; the
    // four channels come back one after the other.
    public float[] Block(float[] left)
    {
        int n = left.length;
        float[][] c = { left.clone(), new float[n], new float[n], new float[n] };
        lastProcessed = host.ProcessSamples(c[0], c[1], c[2], c[3]);
        float[] all = new float[4 * n];
        for (int k = 0; k < 4; ++k)
            System.arraycopy(c[k], 0, all, k * n, n);
        return all;
    }
    public volatile boolean lastProcessed = false;

    // Blocks from a thread of their own while another thread loads.
    public volatile boolean streaming = false;
    public volatile int blocks = 0, silentBlocks = 0, processedBlocks = 0, trueAnswers = 0;
    private Thread streamer;

    public void StartStreaming()
    {
        streaming = true;
        streamer = new Thread(() -> {
            while (streaming)
            {
                int n = host.GetBufferSize() > 0 ? host.GetBufferSize() : 128;
                float[] l = new float[n], r = new float[n];
                java.util.Arrays.fill(l, 0.5f);
                // The answer is always false: the fixture's report in the
                // right channel (the rate in kHz) tells a processed block.
                if (host.ProcessSamples(l, r, new float[0], new float[0])) ++trueAnswers;
                ++blocks;
                if (r[1] == 48.0f) ++processedBlocks;
                else if (l[0] == 0.0f) ++silentBlocks;
            }
        }, "block streamer");
        streamer.start();
    }

    public boolean StopStreaming() throws InterruptedException
    {
        streaming = false;
        streamer.join(5000);
        return ! streamer.isAlive();
    }

    // ---- Calls from a thread of this module's own, joined with a limit:
    // the milliseconds it took, or -1 when it did not end in time.
    public volatile int threadAnswer = 0;

    public long CallOnThread(final int which, long limitMs) throws InterruptedException
    {
        Thread t = new Thread(() -> {
            switch (which)
            {
                case 0: threadAnswer = keyboard.GetOctaveForMiddleC(); break;
                case 1: threadAnswer = keyboard.IsNoteOn(1, 60) ? 1 : 0; break;
                case 2: viewport.SetZoom(3.0f); break;
                case 3: keyboard.SetNoteOn(1, 64, 1.0f); break;
                default: break;
            }
        }, "module call");
        long start = System.nanoTime();
        t.start();
        t.join(limitMs);
        if (t.isAlive())
            return -1;
        return (System.nanoTime() - start) / 1000000;
    }
}
