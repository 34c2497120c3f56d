import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Holds rows of the designer's API tables to the SDK classes. Each input line:
 * class name (binary), ID, function name, return type, signature, signature
 * prefix, native flag, separated by tabs. Prints one line per row that names
 * no such member, then "checked N".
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

    public static void main(String[] args) throws Exception
    {
        int count = 0;
        for (String line : Files.readAllLines(Path.of(args[0])))
        {
            if (line.isEmpty())
                continue;
            String[] f = line.split("\t", -1);
            String problem = f.length == 7 ? check(f) : "bad line";
            if (problem != null)
                System.out.println("MISMATCH " + f[0] + " " + (f.length > 4 ? f[1] + " " + f[4] : line) + ": " + problem);
            ++count;
        }
        System.out.println("checked " + count);
    }
}
