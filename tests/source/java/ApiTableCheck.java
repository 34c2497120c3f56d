import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Holds rows of the designer's API tables to the SDK classes. Each input line:
 * class name (binary), ID, function name, return type, signature, signature
 * prefix, native flag, separated by tabs. Prints one line per row that names
 * no such member, then "checked N".
 *
 * With a second file (class name, kind per line: base, control, numbered,
 * plain, values) it also holds the SDK to the tables: every member a class
 * offers an author must have a row, else a line "MISSING class member".
 * Which members a kind offers follows the table writer: the class chain down
 * to the component (whose members are the base table's), public and not the
 * host's own ("_" names, the Create...GUIObject natives); constructors for
 * control and plain kinds, but not a component's framework constructors.
 */
public final class ApiTableCheck
{
    static String typeText(Class<?> type)
    {
        if (type.isArray())
            return typeText(type.getComponentType()) + "[]";
        if (type.isPrimitive())
            return type.getName();
        String name = type.getName().substring(type.getPackageName().length() + 1);
        return name.replace('$', '.');
    }

    static List<String> parameterTypes(String signature)
    {
        List<String> types = new ArrayList<>();
        int open = signature.indexOf('('), close = signature.lastIndexOf(')');
        if (open < 0 || close < open)
            return null;
        String inner = signature.substring(open + 1, close).trim();
        if (inner.isEmpty())
            return types;
        for (String part : inner.split(","))
        {
            part = part.trim();
            int space = part.lastIndexOf(' ');
            if (space <= 0)
                return null;
            types.add(part.substring(0, space).trim());
        }
        return types;
    }

    static boolean sameParameters(Executable e, List<String> types)
    {
        Class<?>[] ps = e.getParameterTypes();
        if (ps.length != types.size())
            return false;
        for (int i = 0; i < ps.length; ++i)
            if (! typeText(ps[i]).equals(types.get(i)))
                return false;
        return true;
    }

    static String check(String[] f)
    {
        Class<?> c;
        try { c = Class.forName(f[0], false, ApiTableCheck.class.getClassLoader()); }
        catch (ClassNotFoundException e) { return "no class " + f[0]; }

        String name = f[2], ret = f[3], signature = f[4], prefix = f[5];
        boolean isNativeCell = f[6].equals("true");
        List<String> types = parameterTypes(signature);
        if (types == null || ! signature.startsWith(name + "("))
            return "unreadable signature";

        if (ret.isEmpty() && name.equals(typeText(c)))
        {
            for (Constructor<?> k : c.getConstructors())
                if (sameParameters(k, types))
                    return prefix.equals("public") && ! isNativeCell ? null : "constructor flags";
            return "no such constructor";
        }

        for (Method m : c.getMethods())
        {
            if (! m.getName().equals(name) || ! sameParameters(m, types))
                continue;
            boolean isStatic = Modifier.isStatic(m.getModifiers());
            boolean isNative = Modifier.isNative(m.getModifiers());
            String expectedReturn = (isStatic ? "static " : "") + typeText(m.getReturnType());
            String expectedPrefix = "public" + (isStatic ? " static" : "") + (isNative ? " native" : "");
            if (! expectedReturn.equals(ret))
                return "return type is " + expectedReturn;
            if (! expectedPrefix.equals(prefix))
                return "prefix is " + expectedPrefix;
            if (isNative != isNativeCell)
                return "native is " + isNative;
            return null;
        }
        return "no such method";
    }

    static boolean offered(Method m)
    {
        String n = m.getName();
        return Modifier.isPublic(m.getModifiers()) && ! m.isSynthetic() && ! m.isBridge() && ! n.startsWith("_")
            && ! n.matches("Create.*GUIObject") && m.getDeclaringClass() != Object.class;
    }

    static String memberKey(String className, String name, List<String> types)
    {
        return className + " " + name + "(" + String.join(", ", types) + ")";
    }

    static String memberKey(Class<?> c, String name, Executable e)
    {
        List<String> types = new ArrayList<>();
        for (Class<?> t : e.getParameterTypes())
            types.add(typeText(t));
        return memberKey(c.getName(), name, types);
    }

    /**
     * A component class's empty constructor, and its module-only one when a
     * fuller one exists, serve subclasses and the host, not the author's code.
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

    /** The members of the class an author is offered, each as its key. */
    static List<String> offeredMembers(String className, String kind) throws ClassNotFoundException
    {
        List<String> keys = new ArrayList<>();
        Class<?> c = Class.forName(className, false, ApiTableCheck.class.getClassLoader());
        Class<?> stop = Object.class;
        if (kind.equals("base"))
            stop = c.getSuperclass();
        else
            for (Class<?> k = c; k != null; k = k.getSuperclass())
                if (k.getName().equals("ombrix.core.OmbrixComponent"))
                    stop = k;

        if (kind.equals("control") || kind.equals("plain"))
            for (Constructor<?> k : c.getConstructors())
                if (stop == Object.class || ! isFrameworkConstructor(k, c))
                    keys.add(memberKey(c, typeText(c), k));

        for (Class<?> k = c; k != null && k != stop; k = k.getSuperclass())
            for (Method m : k.getDeclaredMethods())
                if (offered(m))
                {
                    String key = memberKey(c, m.getName(), m);
                    if (! keys.contains(key))
                        keys.add(key);
                }
        return keys;
    }

    public static void main(String[] args) throws Exception
    {
        int count = 0;
        Set<String> rows = new HashSet<>();
        for (String line : Files.readAllLines(Path.of(args[0])))
        {
            if (line.isEmpty())
                continue;
            String[] f = line.split("\t", -1);
            String problem = f.length == 7 ? check(f) : "bad line";
            if (problem != null)
                System.out.println("MISMATCH " + f[0] + " " + (f.length > 4 ? f[1] + " " + f[4] : line) + ": " + problem);
            else
                rows.add(memberKey(f[0], f[2], parameterTypes(f[4])));
            ++count;
        }
        System.out.println("checked " + count);

        if (args.length < 2)
            return;
        int members = 0;
        for (String line : Files.readAllLines(Path.of(args[1])))
        {
            String[] f = line.split("\t", -1);
            if (f.length != 2)
                continue;
            List<String> keys;
            try { keys = offeredMembers(f[0], f[1]); }
            catch (ClassNotFoundException e) { continue; } // not in the SDK yet: its table holds no rows
            for (String key : keys)
            {
                if (! rows.contains(key))
                    System.out.println("MISSING " + key);
                ++members;
            }
        }
        System.out.println("members " + members);
    }
}
