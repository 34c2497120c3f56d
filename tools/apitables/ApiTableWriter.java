import java.io.IOException;
import java.io.PrintWriter;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Parameter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Drafts the designer's API tables from the SDK classes as compiled (with
 * -parameters, so the signatures carry the parameter names). Run it with the
 * SDK classes on the class path and the help folder as argument; review the
 * tables it writes before committing them. Tables of classes that the SDK
 * does not have yet get their header alone.
 *
 * Each line of the class list: file, class name, help key stem, kind
 * (control, base, plain, numbered). The test that holds the tables to the
 * SDK uses the same rules for which members need a row.
 */
public final class ApiTableWriter
{
    static final String header = "\"ID\",\"Function Name\",\"Return Type\",\"# parameters\",\"signature\",\"help key\",\"signature prefix\",\"native\"";

    static final String[][] tables = {
        { "ombrixModuleAPI.csv", "ombrix.core.OmbrixModule", "module", "numbered" },
        { "systemAPI.csv", "ombrix.core.OmbrixSystem", "system", "numbered" },
        { "componentAPI.csv", "ombrix.core.OmbrixComponent", "component", "base" },
        { "analogVUMeterAPI.csv", "ombrix.core.OmbrixAnalogVUMeter", "analogVUMeter", "control" },
        { "jackAPI.csv", "ombrix.core.OmbrixAudioJack", "jack", "control" },
        { "buttonAPI.csv", "ombrix.core.OmbrixButton", "button", "control" },
        { "canvasAPI.csv", "ombrix.core.OmbrixCanvas", "canvas", "control" },
        { "curveAPI.csv", "ombrix.core.OmbrixCurve", "curve", "control" },
        { "digitalCounterAPI.csv", "ombrix.core.OmbrixDigitalCounter", "counter", "control" },
        { "ellipseAPI.csv", "ombrix.core.OmbrixEllipse", "ellipse", "control" },
        { "imageAPI.csv", "ombrix.core.OmbrixImage", "image", "control" },
        { "ombrixKeyboard.csv", "ombrix.core.OmbrixKeyboard", "keyboard", "control" },
        { "knobAPI.csv", "ombrix.core.OmbrixKnob", "knob", "control" },
        { "labelAPI.csv", "ombrix.core.OmbrixLabel", "label", "control" },
        { "ledAPI.csv", "ombrix.core.OmbrixLED", "led", "control" },
        { "lineAPI.csv", "ombrix.core.OmbrixLine", "line", "control" },
        { "midiJackAPI.csv", "ombrix.core.OmbrixMidiJack", "midiJack", "control" },
        { "polyJackAPI.csv", "ombrix.core.OmbrixPolyJack", "polyJack", "control" },
        { "rectangleAPI.csv", "ombrix.core.OmbrixRectangle", "rectangle", "control" },
        { "scrollbarAPI.csv", "ombrix.core.OmbrixScrollbar", "scrollbar", "control" },
        { "sliderAPI.csv", "ombrix.core.OmbrixSlider", "slider", "control" },
        { "ombrixSoundViewAPI.csv", "ombrix.core.OmbrixSoundView", "ombrixSoundView", "control" },
        { "switchAPI.csv", "ombrix.core.OmbrixSwitch", "switch", "control" },
        { "toggleButtonAPI.csv", "ombrix.core.OmbrixToggle", "toggle", "control" },
        { "viewportAPI.csv", "ombrix.core.OmbrixViewport", "viewport", "control" },
        { "vuMeterAPI.csv", "ombrix.core.OmbrixVUMeter", "vuMeter", "control" },
        { "curveChangeNotificationAPI.csv", "ombrix.core.OmbrixCurve$CurveChangeNotification", "curveChangeNotification", "plain" },
        { "ombrixKeyPressInfoAPI.csv", "ombrix.core.OmbrixKeyPressInfo", "keyPress", "numbered" },
        { "ombrixMouseKeyFlagsAPI.csv", "ombrix.core.OmbrixMouseKeyFlags", "keyFlags", "numbered" },
        { "analogOscillatorAPI.csv", "ombrix.sources.AnalogOscillator", "analogOscillator", "plain" },
        { "digitalOscillatorAPI.csv", "ombrix.sources.DigitalOscillator", "digitalOscillator", "plain" },
        { "noiseSourceAPI.csv", "ombrix.sources.NoiseSource", "noiseSource", "plain" },
        { "adsrAPI.csv", "ombrix.controllers.ADSREnvelope", "adsrEnvelope", "plain" },
        { "percussionEnvelopeAPI.csv", "ombrix.controllers.PercussionEnvelope", "percussionEnvelope", "plain" },
        { "envelopeFollowerAPI.csv", "ombrix.processors.EnvelopeFollower", "envelopeFollower", "plain" },
        { "analogFilterAPI.csv", "ombrix.processors.AnalogFilter", "analogFilter", "plain" },
        { "saturatedAnalogFilterAPI.csv", "ombrix.processors.SaturatedAnalogFilter", "saturatedAnalogFilter", "plain" },
        { "biQuadFilterAPI.csv", "ombrix.processors.BiQuadFilter", "biQuadFilter", "plain" },
        { "delayEffectAPI.csv", "ombrix.effects.DelayEffect", "delayEffect", "plain" },
        { "digitalReverbEffectAPI.csv", "ombrix.effects.DigitalReverbEffect", "digitalReverbEffect", "plain" },
        { "springReverbEffectAPI.csv", "ombrix.effects.SpringReverbEffect", "springReverbEffect", "plain" },
        { "tubePreampAPI.csv", "ombrix.processors.TubePreamp", "tubePreamp", "plain" },
        { "limiterAPI.csv", "ombrix.processors.Limiter", "limiter", "plain" },
        { "distortionAPI.csv", "ombrix.processors.Distortion", "distortion", "plain" },
        { "clockDividerAPI.csv", "ombrix.utility.ClockDivider", "clockDivider", "plain" },
        { "smoothValueAPI.csv", "ombrix.utility.SmoothValue", "smoothValue", "plain" },
        { "waveSmootherAPI.csv", "ombrix.processors.WaveSmoother", "waveSmoother", "plain" },
        { "ombrixSoundAPI.csv", "ombrix.core.OmbrixSound", "ombrixSound", "plain" },
        { "samplerVoiceAPI.csv", "ombrix.core.SamplerVoice", "samplerVoice", "plain" },
        { "samplerVoiceProgramAPI.csv", "ombrix.core.SamplerVoiceProgram", "samplerVoiceProgram", "plain" },
        { "samplerVoiceProgramSampleInfoAPI.csv", "ombrix.core.SamplerVoiceProgram$SampleInfo", "samplerVoiceProgram.SampleInfo", "plain" },
        { "ombrixAudioDeviceAPI.csv", "ombrix.core.OmbrixAudioDevice", "ombrixAudioDevice", "plain" },
        { "valuesAPI.csv", "ombrix.core.Values", "values", "values" },
    };

    public static void main(String[] args) throws IOException
    {
        Path folder = Path.of(args[0]);
        Files.createDirectories(folder);
        for (String[] t : tables)
            write(folder.resolve(t[0]), t[1], t[2], t[3]);
    }

    /** The type as an author writes it: simple names, nested classes with a dot. */
    static String typeText(Class<?> type)
    {
        if (type.isArray())
            return typeText(type.getComponentType()) + "[]";
        if (type.isPrimitive())
            return type.getName();
        String name = type.getName();
        String pkg = type.getPackageName();
        if (! pkg.isEmpty())
            name = name.substring(pkg.length() + 1);
        return name.replace('$', '.');
    }

    /** A parameter name for a native whose declaration carries none. */
    static String nameFor(Parameter p, int index, Executable e)
    {
        String name = p.getName();
        if (! name.matches("a\\d+|arg\\d+"))
            return name;
        String t = typeText(p.getType());
        String base = switch (t) {
            case "String" -> "text";
            case "boolean" -> "enabled";
            case "int" -> "number";
            case "long" -> "id";
            case "double", "float" -> "value";
            default -> Character.toLowerCase(t.charAt(0)) + t.substring(1).replace("[]", "s").replace(".", "");
        };
        long same = Arrays.stream(e.getParameters()).filter(q -> q.getType() == p.getType()).count();
        return same > 1 ? base + (index + 1) : base;
    }

    static String signature(String name, Executable e)
    {
        List<String> parts = new ArrayList<>();
        Parameter[] ps = e.getParameters();
        for (int i = 0; i < ps.length; ++i)
            parts.add(typeText(ps[i].getType()) + " " + nameFor(ps[i], i, e));
        return name + "(" + String.join(", ", parts) + ")";
    }

    static boolean offered(Method m)
    {
        String n = m.getName();
        return Modifier.isPublic(m.getModifiers()) && ! m.isSynthetic() && ! n.startsWith("_")
            && ! n.matches("Create.*GUIObject") && m.getDeclaringClass() != Object.class;
    }

    static void write(Path file, String className, String key, String kind) throws IOException
    {
        List<String> lines = new ArrayList<>();
        lines.add(header);
        Class<?> c = null;
        try { c = Class.forName(className, false, ApiTableWriter.class.getClassLoader()); }
        catch (ClassNotFoundException e) { c = null; }

        if (c != null)
        {
            int id = kind.equals("numbered") ? 1 : kind.equals("base") ? 10100 : 1001;
            int step = kind.equals("base") ? 100 : 1;
            String simple = typeText(c);

            Class<?> stop = kind.equals("base") ? c.getSuperclass() : stopClass(c);
            if (kind.equals("control") || kind.equals("plain"))
            {
                List<Constructor<?>> constructors = new ArrayList<>();
                for (Constructor<?> k : c.getConstructors())
                    if (stop == Object.class || ! isFrameworkConstructor(k, c))
                        constructors.add(k);
                constructors.sort(Comparator.comparingInt(k -> -k.getParameterCount()));
                for (int i = 0; i < constructors.size(); ++i)
                {
                    Constructor<?> k = constructors.get(i);
                    lines.add(row(i + 1, simple, "", k.getParameterCount(), signature(simple, k),
                                  key + ".constructor" + (i > 0 ? String.valueOf(i + 1) : ""), "public", false));
                }
            }

            List<Method> methods = new ArrayList<>();
            for (Class<?> k = c; k != null && k != stop; k = k.getSuperclass())
            {
                List<Method> own = new ArrayList<>(Arrays.asList(k.getDeclaredMethods()));
                for (Method m : own)
                    if (offered(m) && methods.stream().noneMatch(x -> x.getName().equals(m.getName())
                                                                     && Arrays.equals(x.getParameterTypes(), m.getParameterTypes())))
                        methods.add(m);
            }
            methods.sort(Comparator.comparing(ApiTableWriter::sourceOrderKey));
            Map<String, Integer> overloads = new HashMap<>();
            for (Method m : methods)
            {
                int n = overloads.merge(m.getName(), 1, Integer::sum);
                boolean isStatic = Modifier.isStatic(m.getModifiers());
                boolean isNative = Modifier.isNative(m.getModifiers());
                String ret = (isStatic ? "static " : "") + typeText(m.getReturnType());
                String prefix = "public" + (isStatic ? " static" : "") + (isNative ? " native" : "");
                lines.add(row(id, m.getName(), ret, m.getParameterCount(), signature(m.getName(), m),
                              key + "." + m.getName() + (n > 1 ? String.valueOf(n) : ""), prefix, isNative));
                id += step;
            }
        }

        try (PrintWriter w = new PrintWriter(Files.newBufferedWriter(file, StandardCharsets.US_ASCII)))
        {
            for (String l : lines)
                w.print(l + "\r\n");
        }
    }

    /**
     * A component class's empty constructor, and its module-only one when a
     * fuller one exists, serve subclasses and the host: no rows.
     */
    static boolean isFrameworkConstructor(Constructor<?> k, Class<?> c)
    {
        Class<?>[] ps = k.getParameterTypes();
        if (ps.length == 0)
            return true;
        if (ps.length != 1 || ! ps[0].getName().equals("ombrix.core.OmbrixModule"))
            return false;
        for (Constructor<?> other : c.getConstructors())
            if (other.getParameterCount() > 1)
                return true;
        return false;
    }

    /** Methods of the control's own class chain, not those of the component base. */
    static Class<?> stopClass(Class<?> c)
    {
        for (Class<?> k = c; k != null; k = k.getSuperclass())
            if (k.getName().equals("ombrix.core.OmbrixComponent"))
                return k;
        return Object.class;
    }

    /** Declaration order as the class file keeps it is not guaranteed: natives last, then by name. */
    static String sourceOrderKey(Method m)
    {
        return (Modifier.isNative(m.getModifiers()) ? "1" : "0") + m.getName() + "/" + m.getParameterCount();
    }

    static String quote(String s) { return "\"" + s.replace("\"", "\"\"") + "\""; }

    static String row(int id, String name, String ret, int parms, String sig, String help, String prefix, boolean isNative)
    {
        return id + "," + quote(name) + "," + quote(ret) + "," + parms + "," + quote(sig) + "," + quote(help) + ","
             + quote(prefix) + "," + (isNative ? 1 : 0);
    }
}
